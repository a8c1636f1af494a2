// The remote control against a player process of our own on the session bus
// (the test command provides a private one with dbus-run-session).

#include "SpielerTestHilfen.h"

#include "core/Einstellungen.h"
#include "core/Meldungen.h"
#include "player/Abspielen.h"
#include "player/Spielerabfrage.h"
#include "support/Sox.h"
#include "player/SpielerBackend.h"
#include "player/Winamp.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Extra interface of the test player on the MPRIS object, offering Protokoll, Setzen and Haengen.
const QString kTestSchnittstelle = QStringLiteral("org.kalvero.Testspieler");
// Object path where MPRIS players publish their interfaces.
const QString kPfad = QStringLiteral("/org/mpris/MediaPlayer2");

// Each test runs its own dbus-daemon, and the settings, environment and services are swapped in
// SetUp and put back in TearDown.
class MprisIntegrationTest : public ::testing::Test {
protected:
    // Holds the player symlinks, the generated files and the cache and config folders.
    QTemporaryDir ordner;
    Einstellungen gesichert;
    // Registered as SpielerBackendDienst; TearDown unregisters it before destroying it.
    std::unique_ptr<MprisBackend> backend;
    QByteArray altesCache, alteEinstellungen;
    std::vector<Meldung> meldungen;
    Index idx; // of audio files

    // A bus of the test's own: tests running at once never meet each other's players.
    QProcess busDienst;
    // Starts with an empty name; SetUp replaces it with the connection to the private daemon.
    QDBusConnection bus{QString()};
    QByteArray alteAdresse;

    void SetUp() override
    {
        // --nofork keeps the daemon as a child that kill() can end; --print-address=1 writes its
        // address to stdout.
        busDienst.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        // Waits until a whole line has arrived, up to 5 s per read; the loop body is empty on
        // purpose.
        while (!busDienst.canReadLine() && busDienst.waitForReadyRead(5000)) {
        }
        const QByteArray adresse = busDienst.readLine().trimmed();
        alteAdresse = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // Players started by the code under test inherit this address and so register on the
        // private bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", adresse);
        // The connection is named after its address, which TearDown uses to disconnect it.
        bus = QDBusConnection::connectToBus(QString::fromUtf8(adresse), QString::fromUtf8(adresse));
        ASSERT_TRUE(bus.isConnected()) << "dbus-daemon did not start";
        const QString werkzeug = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/fake-mpris-player");
        if (!QFile::exists(werkzeug))
            GTEST_SKIP() << "fake-mpris-player not built";
        gesichert = einstellungen();
        // Defaults, so settings from other tests do not carry over.
        einstellungen() = StandardEinstellungen();
        altesCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", ordner.filePath("cache").toUtf8());
        alteEinstellungen = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", ordner.filePath("config").toUtf8());
        backend = std::make_unique<MprisBackend>(bus);
        DienstSetzen<SpielerBackendDienst>(backend.get());
        // Clears any bus name found in an earlier test, so each test discovers its player anew.
        strWinampDienst.clear();
        // The comma expression records the message and then answers OK.
        DienstSetzen<MeldungsDienst>([this](const Meldung& m) { return meldungen.push_back(m), Antwort::OK; });
        idx.strDateiTypen = {"mp3=1", "flac=1", "wav=1"};
        idx.strDateiTypArten = {"110", "110", "110"};
        m_werkzeug = werkzeug;
        m_eingerichtet = true;
    }
    void TearDown() override
    {
        if (!m_eingerichtet)
            return;
        // Players are told to quit while the bus is still up, before the backend and daemon go
        // away.
        alleBeenden();
        DienstSetzen<MeldungsDienst>(nullptr);
        DienstSetzen<SpielerBackendDienst>(nullptr);
        strWinampDienst.clear();
        einstellungen() = gesichert;
        qputenv("XDG_CACHE_HOME", altesCache);
        qputenv("XDG_CONFIG_HOME", alteEinstellungen);
        backend.reset();
        // The connection is closed before the daemon is killed.
        QDBusConnection::disconnectFromBus(bus.name());
        busDienst.kill();
        busDienst.waitForFinished();
        if (!alteAdresse.isNull())
            qputenv("DBUS_SESSION_BUS_ADDRESS", alteAdresse);
    }

