/*
 * Synchronises the index with its configured folders. Each sync folder is added through
 * EinfachOrdnerHinzufügen. Then, when intSyncDanachEntfernen is 1, every entry is checked for its
 * file, and the missing ones go to DateienAusListeEntfernenStarten. The added and removed counts
 * are differences of lngIndexAnzahl taken before and after each phase. A cancel in either phase
 * stops the run, reports only the added count and leaves the removed count at zero.
 */
#include "library/Synchronisieren.h"

#include "core/Fortschritt.h"
#include "core/Funktionen.h"
#include "core/Meldungen.h"
#include "core/StatusMeldung.h"
#include "library/Hinzufuegen.h"
#include "library/Loeschen.h"
#include "core/Verfuegbarkeit.h"
#include "core/Liste.h"

namespace {
// Builds the status counts. For example, Zähler(2, 5) gives "2 Datei(en) entfernt, 5 Datei(en)
// hinzugefügt" plus whatever NamenÜbergangenText adds for names skipped since this run's reset.
QString Zähler(qint32 entfernt, qint32 hinzugefügt)
{
    return QString::number(entfernt) + QStringLiteral(" Datei(en) entfernt, ") + QString::number(hinzugefügt)
        + QStringLiteral(" Datei(en) hinzugefügt") + NamenÜbergangenText(NamenÜbergangen());
}

// Zeroing lngEntfernt makes the caller's later checks skip the removal report, so a cancelled run
// shows only what it added.
void abbruchMelden(SyncErgebnis& e)
{
    e.bolAbgebrochen = true;
    e.lngEntfernt = 0;
    StatusMeldungZeigen(QStringLiteral("Synchronisation abgebrochen: ") + Zähler(0, e.lngHinzugefügt), 0);
}

// Entries whose files are gone, or nothing when the run was cancelled. A
// file that cannot be reached is not gone: it goes to `unerreichbar`.
bool fehlendeSuchen(Index& index, QObject* aufrufer, EintragsListe& fehlend, std::vector<NichtErreichbar>& unerreichbar)
{
    // The count may change only through this loop's own removal, but events
    // run at every report: never read past what the index holds now.
    const qint32 anzahl = index.lngIndexAnzahl;
    if (!FortschrittZeigenStarten(anzahl, true, aufrufer, true, false, QStringLiteral("Datei-Existenzen prüfen")))
        return false;
    bolNichtVerfügbarAlleÜberspringen = false;
    // Entry numbers start at 1, so entries 1 to anzahl are checked.
    for (qint32 i = 1; i <= anzahl; ++i) {
        if (!FortschrittZeigen(i, QString(), aufrufer))
            return false;
        if (i > index.lngIndexAnzahl)
            return false;
        // 0 means the entry is to be checked and 1 means it is skipped; any other answer cancels
        // the whole run.
        switch (DateiNichtVerfügbarPrüfen(index, i, aufrufer, false)) {
        case 0: {
            int fehler = 0;
            const QString& pfad = index.strIndexPfad[size_t(i)];
            switch (DateiExistenz(pfad, nullptr, &fehler)) {
            case Existenz::Fehlt:
                fehlend.push_back(i);
                break;
            // An unreachable file keeps its entry; it is only collected for the report after the
            // loop.
            case Existenz::Unbekannt:
                unerreichbar.push_back({pfad, fehler});
                break;
            case Existenz::Vorhanden:
                break;
            }
            break;
        }
        case 1:
            break;
        default:
            return false;
        }
    }
    return true;
}
} // namespace

SyncErgebnis IndexSynchronisieren(Index& index, QObject* aufrufer)
{
    SyncErgebnis e;
    const qint32 vorher = index.lngIndexAnzahl;
    // Resets the count so that the closing status counts only names passed over in this run.
    NamenÜbergangenZurücksetzen();

    if (index.intSyncLeer != 1 && !index.strSyncOrdner.isEmpty()) {
        // Own copies: the options may be edited while events run.
        const QStringList ordner = index.strSyncOrdner;
        // A folder without a sub-folder setting gets 0, and one without a copy-into folder gets an
        // empty string.
        const QList<int> unterordner = index.intSyncUnterordner;
        const QStringList kopierenIn = index.strSyncKopierenInOrdner;
        for (qsizetype i = 0; i < ordner.size(); ++i) {
            QString pfad = ordner[i];
            const bool fertig = EinfachOrdnerHinzufügen(index, pfad, false, unterordner.value(i, 0), false,
                                                        kopierenIn.value(i), true, false);
            if (!fertig) {
                // The count of entries added up to the cancel, for example 3 when 100 became 103.
                e.lngHinzugefügt = index.lngIndexAnzahl - vorher;
                abbruchMelden(e);
                break;
            }
        }
    } else {
        MeldungZeigen(QStringLiteral("Diese Funktion synchronisiert Ordner mit dem Index und entfernt nicht mehr vorhandene Dateien.\n\n"
                                     "Sie haben jedoch noch keine Ordner zum Synchronisieren angegeben.\n"
                                     "Klicken Sie dazu einfach in den 'Optionen' auf 'Index-Optionen'."),
                      Knöpfe::OK, Symbol::Information, aufrufer);
    }

    if (!e.bolAbgebrochen) {
        e.lngHinzugefügt = index.lngIndexAnzahl - vorher;
        // The count after the folder phase is the base for the removed count.
        const qint32 nachOrdnern = index.lngIndexAnzahl;
        if (index.lngIndexAnzahl > 0 && index.intSyncDanachEntfernen == 1) {
            EintragsListe fehlend;
            std::vector<NichtErreichbar> unerreichbar;
            if (!fehlendeSuchen(index, aufrufer, fehlend, unerreichbar)) {
                abbruchMelden(e);
            } else if (!fehlend.empty()) {
                DateienAusListeEntfernenStarten(index, fehlend);
            }
            if (!e.bolAbgebrochen) {
                // The progress display is closed before the dialog listing unreachable files
                // appears.
                FortschrittZeigenBeenden(aufrufer);
                NichtErreichbareMelden(unerreichbar, aufrufer);
            }
        }
        if (!e.bolAbgebrochen) {
            e.lngEntfernt = nachOrdnern - index.lngIndexAnzahl;
            FortschrittZeigenBeenden(aufrufer);
            StatusMeldungZeigen(QStringLiteral("Syncronisation fertig: ") + Zähler(e.lngEntfernt, e.lngHinzugefügt), 0);
        }
    }

    FortschrittZeigenBeenden(aufrufer);
    // When nothing changed, neither the search nor the list markings are touched.
    if (e.lngEntfernt == 0 && e.lngHinzugefügt == 0)
        return e;
    SucheAktualisieren(false);
    if (e.lngHinzugefügt > 0)
        NeueInListeMarkieren(e.lngHinzugefügt);
    return e;
}
