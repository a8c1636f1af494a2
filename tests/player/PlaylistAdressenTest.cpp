// The program's playlists (the export tool's, the list handed to the player)
// as mpv and VLC open them, with names players would read as addresses.

#include "SpielerTestHilfen.h"

#include "core/IndexDatei.h"
#include "player/Abspielen.h"
#include "support/NormalerBenutzer.h"
#include "support/Sox.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The files a player said it opened (captures of `muster`: paths or file URLs).
std::string Geöffnet(const QString& programm, QStringList argumente, const QString& muster, const QString& liste,
                     const QString& heim)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("HOME", heim);
    p.setProcessEnvironment(umgebung);
    argumente.last() += liste;
    p.start(programm, argumente);
    if (!p.waitForFinished(120000))
        p.kill();
    QStringList dateien;
    const QRegularExpression re(muster, QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(QString::fromUtf8(p.readAll())); it.hasNext();) {
        const QString s = it.next().captured(1);
        dateien << (s.startsWith("file:") ? QUrl::fromEncoded(s.toUtf8()).toLocalFile() : s);
    }
    dateien.removeAll(liste);
    return dateien.join('\n').toStdString();
}

class PlaylistAdressenTest : public SpielerTest {};

TEST_F(PlaylistAdressenTest, PlaylistsÖffnenInEchtenSpielernJedeDateiSelbst)
{
    // Names players would read as an address (the first six), then names that stay as they stand.
    const QStringList namen = {"Lied #1.wav", "Was?.wav", "100%.wav", "%41BC.wav", "Track #2.wav", "Ordner #3/x.wav",
                               "ABC.wav", "Über Grün.wav", "日本語の歌.wav", "a & b.wav", "x;y.wav", "Ende .wav"};
    Index idx;
    idx.strDateiTypen = {"wav=1"};
    idx.strDateiTypArten = {"010"};
    idx.intDateiTypenLeer = 0;
    idx.bolIndexGeladen = true;
    QStringList pfade;
    std::vector<qint32> einträge;
    for (const QString& name : namen) {
        pfade << ordner.filePath("musik/" + name);
        QDir().mkpath(QFileInfo(pfade.last()).absolutePath());
        ASSERT_TRUE(testhilfe::SoxMachen(pfade.last(), "wav"));
        MedienInfo m = TagInfo("Artist", "Song");
        m.Header_Dauer = 1;
        einträge.push_back(idx.EintragAnhängen(pfade.last(), m));
    }
    einstellungen().PlaylistFürWinamp = 1;

    // The export tool's m3u and pls.
    const QString kvx = ordner.filePath("liste.kvx");
    ASSERT_TRUE(DateiSpeichern(idx, kvx, false));
    QStringList listen;
    for (const QString& name : {"export.m3u", "export.pls"}) {
        listen << ordner.filePath(name);
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + "/../tools/export", {kvx, "2", listen.last()});
        ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().constData();
    }
    // The list handed to the player stays until the next hand-over.
    const QByteArray altesCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", ordner.filePath("cache").toUtf8());
    AbspielenMediaPlayer(idx, einträge, true, false, false, "");
    qputenv("XDG_CACHE_HOME", altesCache);
    ASSERT_EQ(spieler.starts.size(), 1u);
    listen << spieler.starts[0].argumente.last();

    // A path players would read as an address is written as a file URL, any other as it stands.
    for (const QString& liste : listen) {
        QFile f(liste);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray inhalt = f.readAll().replace("\r\n", "\n").replace("=", "\n");
        for (qsizetype i = 0; i < namen.size(); ++i)
            EXPECT_TRUE(inhalt.contains('\n' + (i < 6 ? QUrl::fromLocalFile(pfade[i]).toEncoded() : pfade[i].toUtf8()) + '\n'))
                << liste.toStdString() << " " << namen[i].toStdString();
    }

    // mpv names each file it opened, VLC (which refuses root) each address.
    const QString mpv = QStandardPaths::findExecutable("mpv"), vlc = QStandardPaths::findExecutable("cvlc");
    if (mpv.isEmpty() || vlc.isEmpty())
        GTEST_SKIP() << "mpv or cvlc is missing";
    testhilfe::NormalerBenutzer benutzer({ordner.path()});
    if (!benutzer.aktiv)
        GTEST_SKIP() << "no normal user to run VLC";
    const std::string erwartet = pfade.join('\n').toStdString();
    for (const QString& liste : listen) {
        EXPECT_EQ(Geöffnet(mpv, {"--no-config", "--ao=null", "--vo=null", "--term-playing-msg=KALVERO ${path}", "--playlist="},
                           "^KALVERO (.*)$", liste, ordner.path()),
                  erwartet);
        EXPECT_EQ(Geöffnet(vlc, {"--no-one-instance", "--no-media-library", "-I", "dummy", "-A", "dummy", "-V", "dummy",
                                 "--play-and-exit", "-vv", ""},
                           "`(file:///[^']*)' successfully opened", liste, ordner.path()),
                  erwartet);
    }
}

} // namespace
