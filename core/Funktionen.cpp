/*
 * General helpers: program title and version, POSIX checks and opening of regular files, path
 * splitting by kPfadTrenner, the program's writable and data folders, text, case and number
 * conversions, and starting other programs. Launching goes either through QProcess or through
 * Shell's URL opening; errors are shown with MeldungZeigen. ProgrammStartenArgumente keeps
 * processes that outlive their first second in a list that is never destroyed, and each removes
 * itself and is freed when it finishes. Folder lookups depend on whether a share folder lies
 * beside the executable or under its prefix.
 */
#include "core/Funktionen.h"

#include "core/Meldungen.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>
#include <limits>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString ProgrammTitel() { return QStringLiteral("Kalvero"); }
int VersionMajor() { return KALVERO_VERSION_MAJOR; }
int VersionMinor() { return KALVERO_VERSION_MINOR; }
QString Webadresse() { return QStringLiteral("https://kalvero.example/"); }
// Major and minor are joined without a separator: 2 and 5 give "25".
QString VersionText() { return QString::number(VersionMajor()) + QString::number(VersionMinor()); }

// --- paths and files -------------------------------------------------------

Existenz DateiExistenz(const QString& datei, struct stat* angaben, int* fehler)
{
    // Reset first, so a caller sees 0 unless stat failed for another reason than absence.
    if (fehler)
        *fehler = 0;
    if (datei.isEmpty())
        return Existenz::Fehlt;
    const QChar letztes = datei.back();
    // A name ending in ":", "\\" or "/" names a folder or drive, never a file.
    if (letztes == QLatin1Char(':') || letztes == QLatin1Char('\\') || letztes == QLatin1Char('/'))
        return Existenz::Fehlt;
    struct stat st;
    if (::stat(QFile::encodeName(datei).constData(), &st) != 0) {
        // A missing file or a non-folder in the path means absent; other errors (such as no
        // permission) leave existence Unbekannt, with errno in fehler.
        if (errno == ENOENT || errno == ENOTDIR)
            return Existenz::Fehlt;
        if (fehler)
            *fehler = errno;
        return Existenz::Unbekannt;
    }
    // Folders, devices and pipes count as absent; angaben is only filled for a regular file.
    if (!S_ISREG(st.st_mode))
        return Existenz::Fehlt;
    if (angaben)
        *angaben = st;
    return Existenz::Vorhanden;
}

bool DoesExist(const QString& datei)
{
    // Unbekannt counts as not existing.
    return DateiExistenz(datei) == Existenz::Vorhanden;
}

bool DoesExist(const QString& datei, struct stat* angaben)
{
    return DateiExistenz(datei, angaben) == Existenz::Vorhanden;
}