    // The fake player under the name of a player we control.
    QString spielerUnter(const QString& name)
    {
        const QString pfad = ordner.filePath(name);
        // The symlink's file name decides which player the code takes it for, while running it
        // starts the test tool.
        QFile::link(m_werkzeug, pfad);
        return pfad;
    }
    // Polls the condition, letting the backend process bus traffic for 20 ms between tries;
    // returns false once ms milliseconds have passed.
    bool warteBis(const std::function<bool()>& bedingung, int ms = 3000)
    {
        QElapsedTimer t;
        t.start();
        while (!bedingung()) {
            if (t.elapsed() > ms)
                return false;
            backend->Warten(20);
        }
        return true;
    }
    bool abfrageBis(const QString& status)
    {
        // Winamp_Check(false) only looks for a running player and never starts one.
        return warteBis([&] { return Winamp_Check(false) && WinAMP_GetStatus() == status; });
    }
    QStringList protokoll()
    {
        QDBusInterface test(strWinampDienst, kPfad, kTestSchnittstelle, bus);
        // With a one-second timeout and an empty list on an invalid reply, a hung or departed
        // player does not block the test.
        test.setTimeout(1000);
        const QDBusReply<QStringList> r = test.call(QStringLiteral("Protokoll"));
        return r.isValid() ? r.value() : QStringList();
    }
    bool protokollEnthält(const QString& zeile)
    {
        return warteBis([&] { return protokoll().contains(zeile); });
    }
    // Length and position are in microseconds, as MPRIS uses, for example 215600000 for 215.6 s.
    void setzen(const QString& status, const QString& künstler, const QString& titel, qlonglong längeUs,
                qlonglong positionUs)
    {
        QDBusInterface test(strWinampDienst, kPfad, kTestSchnittstelle, bus);
        test.call(QStringLiteral("Setzen"), status, künstler, titel, QString(), längeUs, positionUs);
    }

    // Every player on the bus ends, and is waited for.
    void alleBeenden()
    {
        // Re-reads the bus each time, keeping the names that start with kMprisPräfix.
        const auto spieler = [this] { return bus.interface()->registeredServiceNames().value().filter(kMprisPräfix); };
        for (const QString& d : spieler())
            bus.send(QDBusMessage::createMethodCall(d, kPfad, "org.mpris.MediaPlayer2", "Quit"));
        // Waits, by default up to 3 s, until no player is left on the bus.
        warteBis([&] { return spieler().isEmpty(); });
    }
    QString m_werkzeug;
    // Set only at the end of SetUp; TearDown does nothing while it is false.
    bool m_eingerichtet = false;
};

TEST_F(MprisIntegrationTest, BefehleKommenAnUndWerteKommenZurück)
{
    einstellungen().WinampPfad = spielerUnter("audacious");
    // Without starting the player there is none, and the status is empty.
    EXPECT_FALSE(Winamp_Check(false));
    EXPECT_EQ(WinAMP_GetStatus(), "");

    // Starting it gives a bus name taken from the symlink's file name.
    ASSERT_TRUE(Winamp_Check(true));
    EXPECT_EQ(strWinampDienst, "org.mpris.MediaPlayer2.audacious");
    ASSERT_TRUE(abfrageBis("STOPPED"));

    setzen("Playing", "Artist", "Song", 215600000, 42500000);
    ASSERT_TRUE(abfrageBis("PLAYING"));
    // 215600000 µs and 42500000 µs come back as whole seconds: 215 and 42.
    EXPECT_EQ(WinAMP_GetTrackLength(), 215);
    EXPECT_EQ(WinAMP_GetTrackPosition(), 42);
    EXPECT_EQ(WinampTitelLesen(strWinampDienst), "Artist - Song");

    WinAMP_SendCommandMessage(kWinampPause, false);
    WinAMP_SetBalance(-5);
    WinAMP_SendCommandMessage(kWinampPlaylistLeeren, true);
    WinAMP_SetVolume(51);
    WinAMP_SeekToPosition(30);
    ASSERT_TRUE(protokollEnthält("SetPosition /org/kalvero/spur/1 30000000"));
    // Balance and clearing the playlist leave no entry, the seek of 30 s arrives as 30000000 µs on
    // the current track, and the first entry is the start command line, which here is empty.
    EXPECT_EQ(protokoll(), QStringList({"Befehlszeile ", "Pause", "Set Volume 0.2",
                                        "SetPosition /org/kalvero/spur/1 30000000"}));
    EXPECT_TRUE(abfrageBis("PAUSED"));

    // Enqueue hands the playlist to the running player on its command line.
    Index idx;
    idx.strDateiTypen = {"mp3=1"};
    idx.strDateiTypArten = {"110"};
    idx.intDateiTypenLeer = 0;
    QStringList pfade;
    for (const char* n : {"eins.mp3", "zwei.mp3"}) {
        pfade << ordner.filePath(QString::fromLatin1(n));
        QFile(pfade.last()).open(QIODevice::WriteOnly);
        MedienInfo m;
        m.Mp3_ID3v1_Vorhanden = 2;
        idx.EintragAnhängen(pfade.last(), m);
    }
    // Entries 1 and 2 are the two files appended above.
    EXPECT_TRUE(AbspielenMediaPlayer(idx, {1, 2}, true, false, false, ""));
    // The second path arriving means the first has already been logged.
    EXPECT_TRUE(protokollEnthält("Datei " + pfade[1]));
    EXPECT_TRUE(protokoll().contains("Datei " + pfade[0]));
    // A player that reports what it plays counts its plays itself.
    EXPECT_EQ(idx.IndexDaten[1].Datei_AngefordertAnzahl, 0);

    // Play: opened, then told to play.
    EXPECT_TRUE(AbspielenMediaPlayer(idx, {2}, false, false, false, ""));
    // Play opens the file again, so its Datei line appears a second time before Play is sent.
    ASSERT_TRUE(warteBis([&] { return protokoll().count("Datei " + pfade[1]) == 2; }));
    EXPECT_TRUE(protokollEnthält("Play"));

    // The player ends: it is no longer found.
    QDBusInterface wurzel(strWinampDienst, kPfad, QStringLiteral("org.mpris.MediaPlayer2"), bus);
    // The player quits on its own, so the next check finds none.
    wurzel.call(QStringLiteral("Quit"));
    EXPECT_TRUE(warteBis([] { return !Winamp_Check(false); }));
    EXPECT_EQ(WinAMP_GetStatus(), "");
    // With no player, the status is empty and the position is 0.
    EXPECT_EQ(WinAMP_GetTrackPosition(), 0);
}

