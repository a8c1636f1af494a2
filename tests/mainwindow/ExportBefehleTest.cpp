/*
 * Drives the main window's export and AutoDJ commands through the real widgets and checks what the
 * windows they open receive. Each test starts from a three-song index, a message service that
 * answers every question with Abbrechen, and a shown frmMain. imFenster is the way into a modal
 * window: it queues a check that runs inside the dialog's own event loop, then rejects the dialog
 * so the command returns. Commands stay unavailable until ExportUndAutoDJVerbinden has wired them
 * to the window.
 */
#include "core/Einstellungen.h"
#include "core/Felder.h"
#include "core/Index.h"
#include "core/Liste.h"
#include "core/Meldungen.h"
#include "mainwindow/ExportBefehle_gui.h"
#include "mainwindow/frmMain.h"
#include "player/frmAutoDJ.h"
#include "player/frmExportieren.h"

#include "support/ListenHilfen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ExportBefehle : public ::testing::Test {
protected:
    // Held here so TearDown can destroy the window before the global index, list state and
    // settings it reads are reset.
    std::unique_ptr<frmMain> f;
    Einstellungen gesichert;

    void SetUp() override
    {
        StandardwerteSetzen();
        // Taken after the defaults and written back in TearDown, so a setting one test changes
        // never reaches the next.
        gesichert = einstellungen();
        Index& idx = hauptIndex();
        idx = Index();
        // The genre bytes and the second song's ID3v2 "rock" make up the genre list the AutoDJ
        // test expects.
        Hinzu(idx, "/musik/a/eins.mp3", Lied("Beatles", "Help"), [](MedienInfo& m) { GenreByteSetzen(m, 17); });
        Hinzu(idx, "/musik/a/zwei.mp3", Lied("Beatles", "Yesterday"), [](MedienInfo& m) {
            GenreByteSetzen(m, 13);
            m.Mp3_ID3v2_Vorhanden = 1;
            m.Mp3_ID3v2_Musikrichtung = "rock";
        });
        Hinzu(idx, "/musik/b/drei.mp3", Lied("Stones", "Angie"));
        idx.bolIndexGeladen = true;
        listenZustand() = ListenZustand();
        // Every message is answered with Abbrechen, so a question cannot block a test.
        DienstSetzen<MeldungsDienst>([](const Meldung&) { return Antwort::Abbrechen; });
        f = std::make_unique<frmMain>();
        f->resize(800, 500);
        f->show();
        f->IndexZustandAnzeigen();
    }
    void TearDown() override
    {
        // The window goes first, while the service and index it may still touch are in place.
        f.reset();
        DienstSetzen<MeldungsDienst>(nullptr);
        hauptIndex() = Index();
        listenZustand() = ListenZustand();
        einstellungen() = gesichert;
    }
    void zeilenWählen(std::initializer_list<int> zeilen)
    {
        f->lstSongs->clearSelection();
        for (int z : zeilen)
            f->lstSongs->selectionModel()->select(f->lstSongs->model()->index(z, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Called after the view's selection changes, so the window's own record of the selection
        // matches the view before a command runs.
        f->AuswahlErmitteln();
    }
    // Runs `prüfen` on the modal window the command opens, then closes it.
    template <class Fenster>
    bool imFenster(QObject* befehl, std::function<void(Fenster*)> prüfen)
    {
        bool gesehen = false;
        // A zero timer fires only when the event loop runs again, here inside the modal dialog's
        // exec loop that the command starts; if no window of type Fenster opens, gesehen stays
        // false.
        QTimer::singleShot(0, [&] {
            if (auto* w = dynamic_cast<Fenster*>(QApplication::activeModalWidget())) {
                gesehen = true;
                prüfen(w);
                // Rejecting ends the dialog's loop so BefehlAuslösen can return.
                w->reject();
            }
        });
        f->BefehlAuslösen(befehl);
        return gesehen;
    }
};

TEST_F(ExportBefehle, ExportNimmtAuswahlUndSpaltenInIhrerOrdnung)
{
    EXPECT_FALSE(f->BefehlVerfügbar(f->cmdExportieren));
    EXPECT_FALSE(f->BefehlVerfügbar(f->cmdAutoDJ));
    ExportUndAutoDJVerbinden(f.get());
    EXPECT_TRUE(f->BefehlVerfügbar(f->cmdExportieren));
    EXPECT_TRUE(f->BefehlVerfügbar(f->cmdAutoDJ));
    // Emitted by hand because the menu is never popped up; the handler sets the item's enabled
    // state.
    Q_EMIT f->mnu_kontext->aboutToShow();
    EXPECT_TRUE(f->mnu_kontext_export->isEnabled()) << "the menu item follows its label";

    // The columns leftmost first, as the user dragged them.
    QStringList spalten = ExportSpalten(f.get());
    ASSERT_GE(spalten.size(), 2);
    QHeaderView* kopf = f->lstSongs->horizontalHeader();
    // Drags logical column 1 to the leftmost place; the expected list is the original with its
    // second name moved to the front.
    kopf->moveSection(kopf->visualIndex(1), 0);
    QStringList erwartet = spalten;
    erwartet.move(1, 0);
    EXPECT_EQ(ExportSpalten(f.get()), erwartet);

    // Mode 1 must show as the HTML option checked in the window.
    einstellungen().ExportModus = 1;
    zeilenWählen({2, 0});
    std::vector<qint32> einträge;
    QStringList gegeben;
    EXPECT_TRUE(imFenster<frmExportieren>(f->cmdExportieren, [&](frmExportieren* w) {
        einträge = w->einträge;
        gegeben = w->spalten;
        EXPECT_TRUE(w->optHtml->isChecked());
    }));
    // Rows 2 and 0 arrive as entries 1 and 3: numbered from 1 and ascending, whatever the order of
    // selection.
    EXPECT_EQ(einträge, (std::vector<qint32>{1, 3}));
    EXPECT_EQ(gegeben, erwartet);
    // The menu item opens the same window.
    bool gesehen = false;
    // The same check, reached through the context menu instead of the command.
    QTimer::singleShot(0, [&] {
        if (auto* w = dynamic_cast<frmExportieren*>(QApplication::activeModalWidget())) {
            gesehen = w->einträge == std::vector<qint32>{1, 3};
            w->reject();
        }
    });
    f->mnu_kontext_export->trigger();
    EXPECT_TRUE(gesehen);

    // Nothing selected: no window.
    zeilenWählen({});
    EXPECT_FALSE(imFenster<frmExportieren>(f->cmdExportieren, [](frmExportieren*) {}));
}

TEST_F(ExportBefehle, AutoDJWirdAusDenEinstellungenVorbereitet)
{
    ExportUndAutoDJVerbinden(f.get());
    Einstellungen& e = einstellungen();
    e.AutoDJFindeAnzahl = "12";
    e.AutoDJAuslassenZeit = "";
    // An out-of-range size falls back to unit index 2.
    e.AutoDJAuslassenGröße = 9; // out of range: days
    e.AutoDJAuslassenVorKurzem = 1;
    e.AutoDJFindenVorLängerem = 0;
    QStringList genres;
    EXPECT_TRUE(imFenster<frmAutoDJ>(f->cmdAutoDJ, [&](frmAutoDJ* d) {
        for (int i = 0; i < d->lstFelder->count(); ++i)
            genres << d->lstFelder->item(i)->text();
        EXPECT_EQ(d->txtMaximum->text(), "12");
        EXPECT_EQ(d->txtZeit->text(), "");
        EXPECT_EQ(d->cboZeiteinheit->currentIndex(), 2);
        EXPECT_TRUE(d->chkAlteSeltener->isChecked());
        EXPECT_FALSE(d->chkSehrAlteHäufiger->isChecked());
        EXPECT_FALSE(d->fraSuche->isHidden());
        EXPECT_TRUE(d->fraErgebnisse->isHidden());
        EXPECT_FALSE(d->cmdZurück->isEnabled());
        EXPECT_EQ(d->exportSpalten(), ExportSpalten(f.get()));
    }));
    // Both genre fields, each name once whatever its case (the ID3v2 spelling first).
    EXPECT_EQ(genres, QStringList({"Pop", "rock", "(Dateien ohne Genre)"}));
    e.AutoDJAuslassenGröße = 1;
    EXPECT_TRUE(imFenster<frmAutoDJ>(f->cmdAutoDJ, [](frmAutoDJ* d) { EXPECT_EQ(d->cboZeiteinheit->currentIndex(), 1); }));
    // Even a rejected window writes its fields back into the settings.
    EXPECT_EQ(e.AutoDJFindeAnzahl, "12") << "closing stores what the window shows";
}

// A genre as read shows by one rule in the list's field and names, and as
// AutoDJ's genre choice, which finds its file.
TEST_F(ExportBefehle, AGenreShowsByOneRuleInTheListAutoDJAndNames)
{
    const std::pair<const char*, const char*> fälle[] = {
        {"(17)", "Rock"}, {"(17)Rock", "Rock"}, {"(52)Eurodance", "Eurodance"}, {"(52)(53)", "Electronic / Pop-Folk"},
        {"(13)(13)", "Pop"}, {"(RX)", "Remix"}, {"(CR)", "Cover"}, {"Rock (Live)", "Rock (Live)"}, {"Rock / Pop", "Rock / Pop"},
        {"((Live) Mix", "(Live) Mix"}, {"(4)(147)", "Disco / (147)"}, {"Rock / Pop / (52)", "Rock / Pop / Electronic"}};
    hauptIndex() = Index();
    for (const auto& [tcon, gezeigt] : fälle)
        Hinzu(hauptIndex(), QStringLiteral("/m/%1.mp3").arg(hauptIndex().lngIndexAnzahl), LeereMedienInfo(), [&](MedienInfo& m) {
            m.Mp3_ID3v2_Vorhanden = 1;
            // The raw text also goes into the title, so a formatted name shows raw and displayed
            // form side by side.
            m.Mp3_ID3v2_Musikrichtung = m.Mp3_ID3v2_Titel = tcon;
            m.Datei_AngefordertAnzahl = 1;
        });
    ExportUndAutoDJVerbinden(f.get());
    // Room for up to 100 files, so the search can return each case's entry.
    einstellungen().AutoDJFindeAnzahl = "100";
    einstellungen().AutoDJAuslassenZeit = "";
    EXPECT_TRUE(imFenster<frmAutoDJ>(f->cmdAutoDJ, [&](frmAutoDJ* d) {
        for (qint32 e = 1; e <= qint32(std::size(fälle)); ++e) {
            const QString tcon = fälle[e - 1].first, gezeigt = QString::fromUtf8(fälle[e - 1].second);
            QString liste;
            FeldWert(hauptIndex(), e, Feld::GenreV2, FeldModus::Anzeige, liste);
            EXPECT_EQ(liste, gezeigt) << tcon.toStdString();
            // For "(17)Rock" this must give "(17)Rock - Rock".
            EXPECT_EQ(DateinamenFormatieren(hauptIndex(), "%Titel-ID3v2% - %Genre-ID3v2%", e, FeldModus::Anzeige), tcon + " - " + gezeigt);
            d->lstFelder->clearSelection();
            d->lstGefunden->clear();
            // An exact match on the displayed name; if the list offers no such item, nothing is
            // selected and the find check below fails.
            for (QListWidgetItem* it : d->lstFelder->findItems(gezeigt, Qt::MatchExactly))
                it->setSelected(true);
            QTest::mouseClick(d->cmdErstellen, Qt::LeftButton);
            bool gefunden = false;
            for (int z = 0; z < d->lstGefunden->count(); ++z)
                gefunden |= d->lstGefunden->item(z)->data(Qt::UserRole).toInt() == e;
            EXPECT_TRUE(gefunden) << tcon.toStdString() << ": AutoDJ's choice of its genre finds it";
            // Back to the search page, so the next case starts from the same state.
            QTest::mouseClick(d->cmdZurück, Qt::LeftButton);
        }
    }));
}

} // namespace
