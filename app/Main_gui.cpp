/*
 * Runs program start-up as one fixed sequence of steps, then returns so that main can enter the
 * event loop. It installs services, reads defaults and settings, wires the hidden main window's
 * commands, loads the index named in the settings or on the command line, places and shows the
 * window, and opens the first-start dialogs. The main window's ProgrammBeenden hook records the
 * end in g_beendet and g_endecode. Main checks these flags after each step that can run an event
 * loop, and main reads them through ProgrammBeendet and ProgrammEndecode.
 */
#include "app/Main_gui.h"

#include "app/Dienste_gui.h"
#include "app/Signale_gui.h"

#include "core/Einstellungen.h"
#include "core/Funktionen.h"
#include "core/Index.h"
#include "core/IndexDatei.h"
#include "core/Meldungen.h"
#include "core/Standardwerte.h"
#include "core/Start.h"
#include "core/StatusMeldung.h"
#include "core/frmFortschritt.h"
#include "library/Befehle_gui.h"
#include "mainwindow/ExportBefehle_gui.h"
#include "mainwindow/Farben_gui.h"
#include "mainwindow/Fensterbefehle_gui.h"
#include "mainwindow/Spielerleiste_gui.h"
#include "mainwindow/Hauptbefehle_gui.h"
#include "mainwindow/Liste.h"
#include "mainwindow/Tray_gui.h"
#include "mainwindow/frmKleineFenster.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOptionen.h"
#include "media/Mp3TagBefehl_gui.h"
#include "platform/Registry.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <exception>

namespace {

// A failing step ends at the point of failure with the start-up message;
// start-up goes on with the next step.
template <typename F>
void schritt(F&& f)
{
    // Only std::exception is caught and reported as a critical message; exceptions of other types
    // pass on to the caller.
    try {
        f();
    } catch (const std::exception& e) {
        MeldungZeigen(QStringLiteral("Das Programm konnte nicht vollständig geladen werden.\n")
                          + FehlerText(QString::fromLocal8Bit(e.what()), 5) + QStringLiteral(".\n\n")
                          + QStringLiteral("Stellen Sie sicher, daß das Programm durch das Setup korrekt installiert wurde.\n")
                          + QStringLiteral("Bitte führen Sie das Setup erneut aus oder installieren Sie die neueste Version des Programmes mit den benötigten Laufzeitdateien von der Internetseite des Autors.\n\n")
                          + QStringLiteral("Bitte kontaktieren Sie den Autor, falls das Problem weiterhin besteht."),
                      Knöpfe::OK, Symbol::Kritisch);
    }
}

// Written only by the ProgrammBeenden hook set in Main; read by Main's early returns and by the
// two accessors at the end.
bool g_beendet = false;
int g_endecode = 0;

// Once after an end that saved the index beside its file: where it is and
// what this start loaded. Forgotten at once, so that it comes only once.
void IndexDanebenMelden(frmMain* f)
{
    Einstellungen& e = einstellungen();
    // An empty value means the last end left nothing to report.
    if (e.IndexDaneben.isEmpty())
        return;
    // The loaded file's name is passed only when this start loaded an index; otherwise the notice
    // gets an empty string.
    const QString text = IndexDanebenHinweis(e.IndexDaneben, hauptIndex().bolIndexGeladen ? e.Dateiname : QString());
    // The value is cleared in memory and in the registry, and synchronised, before the message
    // opens, so an end while the message is open does not show it again.
    e.IndexDaneben.clear();
    Registry::ValueSchreiben(QStringLiteral("IndexDaneben"), e.IndexDaneben);
    Registry::Synchronisieren();
    MeldungZeigen(text, Knöpfe::OK, Symbol::Information, f);
}

QRect twipsRechteck(const QRect& px)
{
    // Each of the four values is converted on its own, so the width and height are not derived
    // from converted edges.
    return QRect(PixelZuTwips(px.left()), PixelZuTwips(px.top()), PixelZuTwips(px.width()), PixelZuTwips(px.height()));
}

} // namespace

