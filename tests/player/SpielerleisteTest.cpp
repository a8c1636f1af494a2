/*
 * Tests the main window's player panel against the test player `spieler`. Each test first sets
 * what the player reports with `Spielt`, then builds the panel with `einrichten`. It then calls
 * `tick`, the panel's poll handler, by hand, so every read of the player happens exactly where the
 * test puts it. Assertions look at widget visibility, texts, scroll-bar ranges and the D-Bus calls
 * recorded in `spieler.aufrufe`. The fixture swaps out the global main index around each test and
 * counts calls of the selection hook. A derived fixture and a free test cover periodic saving of
 * the index.
 */
#include "SpielerTestHilfen.h"

#include "core/Fortschritt.h"
#include "core/IndexDatei.h"
#include "mainwindow/ListenModell.h"
#include "mainwindow/Spielerleiste_gui.h"
#include "mainwindow/frmMain.h"
#include "platform/Twips.h"
#include "platform/Zeilenlabel_gui.h"
#include "player/Spielerabfrage.h"

#include <QApplication>
#include <QDBusObjectPath>
#include <QDialog>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <memory>

namespace {

// A progress display that only remembers that it shows.
class StilleAnzeige : public FortschrittAnzeige {
public:
    // All four overrides are empty, so a test can start and end progress without any window
    // opening or events being processed.
    void Zeigen(QObject*, const FortschrittZustand&) override {}
    void Verbergen(QObject*) override {}
    void Aktualisieren(const FortschrittZustand&) override {}
    void EreignisseVerarbeiten() override {}
};

class SpielerleisteTest : public SpielerTest {
protected:
    // Owns the main window and is reset in TearDown before the saved index is put back, so the
    // window is gone before the global it shows changes.
    std::unique_ptr<frmMain> f;
    // Non-owning, set by einrichten and null until then, so tick must not run before einrichten.
    Spielerleiste* leiste = nullptr;
    // Counts calls of the selection hook; the saving tests use it to see whether a save attempt
    // reached its end.
    int auswahlAufrufe = 0;
    // Copy of the global main index taken in SetUp and restored in TearDown, so tests can fill
    // hauptIndex freely.
    Index gesicherterIndex;

