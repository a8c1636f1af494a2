#include "player/Statistik.h"

#include "core/Einstellungen.h"
#include "core/Funktionen.h"
#include "core/StatusMeldung.h"
#include "core/Felder.h"
#include "core/Liste.h"

#include <QDir>
#include <QUrl>
#include <exception>
#include <limits>

QString strWinampTitel;
QString strWinampAdresse;
QDateTime datWinampTitelSeit;
bool bolWinampTitelBearbeitet = false;
bool bolWinampDateiErkannt = false;

namespace {

// A title counts once it has been shown for more than this.
constexpr qint64 kMindestSekunden = 30;

const QString kZeitformat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// The program was restarted while the playback it counted last went on: the
// title is the one counted, and it has played since before that count.
bool schonGezählt(const QString& titel, const QDateTime& jetzt, qint32 position)
{
    const Einstellungen& e = einstellungen();
    if (position < 0 || titel.isEmpty() || titel != e.AbspielStatistikTitel)
        return false;
    const QDateTime gezählt = QDateTime::fromString(e.AbspielStatistikGezählt, kZeitformat);
    if (!gezählt.isValid())
        return false;
    const qint64 seitDerZählung = gezählt.secsTo(jetzt);
    return seitDerZählung >= 0 && seitDerZählung <= position;
}

// An empty field contains nothing; the parts handed in are never empty.
bool enthält(const QString& feld, const QString& teil)
{
    return !feld.isEmpty() && feld.contains(teil, Qt::CaseInsensitive);
}

QString feld(const Index& index, qint32 e, Feld f)
{
    QString wert;
    FeldWert(index, e, f, FeldModus::Sortform, wert);
    return wert;
}

} // namespace

void AbspielenZählen(Index& index, qint32 lngEintrag, const QDateTime& datJetzt)
{
    if (!index.GültigerEintrag(lngEintrag))
        return;
    MedienInfo& m = index.IndexDaten[size_t(lngEintrag)];
    m.Datei_AngefordertGespieltAm = datJetzt.toString(kZeitformat);
    if (m.Datei_AngefordertAnzahl < std::numeric_limits<qint32>::max())
        ++m.Datei_AngefordertAnzahl;
    index.bolIndexGeändert = true;
    // The list shows the new count at once, not at its next repaint.
    if (&index == &hauptIndex())
        ListeErstellenAktualisieren(lngEintrag, lngEintrag);
}

namespace {

// The same text, letter case aside (blanks at the ends too).
bool gleich(const QString& feld, const QString& teil)
{
    return !feld.isEmpty() && feld.trimmed().compare(teil, Qt::CaseInsensitive) == 0;
}

// `teil` in `feld` as whole words: not a piece of a longer word or number
// ("Lied 8" is not in "Lied 80").
bool wortweise(const QString& feld, const QString& teil)
{
    for (qsizetype i = feld.indexOf(teil, 0, Qt::CaseInsensitive); i >= 0;
         i = feld.indexOf(teil, i + 1, Qt::CaseInsensitive)) {
        const qsizetype ende = i + teil.size();
        if ((i == 0 || !feld.at(i - 1).isLetterOrNumber()) && (ende >= feld.size() || !feld.at(ende).isLetterOrNumber()))
            return true;
    }
    return false;
}

// The entry whose file the address names; 0 for none.
qint32 nachAdresse(const Index& index, const QString& adresse)
{
    const QUrl url(adresse);
    if (adresse.isEmpty() || !url.isLocalFile())
        return 0;
    const QString pfad = QDir::cleanPath(url.toLocalFile());
    for (qint32 e = 1; e <= index.lngIndexAnzahl; ++e)
        if (QDir::cleanPath(index.strIndexPfad[size_t(e)]) == pfad)
            return e;
    return 0;
}

// The one entry the player's report names; 0 for none.
qint32 eintragSuchen(const Index& index, const QString& titel, const QString& adresse)
{
    if (const qint32 e = nachAdresse(index, adresse))
        return e;
    // Nothing to look for in a blank title, and "X - " has no song part.
    if (titel.trimmed().isEmpty())
        return 0;
    QString künstler, lied;
    const qsizetype trenner = titel.indexOf(QStringLiteral(" - "));
    if (trenner >= 0) {
        künstler = titel.left(trenner).trimmed();
        lied = titel.mid(trenner + 3).trimmed();
    }
    const bool teile = !künstler.isEmpty() && !lied.isEmpty();
    if (teile) {
        for (qint32 e = 1; e <= index.lngIndexAnzahl; ++e) {
            const MedienInfo& m = index.IndexDaten[size_t(e)];
            if (m.Mp3_ID3v1_Vorhanden != 1 && m.Mp3_ID3v2_Vorhanden != 1)
                continue;
            if ((gleich(feld(index, e, Feld::Titel), lied) && enthält(feld(index, e, Feld::Interpret), künstler))
                || (gleich(feld(index, e, Feld::TitelV2), lied) && enthält(feld(index, e, Feld::InterpretV2), künstler)))
                return e;
        }
    }
    // By the file name: its whole title first, else both parts.
    qint32 beideTeile = 0;
    for (qint32 e = 1; e <= index.lngIndexAnzahl; ++e) {
        QString name = feld(index, e, Feld::Dateiname);
        name.chop(DateiEndungZurückgeben(name).size());
        if (wortweise(name, titel.trimmed()))
            return e;
        if (teile && beideTeile == 0 && wortweise(name, lied) && wortweise(name, künstler))
            beideTeile = e;
    }
    return beideTeile;
}

} // namespace

