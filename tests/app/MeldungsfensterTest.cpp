// The program's message box: Enter presses the default button, the first
// unless the message names another; the reset of the options asks with "Nein".

#include "app/FensterPruefung.h"

#include "app/Dienste_gui.h"
#include "core/IndexDatei.h"
#include "library/Befehle_gui.h"
#include "library/BibliothekTesthilfe.h"
#include "library/frmLoeschen.h"
#include "mainwindow/frmMain.h"
#include "core/Einstellungen.h"
#include "mainwindow/frmOptionen.h"
#include "platform/Registry.h"

#include <QMessageBox>
#include <QTemporaryDir>

using namespace fensterpruefung;

namespace {
// Return goes to the widget that holds focus in the box, or to the box itself when nothing has
// focus, so the key lands where a user's key press would.
void enter(QWidget* box) { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return); }
} // namespace

TEST(Meldungsfenster, EnterDrücktDenStandardknopf)
{
    // Each case lists the buttons, the default named by the message (none means the first button)
    // and the answer Enter must give; for example, JaNeinAbbrechen with no default gives Ja, and
    // with Nein named it gives Nein.
    const std::tuple<Knöpfe, std::optional<Antwort>, Antwort> fälle[] = {
        {Knöpfe::OKAbbrechen, std::nullopt, Antwort::OK},        {Knöpfe::JaNeinAbbrechen, std::nullopt, Antwort::Ja},
        {Knöpfe::JaNein, Antwort::Nein, Antwort::Nein},          {Knöpfe::JaNeinAbbrechen, Antwort::Nein, Antwort::Nein},
        {Knöpfe::OKAbbrechen, Antwort::Abbrechen, Antwort::Abbrechen}};
    for (const auto& [knöpfe, standard, erwartet] : fälle) {
        // Preset to OK, so in the cases that expect Ja, Nein or Abbrechen a box that never sets
        // the answer shows up as a mismatch.
        Antwort antwort = Antwort::OK;
        modal("QMessageBox", [&] { antwort = MeldungsfensterZeigen({"Frage?", knöpfe, Symbol::Frage, nullptr, standard}); },
              enter);
        EXPECT_EQ(antwort, erwartet) << "buttons " << int(knöpfe);
    }
}

TEST(Meldungsfenster, EnterVerwirftDasRücksetzenDerOptionen)
{
    QTemporaryDir dir;
    Registry::DateiSetzen(dir.filePath("k.ini"));
    einstellungen() = StandardEinstellungen();
    // This value differs from the default, so a reset and no reset can be told apart by this one
    // field.
    einstellungen().WinampParameterAbspielen = "--eigene";
    // While echt lives, MeldungsfensterZeigen serves as the MeldungsDienst, so the reset question
    // opens as a QMessageBox that the test can answer.
    DienstErsetzen<MeldungsDienst> echt(MeldungsfensterZeigen);
    modal("frmOptionen", [] { OptionenZeigen(nullptr); }, [&](QWidget* w) {
        auto* o = dynamic_cast<frmOptionen*>(w);
        ASSERT_TRUE(o);
        // The player search always gives this fixed path, so the window sees the same player on
        // every machine.
        o->spielerSuchen = [] { return QString("/usr/bin/spieler"); };
        klicken(o->optOptionen[1]);
        // Enter on the reset question must answer Nein, so the changed value stays.
        modal("QMessageBox", [&] { klicken(o->cmdRücksetzen); }, enter);
        EXPECT_EQ(einstellungen().WinampParameterAbspielen, "--eigene");
        // "Ja" clicked resets.
        modal("QMessageBox", [&] { klicken(o->cmdRücksetzen); }, [](QWidget* box) {
            // The button is picked by its text, Ja, not by its position among the buttons.
            for (QAbstractButton* k : static_cast<QMessageBox*>(box)->buttons())
                if (k->text() == "Ja")
                    klicken(k);
        });
        EXPECT_EQ(einstellungen().WinampParameterAbspielen, StandardEinstellungen().WinampParameterAbspielen);
    });
    // Puts back the settings file and the defaults, so later tests do not see this test's ini or
    // values.
    Registry::DateiSetzen(QString());
    einstellungen() = StandardEinstellungen();
}