    void SetUp() override
    {
        SpielerTest::SetUp();
        gesicherterIndex = hauptIndex();
        // Every test starts from an empty main index.
        hauptIndex() = Index();
        f = std::make_unique<frmMain>();
        // This has to follow the window's construction, otherwise the window's own service would
        // replace this one and statusText would miss the panel's messages.
        DienstSetzen<StatusDienst>(&status); // the window installed its own
        // A stored volume of 51 out of 255, which a running player receives at start-up as 51 /
        // 255 = 0.2.
        f->hscrlVolume->setValue(51);
        // The lambda captures this, so TearDown clears the hook before anything else.
        SpielerleisteAuswahlHookSetzen([this] { ++auswahlAufrufe; });
    }
    void TearDown() override
    {
        SpielerleisteAuswahlHookSetzen(nullptr);
        f.reset();
        hauptIndex() = gesicherterIndex;
        SpielerTest::TearDown();
    }
    // Tests that check start-up behaviour, such as the initial volume, set the player's state
    // before calling this.
    void einrichten() { leiste = SpielerleisteEinrichten(f.get()); }
    void tick() { leiste->tmrScrollUpdate_Timer(); }
    QString titel() const { return f->lblWinampSteuerungTitel->text(); }
};

TEST_F(SpielerleisteTest, OhneSpielerIstDieLeisteImLeerlauf)
{
    einrichten();
    tick();
    // With no player service, the title says it is not active, the controls stay hidden and the
    // bar keeps its defaults (maximum 100, value 1).
    EXPECT_EQ(titel(), "Audio-Player (Winamp nicht aktiv)");
    EXPECT_TRUE(f->fraLinks3->isHidden());
    EXPECT_TRUE(f->cmdAbspielen->isHidden());
    EXPECT_EQ(f->cmdAbspielen->text(), "Spielen");
    EXPECT_TRUE(f->hscrlTrackPos->isHidden());
    EXPECT_EQ(f->hscrlTrackPos->maximum(), 100);
    EXPECT_EQ(f->hscrlTrackPos->value(), 1);
    EXPECT_EQ(f->lblWinampSteuerungPosition->text(), "Titelposition");
    // No player running at start-up: no volume went anywhere.
    EXPECT_TRUE(spieler.aufrufe.empty());

    // A stopped player counts as found: the note disappears from the title, but the controls frame
    // stays hidden.
    spieler.Spielt(kDienst, "Stopped", 0, 1000, "A", "T");
    tick();
    EXPECT_EQ(titel(), "Audio-Player");
    EXPECT_TRUE(f->fraLinks3->isHidden());
}

TEST_F(SpielerleisteTest, SpielenZeigtBalkenZeitenKnöpfeUndTitel)
{
    // Set before einrichten so the player is already running when the panel starts.
    spieler.Spielt(kDienst, "Playing", 65400, 215000, "Artist", "Song");
    einrichten();
    // A running player gets the stored volume at start-up.
    ASSERT_EQ(spieler.aufrufe.size(), 1u);
    EXPECT_EQ(spieler.aufrufe[0].methode, "Set Volume");
    // 51 / 255 = 0.2, the volume set in SetUp.
    EXPECT_DOUBLE_EQ(spieler.aufrufe[0].argumente[0].toDouble(), 0.2);

    tick();
    EXPECT_FALSE(f->fraLinks3->isHidden());
    EXPECT_EQ(f->hscrlTrackPos->minimum(), 0);
    // Times are truncated to seconds: 215000 ms gives 215, and 65400 ms gives 65, shown as 0:01:05
    // of 0:03:35.
    EXPECT_EQ(f->hscrlTrackPos->maximum(), 215);
    EXPECT_EQ(f->hscrlTrackPos->value(), 65);
    EXPECT_EQ(f->lblWinampSteuerungPosition->text(), "Titelposition - 0:01:05/0:03:35");
    EXPECT_EQ(f->cmdAbspielen->text(), "Pause");
    for (QWidget* w : {static_cast<QWidget*>(f->cmdAbspielen), static_cast<QWidget*>(f->cmdWinampNächster),
                       static_cast<QWidget*>(f->hscrlVolume), static_cast<QWidget*>(f->lblWinampSteuerungBalance)})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(titel(), "Audio-Player - 'Artist - Song'");

    // A position past the end puts the bar at 0.
    spieler.Spielt(kDienst, "Playing", 300000, 215000, "Artist", "Song");
    // 300 s is past the 215 s length.
    tick();
    EXPECT_EQ(f->hscrlTrackPos->value(), 0);

    spieler.Spielt(kDienst, "Paused", 10000, 215000, "Artist", "Song");
    tick();
    // The button label names the action a click would take, so a paused player shows "Spielen"
    // again.
    EXPECT_EQ(f->cmdAbspielen->text(), "Spielen");
    EXPECT_EQ(f->hscrlTrackPos->value(), 10);
}

// The playing title has the panel's width; where even that is too narrow,
// it ends in "…" and the mouse over it shows the whole title.
TEST_F(SpielerleisteTest, TitelNutztDieBreiteDerLeiste)
{
    spieler.Spielt(kDienst, "Playing", 1000, 200000, "Bermi Waldstein",
                   "Ein Lied mit einem recht langen Titel (Live im Kesselhaus, 2019)");
    einrichten();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    tick();
    auto* l = dynamic_cast<Zeilenlabel*>(f->lblWinampSteuerungTitel);
    ASSERT_NE(l, nullptr);
    const QString ganz = titel();
    ASSERT_TRUE(ganz.startsWith("Audio-Player - 'Bermi Waldstein - Ein Lied"));
    // Hides any earlier tooltip, moves the mouse off the label and back onto it, then waits up to
    // 1.5 s; it returns an empty string when no tooltip appears.
    const auto tooltip = [&] {
        QToolTip::hideText();
        QTest::mouseMove(f.get(), QPoint(2, 2));
        QTest::mouseMove(l, QPoint(10, l->height() / 2));
        return QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1500) ? QToolTip::text() : QString();
    };
    // First at 1200×700, where the whole title fits, then at a narrow size given in twips, where
    // it has to be shortened.
    for (const bool schmal : {false, true}) {
        SCOPED_TRACE(schmal);
        f->resize(schmal ? QSize(TwipsZuPixel(7755), TwipsZuPixel(5700)) : QSize(1200, 700));
        QApplication::processEvents();
        EXPECT_GE(l->width(), f->fraLinks3->contentsRect().width() - 20) << "the panel's width";
        for (QWidget* w : std::initializer_list<QWidget*>{f->cmdAbspielen, f->hscrlTrackPos, f->lblWinampSteuerungBalance})
            EXPECT_FALSE(l->geometry().intersects(w->geometry())) << w->objectName().toStdString();
        // Confirms the narrow size really is narrower than the text, so the ellipsis check that
        // follows means something.
        EXPECT_EQ(l->width() >= l->fontMetrics().horizontalAdvance(ganz), !schmal);
        EXPECT_TRUE(schmal ? l->Angezeigt().endsWith(QChar(0x2026)) : l->Angezeigt() == ganz) << l->Angezeigt().toStdString();
        EXPECT_EQ(tooltip(), schmal ? ganz : QString());
    }
    QToolTip::hideText();
}