TEST_F(MprisIntegrationTest, EinSpielerUnterAnderemNamenWirdGesteuert)
{
    // Under a name of its own, not one of the players known beforehand.
    einstellungen().WinampPfad = spielerUnter("mein-spieler");
    ASSERT_TRUE(Winamp_Check(true));
    // A name unknown beforehand still gives the bus name from the file name.
    EXPECT_EQ(strWinampDienst, "org.mpris.MediaPlayer2.mein-spieler");
    setzen("Playing", "A", "T", 100000000, 0);
    ASSERT_TRUE(abfrageBis("PLAYING"));
    WinAMP_SendCommandMessage(kWinampStopp, false);
    EXPECT_TRUE(protokollEnthält("Stop"));
    QDBusInterface(strWinampDienst, kPfad, QStringLiteral("org.mpris.MediaPlayer2"), bus).call(QStringLiteral("Quit"));
    ASSERT_TRUE(warteBis([] { return !Winamp_Check(false); }));

    // Registered under another bus name: found by its desktop entry.
    qputenv("KALVERO_TESTSPIELER_BUSNAME", "ganz.anders");
    einstellungen().WinampPfad = spielerUnter("zweiter-spieler");
    const bool gefunden = Winamp_Check(true);
    // Unset right away so that later starts are not affected.
    qunsetenv("KALVERO_TESTSPIELER_BUSNAME");
    ASSERT_TRUE(gefunden);
    EXPECT_EQ(strWinampDienst, "org.mpris.MediaPlayer2.ganz.anders");
    ASSERT_TRUE(abfrageBis("STOPPED"));
}

TEST_F(MprisIntegrationTest, EinHängenderSpielerHältDieAbfrageNichtAuf)
{
    einstellungen().WinampPfad = spielerUnter("vlc");
    ASSERT_TRUE(Winamp_Check(true));
    setzen("Playing", "A", "T", 100000000, 0);
    ASSERT_TRUE(abfrageBis("PLAYING"));

    QDBusInterface test(strWinampDienst, kPfad, kTestSchnittstelle, bus);
    // From here on the test player stops answering calls.
    test.call(QStringLiteral("Haengen"), 2500);

    // Every poll answers at once; after the reply timeout the player counts
    // as one that says nothing.
    qint64 längsteAbfrage = 0;
    QElapsedTimer gesamt;
    gesamt.start();
    bool verstummt = false;
    while (gesamt.elapsed() < 2000 && !verstummt) {
        QElapsedTimer t;
        t.start();
        Winamp_Check(false);
        // Once the reply timeout has passed, a silent player reports STOPPED.
        verstummt = WinAMP_GetStatus() == "STOPPED";
        WinAMP_GetTrackPosition();
        WinampTitelLesen(strWinampDienst);
        WinAMP_SetVolume(10);
        WinAMP_SendCommandMessage(kWinampNächster, false);
        längsteAbfrage = std::max(längsteAbfrage, t.elapsed());
        backend->Warten(50);
    }
    EXPECT_TRUE(verstummt);
    // Silence is detected well within the 2 s the loop may run.
    EXPECT_LT(gesamt.elapsed(), 1500);
    // No single round waits on the hung player for long, because calls are not blocked.
    EXPECT_LT(längsteAbfrage, 100);

    // Once it answers again, so does the poll.
    EXPECT_TRUE(warteBis([&] { return Winamp_Check(false) && WinAMP_GetStatus() == "PLAYING"; }, 5000));
}