bool WiedergabeErkennen(Index& index, Wiedergabe& w, const QString& strTitel, const QString& strAdresse,
                        const QDateTime& datJetzt, qint32 lngPosition)
{
    try {
        Einstellungen& e = einstellungen();
        if (e.AbspielStatistikSpeichern == 0) {
            w.erkannt = false;
            return true;
        }
        // A file's address, where reported, is what is played: a title the
        // player fills in a moment later is still the same play (a stream's
        // titles are songs of their own).
        const bool neu = strAdresse != w.adresse || (!QUrl(strAdresse).isLocalFile() && strTitel != w.titel);
        w.titel = strTitel;
        if (neu || !w.seit.isValid()) {
            const bool ersterTitel = !w.seit.isValid();
            w.adresse = strAdresse;
            w.seit = datJetzt;
            w.bearbeitet = ersterTitel && schonGezählt(strTitel, datJetzt, lngPosition);
            w.erkannt = w.bearbeitet;
        }
        if (w.bearbeitet)
            return true;
        if (datJetzt.toSecsSinceEpoch() - w.seit.toSecsSinceEpoch() <= kMindestSekunden)
            return true;

        const qint32 eintrag = eintragSuchen(index, strTitel, strAdresse);
        w.erkannt = eintrag > 0;
        if (eintrag > 0) {
            AbspielenZählen(index, eintrag, datJetzt);
            e.AbspielStatistikTitel = strTitel;
            e.AbspielStatistikGezählt = datJetzt.toString(kZeitformat);
        }
        StatusMeldungZeigen(eintrag > 0 ? QStringLiteral("Die derzeit abgespielte Datei wurde 1 Mal erkannt")
                                        : QStringLiteral("Die derzeit abgespielte Datei wurde nicht erkannt"),
                            0);
        w.bearbeitet = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool WinampDateiErkennen(Index& index, const QString& strTitel, const QDateTime& datJetzt, qint32 lngPosition,
                         const QString& strAdresse)
{
    Wiedergabe w = WinampWiedergabe();
    const bool ok = WiedergabeErkennen(index, w, strTitel, strAdresse, datJetzt, lngPosition);
    WinampWiedergabeSetzen(w);
    return ok;
}

Wiedergabe WinampWiedergabe()
{
    return {strWinampTitel, strWinampAdresse, datWinampTitelSeit, bolWinampTitelBearbeitet, bolWinampDateiErkannt};
}

void WinampWiedergabeSetzen(const Wiedergabe& w)
{
    strWinampTitel = w.titel;
    strWinampAdresse = w.adresse;
    datWinampTitelSeit = w.seit;
    bolWinampTitelBearbeitet = w.bearbeitet;
    bolWinampDateiErkannt = w.erkannt;
}

void WinampWiedergabeBeenden() { WinampWiedergabeSetzen(Wiedergabe()); }