TEST_F(SpielerleisteTest, UnbekannteLängeLässtTexteUndEinenGültigenBalken)
{
    spieler.Spielt(kDienst, "Playing", 5000, 100000, "A", "T");
    einrichten();
    tick();
    const QString vorher = f->lblWinampSteuerungPosition->text();

    // A length of -1 means unknown.
    spieler.Spielt(kDienst, "Playing", 7000, -1, "A", "Stream");
    tick();
    EXPECT_FALSE(f->fraLinks3->isHidden());
    // With an unknown length, the position text keeps its earlier value, and the title also stays
    // at the earlier track rather than the new one.
    EXPECT_EQ(f->lblWinampSteuerungPosition->text(), vorher);
    EXPECT_EQ(titel(), "Audio-Player - 'A - T'");

    // Paused with the length unknown: the bar keeps its range.
    spieler.Spielt(kDienst, "Paused", 250000, -1, "A", "Stream");
    tick();
    EXPECT_EQ(f->hscrlTrackPos->minimum(), 0);
    EXPECT_EQ(f->hscrlTrackPos->maximum(), 100);
    // A 250 s position with an unknown length is clamped to the kept maximum of 100.
    EXPECT_EQ(f->hscrlTrackPos->value(), 100);
    // A negative position with a length of 0 puts the bar at 0 and still keeps the range.
    spieler.Spielt(kDienst, "Paused", -1000, 0, "A", "Stream");
    tick();
    EXPECT_EQ(f->hscrlTrackPos->maximum(), 100);
    EXPECT_EQ(f->hscrlTrackPos->value(), 0);
}

TEST_F(SpielerleisteTest, ErkanntErscheintNachDerErkennungUndGehtMitDemTitel)
{
    MedienInfo m = TagInfo("Artist", "Song");
    // The first appended entry has number 1, which is why IndexDaten[1] is read below.
    hauptIndex().EintragAnhängen("/m/a.mp3", m);
    hauptIndex().bolIndexGeladen = true;
    // Makes the list model show the index before the spy starts listening.
    f->IndexZustandAnzeigen();
    QSignalSpy geändert(f->modell(), &QAbstractItemModel::dataChanged);
    spieler.Spielt(kDienst, "Playing", 1000, 200000, "Artist", "Song");
    einrichten();
    tick();
    EXPECT_EQ(titel(), "Audio-Player - 'Artist - Song'");
    EXPECT_EQ(strWinampTitel, "Artist - Song");
    // Moves the title's start 31 s into the past, so the next tick sees it shown for more than 30
    // s, the counting threshold.
    datWinampTitelSeit = datWinampTitelSeit.addSecs(-31);
    tick();
    EXPECT_EQ(hauptIndex().IndexDaten[1].Datei_AngefordertAnzahl, 1);
    EXPECT_EQ(titel(), "Audio-Player - 'Artist - Song' - [Erkannt]");
    const int zeile = f->modell()->ZeileVon(1); // the counted play shows in the list at once
    // Some dataChanged emission must have a row range that covers the entry's row.
    EXPECT_TRUE(std::ranges::any_of(geändert, [&](const QList<QVariant>& s) {
        return s[0].toModelIndex().row() <= zeile && zeile <= s[1].toModelIndex().row();
    }));
    // A further tick neither counts the title again nor drops the mark.
    tick();
    EXPECT_EQ(titel(), "Audio-Player - 'Artist - Song' - [Erkannt]");
    EXPECT_EQ(hauptIndex().IndexDaten[1].Datei_AngefordertAnzahl, 1);

    // A different title removes the mark straight away.
    spieler.Spielt(kDienst, "Playing", 1000, 200000, "Artist", "Other");
    tick();
    EXPECT_EQ(titel(), "Audio-Player - 'Artist - Other'");
}

