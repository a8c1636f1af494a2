#include "player/Spielerabfrage.h"

#include "core/Einstellungen.h"
#include "core/Funktionen.h"
#include "player/SpielerBackend.h"
#include "player/Statistik.h"
#include "player/Winamp.h"

#include <QHash>

namespace {

QString positionText(qint32 position, qint32 maximum)
{
    return QStringLiteral("Titelposition - ") + ZeitFormatieren(position, false) + QLatin1Char('/')
        + ZeitFormatieren(maximum, false);
}

SpielerAnzeige leerlauf(const QString& titel, bool bolZiehen)
{
    SpielerAnzeige a;
    a.titel = titel;
    a.knopfText = QStringLiteral("Spielen");
    a.positionText = QStringLiteral("Titelposition");
    if (!bolZiehen) {
        a.balkenSetzen = true;
        a.balkenMaximum = 100;
        a.balkenWert = 1;
    }
    return a;
}

// The plays of the other instances of the player, by bus name.
QHash<QString, Wiedergabe>& andere()
{
    static QHash<QString, Wiedergabe> w;
    return w;
}
// The bus name the panel's remembered play belongs to.
QString g_panelDienst;

// The panel's player ended its play or went away; another instance that now
// takes the panel brings its own remembered play along.
void panelDienstFolgen()
{
    if (strWinampDienst == g_panelDienst)
        return;
    if (!g_panelDienst.isEmpty() && datWinampTitelSeit.isValid())
        andere().insert(g_panelDienst, WinampWiedergabe());
    WinampWiedergabeSetzen(andere().take(strWinampDienst));
    g_panelDienst = strWinampDienst;
}

// Every other instance of the player counts its plays as the panel's does.
void andereZählen(Index& index, const QDateTime& datJetzt)
{
    const QStringList dienste = SpielerDienste(einstellungen().WinampPfad);
    for (auto it = andere().begin(); it != andere().end();)
        it = dienste.contains(it.key()) ? std::next(it) : andere().erase(it);
    for (const QString& d : dienste) {
        if (d == strWinampDienst)
            continue;
        spielerBackend().Auffrischen(d);
        const QString status = SpielerStatus(d);
        if (status == QLatin1String("PLAYING") || status == QLatin1String("PAUSED"))
            WiedergabeErkennen(index, andere()[d], WinampTitelLesen(d), SpielerAdresse(d), datJetzt, SpielerPosition(d));
        else
            andere().remove(d);
    }
}

// The poll's answer while nothing plays: the remembered play has ended.
SpielerAnzeige beendet(const QString& titel, bool bolZiehen)
{
    WinampWiedergabeBeenden();
    return leerlauf(titel, bolZiehen);
}

} // namespace

bool RegelmäßigSpeichernFällig(const QDateTime& datLetzte, const QDateTime& datJetzt, qint32 lngMinuten)
{
    if (lngMinuten <= 0 || !datLetzte.isValid())
        return false;
    const qint64 minuten = datJetzt.toSecsSinceEpoch() / 60 - datLetzte.toSecsSinceEpoch() / 60;
    return minuten >= lngMinuten;
}

SpielerAnzeige SpielerAbfragen(Index& index, qint32 balkenMaximum, bool bolZiehen, const QDateTime& datJetzt)
{
    const bool da = Winamp_Check(false);
    panelDienstFolgen();
    andereZählen(index, datJetzt);
    if (!da)
        return beendet(QStringLiteral("Audio-Player (Winamp nicht aktiv)"), bolZiehen);
    const QString status = WinAMP_GetStatus();
    const bool spielt = status == QLatin1String("PLAYING");
    if (!spielt && status != QLatin1String("PAUSED"))
        return beendet(status == QLatin1String("STOPPED") ? QStringLiteral("Audio-Player")
                                                           : QStringLiteral("Audio-Player (Status unbenannt)"),
                        bolZiehen);

    SpielerAnzeige a;
    a.zustand = spielt ? SpielerAnzeige::Zustand::Spielt : SpielerAnzeige::Zustand::Pausiert;
    a.leisteSichtbar = true;
    const qint32 p = WinAMP_GetTrackPosition();
    const qint32 l = WinAMP_GetTrackLength();
    if ((spielt ? l : balkenMaximum) <= 0) {
        a.einzelheiten = false;
        return a;
    }
    qint32 maximum = balkenMaximum;
    if (!bolZiehen) {
        a.balkenSetzen = true;
        // Paused on a title of unknown length the bar keeps its range.
        if (l > 0)
            maximum = l;
        a.balkenMaximum = maximum;
        if (spielt)
            a.balkenWert = (p >= 0 && p < l) ? p : 0;
        else
            a.balkenWert = qBound(0, p, maximum);
    }
    a.positionText = positionText(p, maximum);
    a.knopfText = spielt ? QStringLiteral("Pause") : QStringLiteral("Spielen");
    // Looked up before the text is made, so that a new title never shows
    // the mark of the one before.
    const QString titel = WinampTitelLesen(strWinampDienst);
    WinampDateiErkennen(index, titel, datJetzt, p, SpielerAdresse(strWinampDienst));
    a.titel = QStringLiteral("Audio-Player - '") + titel
        + (bolWinampDateiErkannt ? QStringLiteral("' - [Erkannt]") : QStringLiteral("'"));
    return a;
}
