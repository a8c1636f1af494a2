#include "player/Winamp.h"

#include "core/Einstellungen.h"
#include "core/Funktionen.h"
#include "player/SpielerBackend.h"

#include <QDBusObjectPath>
#include <QSet>
#include <QUrl>
#include <QVariantMap>
#include <limits>

QString strWinampDienst;

namespace {

// Players known to speak MPRIS under their program's name, also before they run.

// How long a started player is waited for, and the pause between looks.
constexpr qint64 kStartWartezeit = 5000;
constexpr int kSuchPause = 100;

QVariantMap metadaten()
{
    return spielerBackend().Eigenschaft(strWinampDienst, QStringLiteral("Metadata")).toMap();
}

QString spurKennung(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    return v.toString();
}

} // namespace

namespace {

// The player's name as the program file gives it ("" for none).
QString spielerName(const QString& strProgramm) { return DateinameZurückgeben(strProgramm).toLower(); }

// 2: the bus name is the player's own, 1: an instance of it or a player whose
// desktop entry names it (also as the last part of a reverse-domain name),
// 0: another player.
int passt(SpielerBackend& b, const QString& dienst, const QString& name)
{
    if (name.isEmpty() || !dienst.startsWith(kMprisPräfix))
        return 0;
    const QString eigen = kMprisPräfix + name;
    if (dienst.compare(eigen, Qt::CaseInsensitive) == 0)
        return 2;
    if (dienst.startsWith(eigen + QStringLiteral(".instance"), Qt::CaseInsensitive))
        return 1;
    const QString eintrag = b.Desktopeintrag(dienst).toLower();
    if (!eintrag.isEmpty() && (eintrag == name || eintrag.endsWith(QLatin1Char('.') + name)))
        return 1;
    return 0;
}

// The bus names of the player `strProgramm` names, its own name first.
QStringList dienste(SpielerBackend& b, const QString& strProgramm)
{
    const QString name = spielerName(strProgramm);
    QStringList gefunden;
    for (const QString& d : b.Dienste()) {
        const int p = passt(b, d, name);
        if (p == 2)
            gefunden.prepend(d);
        else if (p == 1)
            gefunden.append(d);
    }
    return gefunden;
}

QString dienstSuchen(SpielerBackend& b, const QString& strProgramm)
{
    const QStringList d = dienste(b, strProgramm);
    return d.isEmpty() ? QString() : d.first();
}

// Programs that were waited for in vain after a hand-over, until seen on the bus.
QSet<QString>& stummeSpieler()
{
    static QSet<QString> s;
    return s;
}

// Microseconds as whole seconds.
qint32 sekunden(qlonglong mikro) { return qint32(qMin<qlonglong>(mikro / 1000000, std::numeric_limits<qint32>::max())); }

} // namespace

QStringList SpielerDienste(const QString& strProgramm) { return dienste(spielerBackend(), strProgramm); }

bool SpielerMeldet()
{
    const QString programm = einstellungen().WinampPfad;
    if (stummeSpieler().contains(programm))
        return WinAMP_FensterSuchen(false);
    if (WinAMP_FensterSuchen(true))
        return true;
    stummeSpieler().insert(programm);
    return false;
}

QString SpielerStatus(const QString& strDienst)
{
    if (strDienst.isEmpty())
        return QString();
    const QString s = spielerBackend().Eigenschaft(strDienst, QStringLiteral("PlaybackStatus")).toString();
    if (s == QLatin1String("Playing"))
        return QStringLiteral("PLAYING");
    if (s == QLatin1String("Paused"))
        return QStringLiteral("PAUSED");
    return QStringLiteral("STOPPED");
}

qint32 SpielerPosition(const QString& strDienst)
{
    if (strDienst.isEmpty())
        return 0;
    const QVariant v = spielerBackend().Eigenschaft(strDienst, QStringLiteral("Position"));
    if (!v.isValid())
        return 0;
    bool ok = false;
    const qlonglong mikro = v.toLongLong(&ok);
    return !ok || mikro < 0 ? -1 : sekunden(mikro);
}

QString SpielerAdresse(const QString& strDienst)
{
    if (strDienst.isEmpty())
        return QString();
    const QVariantMap m = spielerBackend().Eigenschaft(strDienst, QStringLiteral("Metadata")).toMap();
    return m.value(QStringLiteral("xesam:url")).toString();
}

QString SpielerDienstname(const QString& strProgramm) { return kMprisPräfix + spielerName(strProgramm); }