TEST_F(SpielerleisteTest, KlickSpringtSofortZiehenBeimLoslassen)
{
    spieler.Spielt(kDienst, "Playing", 20000, 200000, "A", "T");
    einrichten();
    tick();
    spieler.aufrufe.clear();

    // Dragging: the poll leaves the bar alone; one seek on release.
    f->hscrlTrackPos->setSliderDown(true);
    f->hscrlTrackPos->setSliderPosition(120);
    f->hscrlTrackPos->setSliderPosition(150);
    tick();
    // The poll left the dragged value alone even though the player still reports 20 s.
    EXPECT_EQ(f->hscrlTrackPos->value(), 150);
    EXPECT_TRUE(spieler.aufrufe.empty());
    f->hscrlTrackPos->setSliderDown(false);
    ASSERT_EQ(spieler.aufrufe.size(), 1u);
    EXPECT_EQ(spieler.aufrufe[0].methode, "SetPosition");
    // The seek is in microseconds: 150 s × 1 000 000 = 150000000.
    EXPECT_EQ(spieler.aufrufe[0].argumente[1].toLongLong(), 150000000LL);
    EXPECT_FALSE(leiste->bolTrackPosZiehen);

    // A click on an arrow or on the track seeks at once.
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QScrollBar* b = f->hscrlTrackPos;
    // The position (s), where clicked (pixels from the left end, < 0 from the right), the step.
    for (const auto& [sekunden, x, schritt] : std::initializer_list<std::tuple<int, int, int>>{
             {20, 2, -1}, {20, -3, 1}, {20, b->width() * 4 / 5, 10}, {150, b->width() / 5, -10}}) {
        SCOPED_TRACE(x);
        spieler.Spielt(kDienst, "Playing", sekunden * 1000, 200000, "A", "T");
        tick();
        spieler.aufrufe.clear();
        // A negative x is counted from the right end: width + x.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(x < 0 ? b->width() + x : x, b->height() / 2));
        EXPECT_EQ(b->value(), sekunden + schritt);
        ASSERT_EQ(spieler.methoden(), QStringList{"SetPosition"});
        // The seek sent equals the bar's new value in microseconds.
        EXPECT_EQ(spieler.aufrufe[0].argumente[1].toLongLong(), b->value() * 1000000LL);
    }
}

TEST_F(SpielerleisteTest, KnöpfeUndRegler)
{
    spieler.Spielt(kDienst, "Paused", 0, 200000, "A", "T");
    einrichten();
    tick();
    spieler.aufrufe.clear();
    // Clicks are emitted directly, so no window has to be shown.
    Q_EMIT f->cmdAbspielen->clicked();
    EXPECT_EQ(f->cmdAbspielen->text(), "Pause");
    Q_EMIT f->cmdAbspielen->clicked();
    EXPECT_EQ(f->cmdAbspielen->text(), "Spielen");
    Q_EMIT f->cmdWinampNächster->clicked();
    Q_EMIT f->cmdWinampVorheriger->clicked();
    Q_EMIT f->cmdAbspielenStopp->clicked();
    f->hscrlBalance->setValue(-20);
    f->hscrlVolume->setValue(255);
    // Balance −20 adds no call to this list.
    EXPECT_EQ(spieler.methoden(), QStringList({"Play", "Pause", "Next", "Previous", "Stop", "Set Volume"}));

    // The stop button looks for the player first.
    spieler.dienste.clear();
    spieler.aufrufe.clear();
    // With no service listed, the stop button sends nothing, which shows that it searches for the
    // player first.
    Q_EMIT f->cmdAbspielenStopp->clicked();
    EXPECT_TRUE(spieler.aufrufe.empty());
}

class RegelmäßigesSpeichernTest : public SpielerleisteTest {
protected:
    StilleAnzeige anzeige;
    QString datei;