// A plain test without the fixture: there is no private bus, and a backend is set on a connection
// that cannot connect.
TEST(MprisOhneBusTest, OhneBusLeerUndNullenUndKeinAbsturz)
{
    const Einstellungen gesichert = einstellungen();
    QTemporaryDir ordner;
    const QString spieler = ordner.filePath("audacious");
    // The file exists but cannot be started as a program.
    QFile(spieler).open(QIODevice::WriteOnly); // there, but no program
    einstellungen() = StandardEinstellungen();
    einstellungen().WinampPfad = spieler;
    std::vector<Meldung> meldungen;
    DienstSetzen<MeldungsDienst>([&](const Meldung& m) {
        meldungen.push_back(m);
        return Antwort::OK;
    });

    // The socket path does not exist, so this connection never connects.
    MprisBackend keinBus(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/kalvero-bus"),
                                                       QStringLiteral("kalvero-keinbus")));
    DienstSetzen<SpielerBackendDienst>(&keinBus);
    strWinampDienst.clear();
    EXPECT_FALSE(Winamp_Check(false));
    ErwarteKeinenSpieler();
    // Refreshing and calling over the dead connection must return without crashing.
    keinBus.Auffrischen(QStringLiteral("org.mpris.MediaPlayer2.audacious"));
    keinBus.Aufrufen(QStringLiteral("org.mpris.MediaPlayer2.audacious"), QStringLiteral("Play"));

    // The player program cannot be started: reported, and a failure.
    EXPECT_FALSE(Winamp_Check(true));
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.contains("ist beim Starten eines Programmes aufgetreten."));

    DienstSetzen<SpielerBackendDienst>(nullptr);
    DienstSetzen<MeldungsDienst>(nullptr);
    einstellungen() = gesichert;
}

// Each play counted once from the player's reports: mpv comes on the bus a moment after
// its start, a second one as another instance; audacious guesses an untagged file's artist.
TEST_F(MprisIntegrationTest, JedeWiedergabeZähltGenauEinmal)
{
    // These options turn off audio and video output and the terminal, so mpv runs without devices.
    const QString mpv = QStandardPaths::findExecutable("mpv"), ohneGerät = "--ao=null --vo=null --no-terminal";
    const struct {
        QString programm, abspielen; // the player and the play parameter set
        bool zweiteInstanz;          // another instance runs already, idle
        const char* datei;
    } fälle[] = {{mpv, ohneGerät, false, "mpv/Song.flac"},
                 {mpv, ohneGerät, true, "mpv2/Song.flac"},
                 {QStandardPaths::findExecutable("audacious"), "-H", false, "Ordner/Lied 8.wav"}};
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.datei);
        ASSERT_FALSE(f.programm.isEmpty()) << "player not installed";
        einstellungen().WinampPfad = f.programm;
        einstellungen().WinampParameterAbspielen = f.abspielen;
        const QString datei = ordner.filePath(QStringLiteral("daten/") + f.datei);
        QDir().mkpath(QFileInfo(datei).absolutePath());
        // Only the flac files carry tags; the wav file leaves audacious to guess the artist.
        const bool tags = datei.endsWith(".flac"); // in the file and the entry
        ASSERT_TRUE(testhilfe::SoxStilleMachen(datei, 60, tags ? QStringList{"ARTIST=Artist", "TITLE=Song"} : QStringList()));
        const qint32 e = idx.EintragAnhängen(datei, tags ? TagInfo("Artist", "Song") : MedienInfo());
        if (f.zweiteInstanz) {
            // An idle instance already on the bus before the real hand-over starts another one.
            QProcess::startDetached(mpv, QProcess::splitCommand(f.abspielen) << "--idle=yes");
            // Waits up to 10 s for the idle instance to register.
            ASSERT_TRUE(warteBis([&] { return Winamp_Check(false); }, 10000));
        }
        EXPECT_TRUE(AbspielenMediaPlayer(idx, {e}, false, false, false, ""));
        const QDateTime t0 = QDateTime::currentDateTime();
        // Polls at time t0 until some instance of the player reports PLAYING with this file's URL.
        ASSERT_TRUE(warteBis([&] { // polled at t0 until an instance of the player plays the file
            SpielerAbfragen(idx, 100, false, t0);
            return std::ranges::any_of(SpielerDienste(f.programm), [&](const QString& d) {
                return SpielerStatus(d) == "PLAYING" && QUrl(SpielerAdresse(d)).toLocalFile() == datei;
            });
        }, 10000));
        // Later polls at simulated times t0+31 s and t0+40 s; the entry must still count exactly
        // once, not once per poll.
        for (int s : {31, 40})
            SpielerAbfragen(idx, 100, false, t0.addSecs(s));
        EXPECT_EQ(idx.IndexDaten[size_t(e)].Datei_AngefordertAnzahl, 1);
        // Quits every instance so the next case starts with an empty bus.
        alleBeenden();
    }
}