void WinAMP_SendCommandMessage(qint32 lngBefehl, bool bolBenutzerNachricht)
{
    if (strWinampDienst.isEmpty() || bolBenutzerNachricht)
        return;
    const char* methode = nullptr;
    switch (lngBefehl) {
    case kWinampVorheriger: methode = "Previous"; break;
    case kWinampSpielen: methode = "Play"; break;
    case kWinampPause: methode = "Pause"; break;
    case kWinampStopp: methode = "Stop"; break;
    case kWinampNächster: methode = "Next"; break;
    default: return;
    }
    spielerBackend().Aufrufen(strWinampDienst, QString::fromLatin1(methode));
}

void WinAMP_SeekToPosition(qint32 lngSekunden)
{
    if (strWinampDienst.isEmpty() || lngSekunden < 0 || lngSekunden > WinAMP_GetTrackLength())
        return;
    const QString spur = spurKennung(metadaten().value(QStringLiteral("mpris:trackid")));
    if (spur.isEmpty())
        return;
    spielerBackend().Aufrufen(strWinampDienst, QStringLiteral("SetPosition"),
                              {QVariant::fromValue(QDBusObjectPath(spur)), qlonglong(lngSekunden) * 1000000});
}

qint32 WinAMP_GetTrackLength()
{
    if (strWinampDienst.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong mikro = metadaten().value(QStringLiteral("mpris:length")).toLongLong(&ok);
    return !ok || mikro < 0 ? -1 : sekunden(mikro);
}

qint32 WinAMP_GetTrackPosition() { return SpielerPosition(strWinampDienst); }

QString WinAMP_GetStatus() { return SpielerStatus(strWinampDienst); }

void WinAMP_SetVolume(qint32 lngLautstärke)
{
    if (strWinampDienst.isEmpty() || lngLautstärke < 0 || lngLautstärke > 255)
        return;
    spielerBackend().EigenschaftSetzen(strWinampDienst, QStringLiteral("Volume"), lngLautstärke / 255.0);
}

void WinAMP_SetBalance(qint32)
{
}

bool Winamp_Check(bool bolStarten)
{
    // Any MPRIS player can be the one the setting names.
    if (spielerName(einstellungen().WinampPfad).isEmpty())
        return false;
    if (WinAMP_FensterSuchen(false))
        return true;
    return bolStarten && WinAMP_Start() && WinAMP_FensterSuchen(true);
}

bool WinAMP_FensterSuchen(bool bolWarten)
{
    SpielerBackend& b = spielerBackend();
    const QString programm = einstellungen().WinampPfad;
    const qint64 beginn = b.Uhr();
    for (;;) {
        strWinampDienst = dienstSuchen(b, programm);
        if (!strWinampDienst.isEmpty()) {
            stummeSpieler().remove(programm);
            // What the player plays is read on every look, so the values
            // the poll uses are never older than one tick.
            b.Auffrischen(strWinampDienst);
            return true;
        }
        if (!bolWarten || b.Uhr() - beginn >= kStartWartezeit)
            return false;
        b.Warten(kSuchPause);
    }
}

bool WinAMP_Start()
{
    const QString& programm = einstellungen().WinampPfad;
    if (spielerName(programm).isEmpty())
        return false;
    return spielerBackend().Starten(programm, {});
}

QString WinampTitelLesen(const QString& strDienst)
{
    if (strDienst.isEmpty())
        return QString();
    const QVariantMap m = spielerBackend().Eigenschaft(strDienst, QStringLiteral("Metadata")).toMap();
    const QVariant künstlerWert = m.value(QStringLiteral("xesam:artist"));
    const QString künstler = (künstlerWert.metaType() == QMetaType::fromType<QStringList>()
                                  ? künstlerWert.toStringList().join(QStringLiteral(", "))
                                  : künstlerWert.toString()).trimmed();
    QString titel = m.value(QStringLiteral("xesam:title")).toString().trimmed();
    if (titel.isEmpty()) {
        const QString datei = QUrl(m.value(QStringLiteral("xesam:url")).toString()).fileName();
        titel = datei.left(datei.size() - DateiEndungZurückgeben(datei).size());
    } else if (!künstler.isEmpty()) {
        titel = künstler + QStringLiteral(" - ") + titel;
    }
    // A tag may hold line breaks; the title goes into labels and status texts.
    return SteuerzeichenEntfernen(titel, false).trimmed();
}