    void SetUp() override
    {
        SpielerleisteTest::SetUp();
        // The index file goes into the test's temporary folder.
        datei = ordner.filePath("index.kvx");
        einstellungen().Dateiname = datei;
        // Saves are due every 5 minutes.
        einstellungen().RegelmäßigSpeichernAlle = 5;
        einstellungen().StartBildschirm = 1;
        einstellungen().StartBildschirmNichtBeiSpeichern = 1;
        Index& idx = hauptIndex();
        idx.bolIndexGeladen = true;
        idx.bolIndexGeändert = true;
        idx.EintragAnhängen(ordner.filePath("a.mp3"), MedienInfo());
        // The last save was 6 minutes ago, so a save is due at the first tick.
        idx.datLetzteSpeicherung = QDateTime::currentDateTime().addSecs(-6 * 60);
        // Called last so the panel starts with these settings already in place.
        einrichten();
    }
    void TearDown() override
    {
        // Clears the progress service, which points at the member anzeige, before that member is
        // destroyed.
        DienstSetzen<FortschrittAnzeigeDienst>(nullptr);
        SpielerleisteTest::TearDown();
    }
};

TEST_F(RegelmäßigesSpeichernTest, SpeichertNachAblaufUndMeldetEs)
{
    tick();
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_EQ(statusText(), "Die Indexdatei wurde automatisch gespeichert");
    // The last-save time is refreshed to about now.
    EXPECT_GT(hauptIndex().datLetzteSpeicherung, QDateTime::currentDateTime().addSecs(-5));
    EXPECT_EQ(auswahlAufrufe, 1);
}

TEST_F(RegelmäßigesSpeichernTest, NichtWährendFortschrittOderModalemFensterUndNieOhneGeladenenIndex)
{
    const QDateTime zuletzt = hauptIndex().datLetzteSpeicherung;
    DienstSetzen<FortschrittAnzeigeDienst>(&anzeige);
    // While this progress runs, a due save is skipped.
    FortschrittZeigenStarten(10, true, nullptr, true, true, "Läuft");
    ASSERT_TRUE(FortschrittLäuft());
    tick();
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_EQ(hauptIndex().datLetzteSpeicherung, zuletzt);
    EXPECT_EQ(auswahlAufrufe, 0);
    FortschrittZeigenBeenden(nullptr);

    QDialog modal;
    bool geprüft = false;
    // With a delay of 0, the lambda runs inside exec's event loop, so tick sees an active modal
    // dialog; reject then ends exec.
    QTimer::singleShot(0, &modal, [&] {
        tick();
        geprüft = true;
        modal.reject();
    });
    modal.exec();
    // Makes sure the lambda actually ran before the missing file is taken as a result.
    ASSERT_TRUE(geprüft);
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_EQ(auswahlAufrufe, 0);

    // No index loaded: nothing is saved over its name; the interval restarts.
    hauptIndex().bolIndexGeladen = false;
    tick();
    EXPECT_FALSE(QFile::exists(datei));
    // Without a loaded index, the time still moves forward and the hook runs once, so the next
    // attempt waits a full interval.
    EXPECT_GT(hauptIndex().datLetzteSpeicherung, zuletzt);
    EXPECT_EQ(auswahlAufrufe, 1);
}

// RegelmäßigSpeichernFällig(last save, now, minutes) counts the clock-minute boundaries crossed,
// not the seconds elapsed.
TEST(RegelmäßigSpeichernFälligTest, ZähltAngebrocheneMinuten)
{
    const QDateTime t(QDate(2024, 1, 1), QTime(10, 0, 59));
    // One second that crosses a minute boundary is enough for an interval of 1, but not for 2.
    EXPECT_TRUE(RegelmäßigSpeichernFällig(t, t.addSecs(1), 1)); // 10:00:59 -> 10:01:00
    EXPECT_FALSE(RegelmäßigSpeichernFällig(t, t.addSecs(1), 2));
    EXPECT_FALSE(RegelmäßigSpeichernFällig(t.addSecs(-58), t, 1)); // within 10:00
    // An interval of 0 is never due, even after a day, and an invalid last save is never due.
    EXPECT_FALSE(RegelmäßigSpeichernFällig(t, t.addDays(1), 0));
    EXPECT_FALSE(RegelmäßigSpeichernFällig(QDateTime(), t, 1));
}

} // namespace