// A hand-over counts only when the player took it; the enqueue option's
// default follows the player, one the user set stays.
TEST_F(MprisIntegrationTest, ÜbergabeGiltNurWennDerSpielerSieNimmt)
{
    const QString mpv = QStandardPaths::findExecutable("mpv");
    ASSERT_FALSE(mpv.isEmpty()) << "mpv not installed";
    enum Art { Spielen, Anhängen, AusführenMit };
    // For vlc the default "-e" becomes vlc's own enqueue options, a user-set "--playlist-enqueue"
    // stays as it is, and mpv cannot enqueue.
    const struct {
        QString programm;
        const char* anhängen; // the enqueue setting
        Art art;
        const char* befehlszeile; // what the player got before the playlist; nullptr: nothing
        const char* meldung;      // part of the message; "" for none
    } fälle[] = {
        {spielerUnter("audacious"), "-e", Anhängen, "-e", ""},
        {spielerUnter("vlc"), "-e", Anhängen, "--one-instance --playlist-enqueue", ""},
        {spielerUnter("vlc"), "--playlist-enqueue", Anhängen, "--playlist-enqueue", ""},
        {mpv, "-e", Anhängen, nullptr, "' kann keine Dateien an seine Playlist anhängen."},
        {mpv, "-e", Spielen, nullptr, "' wurde gestartet, hat sich aber sofort mit einem Fehler beendet (Rückgabewert 1)."},
        {QStandardPaths::findExecutable("false"), "-e", AusführenMit, nullptr, "sofort mit einem Fehler beendet"},
    };
    // An empty file; the players never get to play it here, so no play is counted.
    QFile(ordner.filePath("a.mp3")).open(QIODevice::WriteOnly);
    const qint32 e = idx.EintragAnhängen(ordner.filePath("a.mp3"), MedienInfo());
    for (const auto& f : fälle) {
        // Traces by case number within the table.
        SCOPED_TRACE(&f - fälle);
        meldungen.clear();
        einstellungen().WinampPfad = f.programm;
        einstellungen().WinampParameterHinzufügen = f.anhängen;
        // In play mode mpv gets an unknown option and exits with error code 1.
        einstellungen().WinampParameterAbspielen = f.art == Spielen ? "--gibtsnicht" : "";
        // The call succeeds exactly in the cases where the player took a command line.
        EXPECT_EQ(AbspielenMediaPlayer(idx, {e}, f.art == Anhängen, f.art == AusführenMit, false,
                                       f.art == AusführenMit ? f.programm : QString()),
                  f.befehlszeile != nullptr);
        // No case counts a play: a hand-over alone is not a play.
        EXPECT_EQ(idx.IndexDaten[size_t(e)].Datei_AngefordertAnzahl, 0);
        const QString zeile = QStringLiteral("Befehlszeile ") + f.befehlszeile + " /";
        if (f.befehlszeile)
            EXPECT_TRUE(warteBis([&] { return Winamp_Check(false) && protokoll().value(0).startsWith(zeile); }));
        // An empty meldung string means no message is expected.
        EXPECT_EQ(meldungen.size(), *f.meldung ? 1u : 0u);
        for (const Meldung& m : meldungen)
            EXPECT_TRUE(m.text.contains(QString::fromUtf8(f.meldung))) << m.text.toStdString();
        // Quits every player so the next case starts with none running.
        alleBeenden();
    }
}

} // namespace