// Returns an open descriptor the caller must close, or -1 with errno set.
int ReguläreDateiÖffnen(const QString& datei, struct stat* angaben, bool schreiben)
{
    const QByteArray name = QFile::encodeName(datei);
    struct stat st;
    // A look first, so that a device is never opened at all; then the opened
    // file is checked again, in case the name changed hands in between.
    if (::stat(name.constData(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        // A folder reports EISDIR, any other non-regular kind EINVAL.
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    int fd;
    // Retried while a signal interrupts the call; O_CLOEXEC keeps the descriptor from being
    // inherited by started programs.
    do
        fd = ::open(name.constData(), (schreiben ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int fehler = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        errno = fehler;
        return -1;
    }
    // The O_NONBLOCK stays: reads of a regular file never block anyway.
    if (angaben)
        *angaben = st;
    return fd;
}

QString PfadZurückgeben(const QString& pfad)
{
    // "/a/b.mp3" gives "/a", "/b.mp3" gives "/", and a name without separator gives "".
    const qsizetype p = pfad.lastIndexOf(QChar(kPfadTrenner));
    if (p < 0)
        return QString();
    // The root folder keeps its separator, so that it still names a folder.
    return p == 0 ? QString(QChar(kPfadTrenner)) : pfad.left(p);
}

QString DateinameZurückgeben(const QString& pfad)
{
    const qsizetype p = pfad.lastIndexOf(QChar(kPfadTrenner));
    // Without a separator the whole text is the file name.
    return p < 0 ? pfad : pfad.mid(p + 1);
}

QString DateiEndungZurückgeben(const QString& pfad)
{
    const qsizetype punkt = pfad.lastIndexOf(QLatin1Char('.'));
    // The dot must lie in the last component and is kept: "/a/b.mp3" gives ".mp3", "/a.d/b" gives
    // "".
    if (punkt < 0 || pfad.indexOf(QChar(kPfadTrenner), punkt) >= 0)
        return QString();
    return pfad.mid(punkt);
}

QString PfadVerbinden(const QString& ordner, const QString& name)
{
    // Adds a separator only when the folder lacks one at its end.
    if (ordner.isEmpty())
        return name;
    if (ordner.endsWith(QChar(kPfadTrenner)))
        return ordner + name;
    return ordner + QChar(kPfadTrenner) + name;
}

namespace {
// Data beside the executable, as in a build folder.
QString DatenDaneben() { return PfadVerbinden(QCoreApplication::applicationDirPath(), QStringLiteral("share/kalvero")); }
QString DatenInstalliert()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kalvero"));
}
// Installed by `cmake --install`: the data lies under the prefix, not beside the program.
bool Installiert() { return !QFileInfo(DatenDaneben()).isDir() && QFileInfo(DatenInstalliert()).isDir(); }
} // namespace

QString ProgrammOrdner()
{
    // An installed program never writes into its prefix, even where it may.
    const QString exe = QCoreApplication::applicationDirPath();
    // Otherwise the per-user data folder is used, created when it does not exist yet.
    if (!exe.isEmpty() && !Installiert() && QFileInfo(exe).isWritable())
        return exe;
    QString ort = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(ort);
    return ort;
}

QString DatenOrdner()
{
    // Same test as ProgrammOrdner, so both agree on which layout applies.
    return Installiert() ? DatenInstalliert() : DatenDaneben();
}

// --- texts -----------------------------------------------------------------

QString NullZeichenAbschneiden(const QString& text)
{
    // Only a text ending in NUL is cut, at its first NUL: "ab\0c\0" gives "ab".
    if (text.isEmpty() || text.back() != QChar(0))
        return text;
    return text.left(text.indexOf(QChar(0)));
}

QString TextErsetzen(const QString& text, const QString& suche, const QString& ersatz)
{
    if (suche.isEmpty())
        return text;
    // Matching ignores case, except for a search for the single NUL character.
    const Qt::CaseSensitivity cs = (suche.size() == 1 && suche[0] == QChar(0)) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString aus;
    qsizetype pos = 0;
    for (;;) {
        // "AbcABC" with "b" and "x" gives "AxcAxC"; the search continues behind each replacement,
        // so the replacement is never searched again.
        const qsizetype fund = text.indexOf(suche, pos, cs);
        if (fund < 0)
            break;
        aus += QStringView(text).mid(pos, fund - pos);
        aus += ersatz;
        pos = fund + suche.size();
    }
    // No match returns the text itself unchanged.
    if (pos == 0)
        return text;
    aus += QStringView(text).mid(pos);
    return aus;
}

QString SteuerzeichenEntfernen(const QString& text, bool behalten)
{
    // Characters 0 and 1 always go; line breaks only when behalten is false. Only trailing blanks
    // are cut; leading ones stay.
    QString s = TextErsetzen(text, QString(QChar(0)), QString());
    s = TextErsetzen(s, QString(QChar(1)), QString());
    if (!behalten) {
        s = TextErsetzen(s, QStringLiteral("\n"), QString());
        s = TextErsetzen(s, QStringLiteral("\r"), QString());
    }
    qsizetype ende = s.size();
    while (ende > 0 && s[ende - 1] == QLatin1Char(' '))
        --ende;
    s.truncate(ende);
    return s;
}

bool TextGleich(const QString& a, const QString& b)
{
    // Unequal lengths are rejected before the case-insensitive compare.
    if (a.size() != b.size())
        return false;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString NullAlsLeerZurückgeben(const QString& text)
{
    return text == QLatin1String("0") ? QString() : text;
}

QString ZeichenCodeZurückgeben(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // Codes up to 0xFF are returned as their number: "A" gives "65".
    const char16_t c = text[0].unicode();
    if (c <= 0xFF)
        return QString::number(c);
    static const char16_t hoch[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Any other character is looked up in the 32-entry table; a hit at position i gives 0x80 + i,
    // so the first entry gives "128".
    for (int i = 0; i < 32; ++i)
        if (hoch[i] == c)
            return QString::number(0x80 + i);
    return QStringLiteral("63"); // "?": no ANSI code
}

QString MitNullenAuffüllen(const QString& text, int länge)
{
    // "7" with length 3 gives "007"; longer texts stay.
    if (text.size() >= länge)
        return text;
    return QString(länge - text.size(), QLatin1Char('0')) + text;
}

QString WortanfängeGroßSchreiben(const QString& text, bool nurSatzanfänge)
{
    static const QString auslöser = QStringLiteral(".-()[]!?}{\"<>%$&*+~#");
    // Blanks, tabs, line breaks and a byte-order mark (U+FEFF) are no
    // letters: the first letter is the one behind them, and each of them
    // ends a word.
    const auto leer = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
    // Everything is lowered first, so only the raised letters end up upper case.
    QString s = ZeichenweiseKlein(text);
    qsizetype erster = 0;
    while (erster < s.size() && leer(s[erster]))
        ++erster;
    // An empty or all-blank text is returned lowered.
    if (erster == s.size())
        return s;
    s[erster] = s[erster].toUpper();
    for (qsizetype i = erster; i + 1 < s.size(); ++i) {
        const QChar c = s[i];
        // A trigger character raises the next character; blanks do so only when nurSatzanfänge is
        // false: "hallo WELT-x" gives "Hallo Welt-X".
        if (auslöser.contains(c) || (leer(c) && !nurSatzanfänge))
            s[i + 1] = s[i + 1].toUpper();
    }
    return s;
}

bool TextDatensätzeLesen(const QString& text, QChar trenner, int start, int erwartet, QStringList& d)
{
    // An empty text leaves one empty element and returns false.
    d = QStringList{QString()};
    if (text.isEmpty())
        return false;
    d.clear();
    // start is 1-based; values below 1 count as 1.
    qsizetype pos = std::max(start, 1) - 1;
    for (;;) {
        const qsizetype p = pos < text.size() ? text.indexOf(trenner, pos, Qt::CaseSensitive) : -1;
        if (p < 0)
            break;
        d << text.mid(pos, p - pos);
        pos = p + 1;
    }
    // A trailing separator adds an empty last record: "a;b;" gives "a", "b" and "".
    if (text.back() == trenner) {
        d << QString();
    } else if (pos < text.size()) {
        d << text.mid(pos);
    }
    const int anzahl = int(d.size());
    if (d.isEmpty())
        d << QString(); // the array keeps its one empty element
    // With erwartet given, the count must match it: "a;b" with 2 is true.
    if (erwartet >= 0)
        return anzahl == erwartet && anzahl >= 1;
    return true;
}

// --- numbers ---------------------------------------------------------------

qint32 ZahlZurückgeben(const QString& text)
{
    bool ok = false;
    // Parsed as a decimal with "." whatever the locale; text, infinite values or values beyond the
    // qint32 range give 0.
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    // Rounds in the current rounding mode, which by default sends halves to the even neighbour:
    // "2.5" gives 2, "3.5" gives 4.
    const double r = std::nearbyint(d);
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(r);
}

double Runden(double wert, int stellen)
{
    const double f = std::pow(10.0, stellen);
    // Halves go upward: 1.25 with one place gives 1.3, -1.25 gives -1.2.
    return std::floor(wert * f + 0.5) / f;
}

bool IstVielfaches(double zahl, double teiler)
{
    // Both values are rounded to whole numbers first; a divisor rounding to 0 gives false. 7.6 and
    // 2 give 8 % 2, so true.
    const long long t = std::llrint(teiler);
    if (t == 0)
        return false;
    return std::llrint(zahl) % t == 0;
}

namespace {
// A number from a value (a number or a text holding one).
bool alsZahl(const QVariant& wert, double& z)
{
    // An empty or null value is no number, so callers give 0 or false.
    if (!wert.isValid() || wert.isNull())
        return false;
    bool ok = false;
    if (wert.typeId() == QMetaType::QString || wert.typeId() == QMetaType::QByteArray)
        z = wert.toString().trimmed().toDouble(&ok);
    else if (wert.typeId() == QMetaType::Bool) {
        // A boolean true counts as -1, false as 0.
        z = wert.toBool() ? -1 : 0;
        ok = true;
    } else
        z = wert.toDouble(&ok);
    return ok;
}
} // namespace

int CheckboxWertZurückgeben(const QVariant& wert)
{
    double z = 0;
    if (!alsZahl(wert, z))
        return 0;
    // Any magnitude of 1 or more gives 1: true, -1 and "3" give 1, "0.5" gives 0.
    return (z <= -1 || z >= 1) ? 1 : 0;
}

bool cbool2(const QVariant& wert)
{
    double z = 0;
    if (!alsZahl(wert, z))
        return false;
    // Only -1 exactly or 1 and above give true: -2 gives false.
    return z == -1 || z >= 1;
}

QString ZeitFormatieren(double sekunden, bool ohneStunden)
{
    // A fractional second count gives ""; negatives count as 0.
    if (sekunden != std::floor(sekunden))
        return QString();
    const long long s = sekunden < 0 ? 0 : (long long)sekunden;
    const long long h = s / 3600;
    const long long m = (s - h * 3600) / 60;
    const long long r = s - h * 3600 - m * 60;
    QString aus;
    if (!(ohneStunden && h == 0))
        aus = QString::number(h) + QLatin1Char(':');
    // 3725 gives "1:02:05"; 65 with ohneStunden gives "01:05".
    aus += QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(r, 2, 10, QLatin1Char('0'));
    return aus;
}

// --- launchers -------------------------------------------------------------

double ProgrammStarten(const QString& datei, const QString& parameter)
{
    if (datei.isEmpty())
        return 0;
    const QFileInfo info(datei);
    // Only an executable file with parameters is started directly; anything else, parameters
    // dropped, goes to Shell as a URL.
    if (!parameter.isEmpty() && info.isFile() && info.isExecutable())
        return QProcess::startDetached(datei, QProcess::splitCommand(parameter)) ? 33 : 0;
    return Shell::UrlÖffnen(Shell::AlsUrl(datei)) ? 33 : 0;
}

double ProgrammStartenVB(const QString& programm, const QString& parameter)
{
    // The parameter text is split like a command line, quotes kept together.
    return ProgrammStartenArgumente(programm, QProcess::splitCommand(parameter));
}

namespace {

// How long a started program is watched for failing at once.
constexpr int kSofortMs = 1000;

// Programs started that still run: never ended by us, also not when this
// program ends (a process object destroyed would end its program).
std::vector<QProcess*>& laufendeProgramme()
{
    // Allocated and never deleted, so the list and its processes see no destructor when the
    // program exits.
    static auto* l = new std::vector<QProcess*>;
    return *l;
}

} // namespace

double ProgrammStartenArgumente(const QString& programm, const QStringList& argumente)
{
    auto* p = new QProcess;
    p->setProgram(programm);
    p->setArguments(argumente);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    // The started program reads from the null device, not from this program's input.
    p->setStandardInputFile(QProcess::nullDevice());
    QEventLoop schleife;
    QObject::connect(p, &QProcess::finished, &schleife, &QEventLoop::quit);
    QObject::connect(p, &QProcess::errorOccurred, &schleife, &QEventLoop::quit);
    p->start();
    // waitForStarted waits up to Qt's default 30 seconds; a start that fails gives no process id.
    const qint64 pid = p->waitForStarted() ? p->processId() : 0;
    if (pid <= 0) {
        delete p;
        MeldungZeigen(QStringLiteral("Ein Fehler (Fehler 53, Beschreibung: Datei nicht gefunden: ") + programm
                          + QStringLiteral(") ist beim Starten eines Programmes aufgetreten."),
                      Knöpfe::OK, Symbol::Ausruf);
        return 0;
    }
    // A program that ends at once with an error did not take what it was given.
    QTimer::singleShot(kSofortMs, &schleife, &QEventLoop::quit);
    // A program already ended would never signal the loop, so it is not waited for.
    if (p->state() != QProcess::NotRunning)
        schleife.exec();
    if (p->state() == QProcess::NotRunning) {
        // A crash or any non-zero exit code within the first second counts as failure; a clean
        // exit returns the id.
        const bool fehler = p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0;
        const QString grund = p->exitStatus() != QProcess::NormalExit
            ? QStringLiteral("abgestürzt")
            : QStringLiteral("Rückgabewert ") + QString::number(p->exitCode());
        delete p;
        if (!fehler)
            return double(pid);
        MeldungZeigen(QStringLiteral("Das Programm '") + programm
                          + QStringLiteral("' wurde gestartet, hat sich aber sofort mit einem Fehler beendet (")
                          + grund + QStringLiteral(")."),
                      Knöpfe::OK, Symbol::Ausruf);
        return 0;
    }
    // The quit connections point at the local loop, which ends with this call.
    QObject::disconnect(p, nullptr, &schleife, nullptr);
    laufendeProgramme().push_back(p);
    // The process is removed from the list when it finishes and freed with deleteLater, since it
    // is still emitting finished at that moment.
    QObject::connect(p, &QProcess::finished, p, [p] {
        std::erase(laufendeProgramme(), p);
        p->deleteLater();
    });
    return double(pid);
}

bool MitStandardprogrammÖffnen(const QString& dateiOderAdresse, QObject* besitzer, const QString& einleitung)
{
    if (ProgrammStarten(dateiOderAdresse, QString()) != 0)
        return true;
    // The message speaks of an address unless the text maps to a local file URL.
    const bool adresse = !Shell::AlsUrl(dateiOderAdresse).isLocalFile();
    MeldungZeigen(einleitung + (adresse ? QStringLiteral(" mit der Adresse '") : QStringLiteral(" mit der Datei '"))
                      + dateiOderAdresse + QStringLiteral("' verknüpfte Programm konnte nicht gestartet werden."),
                  Knöpfe::OK, Symbol::Information, besitzer);
    return false;
}

void HilfeAnzeigen(QObject* besitzer)
{
    // The help is looked for under the data folder, so it follows the installed or
    // beside-the-program layout.
    const QString hilfe = PfadVerbinden(DatenOrdner(), QStringLiteral("hilfe/index.htm"));
    if (DoesExist(hilfe)) {
        MitStandardprogrammÖffnen(hilfe, besitzer);
        return;
    }
    MeldungZeigen(QStringLiteral("Die Hilfedatei '") + hilfe + QStringLiteral("' wurde nicht gefunden.\n")
                      + QStringLiteral("Bitte installieren Sie dieses Programm neu, um diese Informationen anzuzeigen."),
                  Knöpfe::OK, Symbol::Ausruf, besitzer);
}

QDateTime JetztSekundengenau()
{
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Drops the milliseconds: 12:00:01.734 gives 12:00:01.000.
    return jetzt.addMSecs(-jetzt.time().msec());
}

namespace {
QString ZeichenweiseÄndern(const QString& text, bool groß)
{
    QString s = text;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A surrogate pair is decoded into one code point before mapping, and i skips its second
        // half.
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            const char32_t n = groß ? QChar::toUpper(c) : QChar::toLower(c);
            if (QChar::requiresSurrogates(n)) {
                s[i] = QChar(QChar::highSurrogate(n));
                s[i + 1] = QChar(QChar::lowSurrogate(n));
            }
            ++i;
        } else {
            // A single code unit is mapped with QChar's own case functions.
            s[i] = groß ? s[i].toUpper() : s[i].toLower();
        }
    }
    return s;
}
} // namespace

QString ZeichenweiseGroß(const QString& text) { return ZeichenweiseÄndern(text, true); }
QString ZeichenweiseKlein(const QString& text) { return ZeichenweiseÄndern(text, false); }