// "Löschen (!)" asks before files leave the disk; Return, Enter and Escape
// answer "Nein": the folder and the saved index stay as they were.
TEST(Meldungsfenster, EnterLöschtKeineDateiVomDatenträger)
{
    using namespace testhilfe;
    Baum baum;
    EinstellungenFürHinzufügen();
    // The main index is kept here and restored at the end; until then the test works on a fresh
    // index of three files.
    const Index gesichert = hauptIndex();
    hauptIndex() = Index();
    TypenSetzen(hauptIndex());
    Index& index = hauptIndex();
    for (const char* n : {"a.mp3", "b.mp3", "c.mp3"})
        index.EintragAnhängen(baum.Datei(n), LeereMedienInfo(), 1);
    index.bolIndexGeladen = true;
    const QString indexdatei = baum.Pfad("lieder.kvx");
    // Saves without a question and returns the file's bytes, so comparing two results compares the
    // whole saved index; a failed save is reported with its message.
    const auto gespeichert = [&] {
        QString meldung;
        EXPECT_TRUE(DateiSpeichernOhneFrage(index, indexdatei, meldung)) << meldung.toStdString();
        return Lesen(indexdatei);
    };
    // Hidden files are listed too, sorted by name, so a before/after comparison does not depend on
    // the order of the listing.
    const auto ordner = [&] { return QDir(baum.Pfad()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    DienstErsetzen<MeldungsDienst> echt(MeldungsfensterZeigen);
    frmMain f;
    f.resize(800, 500);
    f.show();
    f.IndexZustandAnzeigen();
    BibliotheksBefehleVerbinden(&f);
    // After the window is shown: its layout is part of the index file.
    const QByteArray indexVorher = gespeichert();
    const QStringList ordnerVorher = ordner();
    // Rows 0 and 2 are a.mp3 and c.mp3, so the question must name 2 files.
    for (int z : {0, 2})
        f.lstSongs->selectionModel()->select(f.lstSongs->model()->index(z, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Opens the delete window through the main window's button, clicks Löschen there, checks that
    // the question names both selected files, then lets antworten answer it.
    const auto löschenFragen = [&](const std::function<void(QWidget*)>& antworten) {
        modal("frmLöschen", [&] { QTest::mouseClick(f.cmdDateienLöschen, Qt::LeftButton); }, [&](QWidget* w) {
            auto* fenster = dynamic_cast<frmLöschen*>(w);
            ASSERT_TRUE(fenster);
            modal("QMessageBox", [&] { klicken(fenster->cmdLöschen); }, [&](QWidget* box) {
                EXPECT_EQ(static_cast<QMessageBox*>(box)->text(), "Möchten Sie 2 Datei(en) vom Datenträger löschen?");
                antworten(box);
            });
        });
    };
    // None of these keys deletes anything, so the selection stays and each loop asks about the
    // same two files again.
    for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        löschenFragen([&](QWidget* box) { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, taste); });
        EXPECT_EQ(ordner(), ordnerVorher) << "key " << taste;
        EXPECT_EQ(gespeichert(), indexVorher) << "key " << taste;
    }
    // "Ja" clicked deletes both files and their entries.
    löschenFragen([](QWidget* box) {
        for (QAbstractButton* k : static_cast<QMessageBox*>(box)->buttons())
            if (k->text() == "Ja")
                klicken(k);
    });
    // Only b.mp3 and the index file are left; the selected a.mp3 and c.mp3 are gone from the disk.
    EXPECT_EQ(ordner(), QStringList({"b.mp3", "lieder.kvx"}));
    EXPECT_EQ(IndexPfade(index), QStringList({baum.Pfad("b.mp3")}));
    f.hide();
    // Puts back the main index that was kept before the test replaced it.
    hauptIndex() = gesichert;
}
