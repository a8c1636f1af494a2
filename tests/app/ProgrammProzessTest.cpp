// The real program as a process, ended from outside: SIGTERM and SIGHUP end
// it at once whatever window is open, without the exit choice and without a
// question, with the settings written and a changed index saved.

#include "app/Main_gui.h"
#include "app/ProgrammEinstellungen.h"
#include "core/Start.h"
#include "mainwindow/frmMain.h"
#include "platform/Registry.h"
#include "core/Funktionen.h"
#include "support/IndexDateiHilfen.h"
#include "support/NormalerBenutzer.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether process `pid` catches `signal` (its handlers are installed).
bool FängtSignal(qint64 pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string zeile; std::getline(status, zeile);)
        if (zeile.rfind("SigCgt:", 0) == 0)
            return (std::stoull(zeile.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Starts the real program on `kvx` with its settings, home and caches in `dir`.
void ProgrammStarten(QProcess& p, const QTemporaryDir& dir, const QString& kvx)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        env.insert(v, dir.filePath(v));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(KALVERO_PROGRAMM, {kvx});
}

// A small tmpfs at a folder of its own, unmounted again when it goes; not
// there where this process may not mount.
class KleinesMedium {
public:
    explicit KleinesMedium(const QString& punkt) : m_punkt(QFile::encodeName(punkt))
    {
        QDir().mkpath(punkt);
        m_bereit = ::mount("tmpfs", m_punkt.constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~KleinesMedium()
    {
        if (m_bereit)
            ::umount2(m_punkt.constData(), MNT_DETACH);
    }
    KleinesMedium(const KleinesMedium&) = delete;
    KleinesMedium& operator=(const KleinesMedium&) = delete;
    bool Bereit() const { return m_bereit; }
    // Fills what is left with one file.
    void Füllen() const
    {
        const int fd = ::open((m_punkt + "/voll").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'v');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }
    void Schreibschützen() const
    {
        ASSERT_EQ(::mount(nullptr, m_punkt.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << errno;
    }

private:
    QByteArray m_punkt;
    bool m_bereit = false;
};

// Waits until a program closed `name` in `ordner` after reading it (the
// loader's read; or did `ereignisse`), as an inotify watch set up before it started tells.
class Lesewache {
public:
    explicit Lesewache(const QString& ordner, uint32_t ereignisse = IN_CLOSE_NOWRITE) : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        ::inotify_add_watch(m_fd, QFile::encodeName(ordner).constData(), ereignisse);
    }
    ~Lesewache() { ::close(m_fd); }
    Lesewache(const Lesewache&) = delete;
    Lesewache& operator=(const Lesewache&) = delete;
    bool Gelesen(const QByteArray& name, int ms)
    {
        for (;;) {
            pollfd da{m_fd, POLLIN, 0};
            if (::poll(&da, 1, ms) <= 0)
                return false;
            alignas(inotify_event) char puffer[4096];
            const ssize_t n = ::read(m_fd, puffer, sizeof puffer);
            for (ssize_t pos = 0; pos + ssize_t(sizeof(inotify_event)) <= n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(puffer + pos);
                if (e->len > 0 && name == e->name)
                    return true;
                pos += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int m_fd;
};

// Sends the signal; the program must end within 2 s, normally, with 0 only when it saved.
bool EndetAufSignal(QProcess& p, int signal, bool gespeichert = true)
{
    ::kill(pid_t(p.processId()), signal);
    if (!p.waitForFinished(2000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "the program did not end";
        return false;
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode() == 0, gespeichert) << p.exitCode();
    return true;
}

// Starts the program on `kvx` (settings of one that ran before; as a normal user, given the
// trees `als`) and waits until it read its index file and catches `signal`.
void StartenBisGeladen(QProcess& p, const QTemporaryDir& dir, const QString& kvx, int signal, const QStringList& als = {})
{
    testhilfe::ProgrammEinstellungen(dir.filePath("XDG_CONFIG_HOME/Kalvero/Kalvero.conf"), false);
    Lesewache wache(QFileInfo(kvx).path());
    {
        std::optional<testhilfe::NormalerBenutzer> benutzer;
        if (!als.isEmpty())
            benutzer.emplace(als);
        ProgrammStarten(p, dir, kvx);
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    ASSERT_TRUE(wache.Gelesen(QFile::encodeName(QFileInfo(kvx).fileName()), 30000)) << "the program never read its index file";
    for (int i = 0; i < 500 && !FängtSignal(p.processId(), signal); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(FängtSignal(p.processId(), signal)) << "no handler installed";
}

// Another program puts its version of an index file in place.
void AnderesProgrammSchreibt(const QString& kvx)
{
    testhilfe::IndexDateiAnlegen(kvx + ".neu", {"/anderes/programm.mp3"});
    ASSERT_EQ(::rename(QFile::encodeName(kvx + ".neu").constData(), QFile::encodeName(kvx).constData()), 0);
}

} // namespace

TEST(ProgrammProzess, SignalBeendetSofortÜberJedemFenster)
{
    // The index file as the program finds it.
    enum class Index {
        Keine,       // none yet: the program creates one, which marks it changed
        ErsterStart, // what a first start leaves before its first save: changed at loading
        Leer,        // saved with no entry
        EinEintrag
    };
    const struct {
        const char* name;
        bool ersterStart; // the welcome window shows
        int tipps;        // 1: the tip of the day shows
        int automatisch;  // DateiAutomatischSpeichern
        int signal;
        Index index;
    } fälle[] = {{"Willkommen", true, 0, 1, SIGTERM, Index::Keine},
                 {"Tipp", false, 1, 0, SIGTERM, Index::EinEintrag},
                 {"Hauptfenster", false, 0, 1, SIGHUP, Index::Keine},
                 // Nobody answers a question for a signal: a change is saved.
                 {"erster Start ohne Indexdatei", true, 0, 0, SIGTERM, Index::Keine},
                 {"erster Start, Datei eines ersten Starts", true, 0, 0, SIGTERM, Index::ErsterStart},
                 {"Index ohne Einträge", false, 0, 0, SIGTERM, Index::Leer},
                 {"Index mit einem Eintrag", false, 0, 0, SIGTERM, Index::EinEintrag}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QTemporaryDir dir;
        const QString ini = dir.filePath("XDG_CONFIG_HOME/Kalvero/Kalvero.conf"), kvx = dir.filePath("lieder.kvx");
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("Start", fall.ersterStart ? 0 : VersionText().toInt());
            s.setValue("TippsAktueller", fall.tipps);
            s.setValue("DateiAutomatischSpeichern", fall.automatisch);
            s.setValue("BeendenReaktion", 0); // a close of the visible window would ask
            s.setValue("WinampPfad", "");
        }
        if (fall.index == Index::ErsterStart) {
            QFile datei(kvx);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write("#TAG:kv100\r\n");
        } else if (fall.index != Index::Keine) {
            testhilfe::IndexDateiAnlegen(kvx, fall.index == Index::Leer ? QStringList() : QStringList{"/nirgends/a.mp3"});
        }
        const QByteArray vorher = testhilfe::DateiInhalt(kvx);
        const bool geändert = fall.index == Index::Keine || fall.index == Index::ErsterStart;

        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ProgrammStarten(p, dir, kvx);
        ASSERT_TRUE(p.waitForStarted(5000));
        for (int i = 0; i < 500 && !FängtSignal(p.processId(), fall.signal); ++i)
            QThread::msleep(20);
        ASSERT_TRUE(FängtSignal(p.processId(), fall.signal)) << "no handler installed";
        QThread::msleep(500); // start-up goes on into its window
        ASSERT_EQ(p.state(), QProcess::Running);

        // The end takes milliseconds; a question or a wait would take forever.
        if (!EndetAufSignal(p, fall.signal))
            continue;
        EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("Dateiname").toString(), kvx) << "settings not written";
        const QByteArray nachher = testhilfe::DateiInhalt(kvx);
        if (geändert)
            EXPECT_TRUE(nachher.contains("#OPT:KODIERUNG=UTF-8")) << nachher.left(200).toStdString();
        else
            EXPECT_EQ(nachher, vorher);
    }
}

// Ended from outside while another program changed the index file since the
// load: nothing asks and nothing is replaced; the index goes beside the file
// under a free name and stderr says where. A save that fails (a full medium,
// one made read-only) says why on stderr; the program ends either way, within
// the time a session gives it. So where the file at the name cannot be read: the copy
// is its user's, with the other file's bits. Ctrl-C too; a second signal leaves no temporary file.
TEST(ProgrammProzess, SignalSpeichertNebenEinerNeuerenDateiUndEndetAuchOhneSpeichern)
{
    enum class Medium { Temp, Voll, Schreibgeschützt };
    enum class Dort { Datei, Unlesbar, Fremd, Eigen0640, Ordner, OrdnerGesperrt }; // at the name; run as a normal user but for `Datei`
    const char* unlesbar = "' kann nicht gelesen werden: Zugriff verweigert (Fehler 13). Der Index wurde daher in der Datei '";
    const struct {
        const char* name;
        int signal;
        bool ändert;       // another program changed the file after the load
        bool zweiBelegt;   // "lieder (2).kvx" is the user's
        Medium medium;
        const char* ziel;  // where the index goes; nullptr: nowhere
        const char* grund; // what stderr says
        int zweites = 0;   // a signal when the temporary file appears
        Dort dort = Dort::Datei;
        mode_t modus = 0; // the copy's
        const char* kvx = "lieder.kvx";
    } fälle[] = {
        {"geändert", SIGTERM, true, false, Medium::Temp, "lieder (2).kvx",
         "wurde seit dem Laden oder letzten Speichern von einem anderen Programm geändert. "
         "Der Index wurde daher in der Datei '"},
        {"geändert, Name belegt", SIGHUP, true, true, Medium::Temp, "lieder (3).kvx",
         "Der Index wurde daher in der Datei '"},
        {"Datenträger voll", SIGTERM, false, false, Medium::Voll, nullptr,
         "Auf dem Datenträger ist kein Platz mehr (Fehler 28)"},
        {"geändert, Datenträger voll", SIGTERM, true, false, Medium::Voll, nullptr,
         "Auf dem Datenträger ist kein Platz mehr (Fehler 28)"},
        {"schreibgeschützt", SIGHUP, false, false, Medium::Schreibgeschützt, nullptr,
         "Das Dateisystem ist schreibgeschützt (Fehler 30)"},
        {"Strg+C, geändert", SIGINT, true, false, Medium::Temp, "lieder (2).kvx", "Der Index wurde daher in der Datei '", SIGHUP},
        {"unlesbar", SIGINT, true, false, Medium::Temp, "lieder (2).kvx", unlesbar, 0, Dort::Unlesbar, 0600},
        {"Datei eines anderen Benutzers", SIGHUP, true, false, Medium::Temp, "lieder (2).kvx", unlesbar, 0, Dort::Fremd, 0600},
        {"versteckt, geändert, 0640", SIGTERM, true, false, Medium::Temp, ".kvx (2)", "geändert. Der Index wurde daher in der Datei '", 0, Dort::Eigen0640, 0640, ".kvx"},
        {"Ordner", SIGTERM, false, false, Medium::Temp, "lieder (2).kvx",
         "' kann nicht gelesen werden: Der Pfad ist ein Ordner (Fehler 21). Der Index wurde daher in der Datei '", SIGINT, Dort::Ordner, 0644},
        {"Ordner, nirgends Platz", SIGTERM, false, false, Medium::Temp, nullptr, "Zugriff verweigert (Fehler 13)", 0, Dort::OrdnerGesperrt},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QTemporaryDir dir;
        const QString ini = dir.filePath("XDG_CONFIG_HOME/Kalvero/Kalvero.conf");
        testhilfe::ProgrammEinstellungen(ini, false); // it asks before it saves
        std::optional<KleinesMedium> medium;
        const QString ordner = fall.medium == Medium::Temp ? dir.path() : dir.filePath("medium");
        if (fall.medium != Medium::Temp) {
            medium.emplace(ordner);
            if (!medium->Bereit()) {
                std::cout << "[ SKIPPED  ] " << fall.name << ": no tmpfs can be mounted here" << std::endl;
                continue;
            }
        }
        const QString kvx = ordner + "/" + fall.kvx, zwei = ordner + "/lieder (2).kvx";
        if (fall.zweiBelegt)
            testhilfe::IndexDateiAnlegen(zwei, {"/meins.mp3"});
        const QByteArray zweiVorher = testhilfe::DateiInhalt(zwei);

        if (fall.dort != Dort::Datei && (::geteuid() != 0 || !::getpwnam("nobody")))
            continue; // only root makes the files of two users here
        // No index file yet: the program makes one at its load, which marks the index changed.
        QProcess p;
        ASSERT_NO_FATAL_FAILURE(StartenBisGeladen(p, dir, kvx, fall.signal, fall.dort == Dort::Datei ? QStringList() : QStringList{dir.path()}));
        if (fall.ändert)
            AnderesProgrammSchreibt(kvx);
        struct stat benutzer; // who runs the program
        ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &benutzer), 0);
        const QByteArray name = QFile::encodeName(kvx);
        const bool fremd = fall.dort == Dort::Fremd;
        if (fall.dort >= Dort::Ordner)
            ASSERT_TRUE(::unlink(name.constData()) == 0 && ::mkdir(name.constData(), 0755) == 0);
        else if (fall.dort != Dort::Datei)
            ASSERT_TRUE(::chown(name.constData(), fremd ? 0 : benutzer.st_uid, fremd ? 0 : benutzer.st_gid) == 0
                        && ::chmod(name.constData(), fall.dort == Dort::Unlesbar ? 0 : fremd ? 0600 : 0640) == 0);
        if (fall.dort == Dort::OrdnerGesperrt)
            ::chmod(QFile::encodeName(dir.path()).constData(), 0555);
        const QByteArray vorher = testhilfe::DateiInhalt(kvx);
        if (fall.medium == Medium::Voll)
            medium->Füllen();
        if (fall.medium == Medium::Schreibgeschützt)
            medium->Schreibschützen();

        Lesewache temp(ordner, IN_CREATE);
        ::kill(pid_t(p.processId()), fall.signal);
        if (fall.zweites && temp.Gelesen(QByteArray(fall.ziel) + "~", 5000))
            ::kill(pid_t(p.processId()), fall.zweites);
        if (!EndetAufSignal(p, 0, fall.ziel)) // sent above
            continue;
        const QString fehler = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(testhilfe::DateiInhalt(kvx), vorher) << "the file was replaced";
        if (fall.zweiBelegt)
            EXPECT_EQ(testhilfe::DateiInhalt(zwei), zweiVorher) << "the user's file was replaced";
        EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("Dateiname").toString(), kvx) << "settings not written";
        if (fall.ziel) {
            const QString ziel = ordner + "/" + fall.ziel;
            EXPECT_TRUE(testhilfe::DateiInhalt(ziel).contains("#OPT:KODIERUNG=UTF-8")) << "the index is not beside the file";
            EXPECT_TRUE(fehler.contains("Kalvero: Die Indexdatei '" + kvx + "' ")) << fehler.toStdString();
            EXPECT_TRUE(fehler.contains(QString(fall.grund) + ziel + "' gespeichert.\n")) << fehler.toStdString();
            struct stat kopie;
            if (fall.modus && ::stat(QFile::encodeName(ziel).constData(), &kopie) == 0)
                EXPECT_EQ(std::pair(kopie.st_uid, kopie.st_mode & 07777), std::pair(benutzer.st_uid, fall.modus));
        } else {
            EXPECT_TRUE(fehler.contains(fall.grund)) << fehler.toStdString();
            EXPECT_TRUE(fehler.contains("Das Programm wird ohne Speichern der Indexdatei beendet.")) << fehler.toStdString();
            EXPECT_FALSE(QFileInfo::exists(zwei));
        }
        EXPECT_TRUE(QDir(ordner).entryList({"*~"}, QDir::Files | QDir::Hidden | QDir::System).isEmpty()) << "a temporary file stayed";
    }
}

// The start after an end that saved the index beside its file tells once
// where that is and which file it loaded.
TEST(StartNachEinemEnde, SagtEinmalWoDerIndexDerSitzungIst)
{
    QTemporaryDir dir;
    const QString kvx = dir.filePath("lieder.kvx"), ini = dir.filePath("XDG_CONFIG_HOME/Kalvero/Kalvero.conf");
    QProcess p;
    ASSERT_NO_FATAL_FAILURE(StartenBisGeladen(p, dir, kvx, SIGTERM));
    AnderesProgrammSchreibt(kvx);
    ASSERT_TRUE(EndetAufSignal(p, SIGTERM));
    Registry::DateiSetzen(ini); // the next start, as main runs it
    testhilfe::Fragenskript skript;
    Main({"kalvero"});
    EXPECT_EQ(skript.meldungen, QStringList{IndexDanebenHinweis(dir.filePath("lieder (2).kvx"), kvx)});
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("IndexDaneben").toString(), "") << "it would come again";
    hauptfenster()->hide();
    Registry::DateiSetzen(dir.filePath("leer.conf"));
}