void Main(const QStringList& argumente)
{
    // Every window of the program shows its icon, the main window first.
    QApplication::setWindowIcon(ProgrammSymbol());
    DiensteEinrichten();
    Index& idx = hauptIndex();
    listenZustand().bolMarkierungenBehalten = true;
    // The start time counts as the last save.
    idx.datLetzteSpeicherung = QDateTime::currentDateTime();
    schritt([] { StandardwerteSetzen(); });
    Einstellungen& e = einstellungen();
    // Settings are read after the defaults have been set.
    schritt([&] { EinstellungenLesen(e); });
    frmMain* f = hauptfenster(); // created hidden
    // Once the close path ended the program, every event loop returns at once
    // and start-up stops at its next step.
    f->ProgrammBeenden = [f] {
        g_beendet = true;
        // The end code is read from the window before the event loop is told to exit with it.
        g_endecode = f->Endecode();
        QCoreApplication::exit(g_endecode);
    };
    FensterDiensteEinrichten(f);
    BeendenSignaleEinrichten(f);
    schritt([&] { FarbenAnwenden(f); });
    schritt([&] { HauptfensterBefehleVerbinden(f); });
    schritt([&] { BibliotheksBefehleVerbinden(f); });
    schritt([&] { Mp3TagBefehleVerbinden(f); });
    schritt([&] { KleineFensterBefehleVerbinden(f); });
    schritt([&] { ExportUndAutoDJVerbinden(f); });
    schritt([&] { OptionenBefehleVerbinden(f); });

    schritt([&] {
        // The command-line file replaces the saved Dateiname, so it must be set before the index
        // is loaded.
        if (auto datei = BefehlszeileAuswerten(BefehlszeileAusArgumenten(argumente)))
            e.Dateiname = *datei;
    });

    schritt([&] { IndexDateiLaden(f); });

    // The saved volume and balance are clamped and written back before they reach the scroll bars.
    e.WinampLautstärke = LautstärkeBegrenzen(e.WinampLautstärke);
    e.WinampBalance = BalanceBegrenzen(e.WinampBalance);
    f->hscrlBalance->setValue(e.WinampBalance);
    f->hscrlVolume->setValue(e.WinampLautstärke);
    schritt([&] { SpielerleisteEinrichten(f); });
    f->tmrScrollUpdate->start();
    schritt([] { TraySymbolHinzufügen(); });

    schritt([&] {
        // Without a primary screen, 1024×768 pixels in twips is assumed.
        QSize bildschirm(1024 * kTwipsProPixel, 768 * kTwipsProPixel);
        if (QScreen* s = QGuiApplication::primaryScreen())
            bildschirm = QSize(PixelZuTwips(s->availableGeometry().width()), PixelZuTwips(s->availableGeometry().height()));
        const Platzierung p = FensterPlatzierungBerechnen(
            e.Start, VersionText(), QRect(e.FensterLeft, e.FensterTop, e.FensterWidth, e.FensterHeight),
            e.FensterMax, twipsRechteck(f->geometry()), bildschirm);
        // For placement kind Entwurf the window keeps its current geometry; only the maximised
        // flag may still apply.
        if (p.art != Platzierung::Art::Entwurf)
            f->setGeometry(TwipsZuPixel(p.rechteck.left()), TwipsZuPixel(p.rechteck.top()),
                           TwipsZuPixel(p.rechteck.width()), TwipsZuPixel(p.rechteck.height()));
        if (p.maximiert)
            f->setWindowState(f->windowState() | Qt::WindowMaximized);
    });

    f->show();
    BeschreibungAktualisieren();
    StatusMeldungZeigen(idx.lngIndexAnzahl > 0
                            ? QStringLiteral("Willkommen zurück! Bitte wählen Sie eine Datei oder suchen Sie")
                            : QStringLiteral("Willkommen! Bitte fügen Sie Dateien zum Index hinzu"),
                        500);
    // The field box's click refills the value list; no search starts here.
    suchZustand().bolSucheGesperrt = true;
    // A combo box emits no change when the index that is already current is selected again, so at
    // 0 the handler is called directly.
    if (f->cboSuche->currentIndex() == 0)
        f->cboSuche_Click();
    else
        f->cboSuche->setCurrentIndex(0);
    suchZustand().bolSucheGesperrt = false;

    schritt([&] { IndexDanebenMelden(f); });
    // A message, dialog or tip runs its own event loop, where the close path may have ended the
    // program; each such step is followed by this check.
    if (g_beendet)
        return;
    // Start is 0 by default and becomes the version number only at the end of a start-up that was
    // not ended early.
    if (e.Start < 1) {
        frmWillkommen w(f);
        w.exec();
    }
    if (g_beendet)
        return;

    schritt([&] {
        const int tipp = NächsterTipp(e.TippsAktueller, int(standardwerte().strTipps.size()));
        // A result of 0 means no tip is shown and the stored tip number stays as it is.
        if (tipp == 0)
            return;
        e.TippsAktueller = tipp;
        frmHinweise h(f);
        h.TippZeigen(tipp);
        h.chkWiederZeigen->setChecked(true);
        h.exec();
    });
    if (g_beendet)
        return;

    // Reached only when no dialog ended the program.
    e.Start = VersionText().toInt();
    // The focus goes to the song name box only when it is enabled.
    if (f->txtSongname->isEnabled())
        f->txtSongname->setFocus();
}

bool ProgrammBeendet() { return g_beendet; }
int ProgrammEndecode() { return g_endecode; }
