/*
 * Tests how AbspielenMediaPlayer hands index entries to an external player, using the `spieler`
 * object of the SpielerTest fixture, which records each process start together with the playlist
 * text it was given. The fixture points XDG_CACHE_HOME into the test folder, so playlist files are
 * written under ordner/cache. It also records URL-open and image-display requests in vectors
 * instead of carrying them out. Each test creates empty files through datei(), calls
 * AbspielenMediaPlayer with a combination of flags, then checks the recorded starts, messages,
 * play counters and cache files. The last test drives the "run with" dialog through its click
 * handlers against the global index, which it swaps in and restores.
 */
#include "SpielerTestHilfen.h"

#include "core/Funktionen.h"
#include "player/Abspielen.h"
#include "player/frmAusfuehrenMit.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

namespace {

// Fixture shared by all tests here; SetUp must run before datei() because entries are appended to
// idx, whose type table SetUp fills.
class AbspielenTest : public SpielerTest {
protected:
    // Index under test; every datei() call appends one entry to it.
    Index idx;
    // URLs passed to the URL-opener service, that is, files handed to the default program.
    std::vector<QUrl> geöffnet;
    // Paths passed to the image-display service instead of a viewer being opened.
    std::vector<QString> bilder;
    // XDG_CACHE_HOME as it was before SetUp, written back in TearDown.
    QByteArray altesCache;

    void SetUp() override
    {
        SpielerTest::SetUp();
        // Saved before it is overridden so TearDown can restore it for later tests.
        altesCache = qgetenv("XDG_CACHE_HOME");
        // PlaylistOrdner() resolves beneath this folder, as the cache-folder checks in the first
        // and last tests confirm.
        qputenv("XDG_CACHE_HOME", ordner.filePath("cache").toUtf8());
        // Returning true reports the opening as successful to the code under test.
        DienstSetzen<Shell::UrlÖffnerDienst>([this](const QUrl& u) {
            geöffnet.push_back(u);
            return true;
        });
        DienstSetzen<BildAnzeigeDienst>([this](const QString& p) {
            bilder.push_back(p);
            return true;
        });
        // Types the tests rely on: mp3 and ogg go into the playlist, jpg goes to the image
        // display.
        idx.strDateiTypen = {"mp3=1", "ogg=0", "jpg=1", "*=1"};
        idx.strDateiTypArten = {"110", "010", "001", "000"};
        idx.intDateiTypenLeer = 0;
        // The player shows up on the bus once it was started.
        spieler.beimStart = [this] { spieler.dienste = {kDienst}; };
    }
    // Services are cleared first so that no later test calls lambdas capturing this destroyed
    // fixture.
    void TearDown() override
    {
        DienstSetzen<BildAnzeigeDienst>(nullptr);
        DienstSetzen<Shell::UrlÖffnerDienst>(nullptr);
        qputenv("XDG_CACHE_HOME", altesCache);
        SpielerTest::TearDown();
    }

    // An entry for a file that exists.
    qint32 datei(const QString& name, qint32 dauer = 180, const QString& interpret = "Artist",
                 const QString& titel = "Song")
    {
        const QString pfad = ordner.filePath(name);
        // Creates parent folders for names that contain a subfolder; the file stays empty because
        // only its existence matters.
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.close();
        MedienInfo m = TagInfo(interpret, titel);
        // The duration appears in the #EXTINF line; a duration of 0 leaves that line out, as the
        // first test checks.
        m.Header_Dauer = dauer;
        return idx.EintragAnhängen(pfad, m);
    }
    QString pfad(qint32 e) const { return idx.strIndexPfad[size_t(e)]; }
    qint32 plays(qint32 e) const { return idx.IndexDaten[size_t(e)].Datei_AngefordertAnzahl; }
    QStringList playlistZeilen(size_t start) const
    {
        // at() throws when fewer starts were recorded, so callers assert the count first.
        return QString::fromUtf8(spieler.starts.at(start).playlist).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(AbspielenTest, SpielenStartetDieErsteSofortUndHängtDieAnderenAn)
{
    // b has duration 0, so its playlist part is just its path.
    const qint32 a = datei("a.mp3"), b = datei("b.mp3", 0), c = datei("c.mp3");
    EXPECT_TRUE(AbspielenMediaPlayer(idx, {a, b, c}, false, false, false, ""));

    // Two starts: one for a alone and one for b and c together.
    ASSERT_EQ(spieler.starts.size(), 2u);
    // The first goes to the player to be played at once, then is played.
    EXPECT_EQ(spieler.starts[0].programm, spielerPfad);
    // The playlist file is the only argument, because play mode gets no enqueue parameter.
    ASSERT_EQ(spieler.starts[0].argumente.size(), 1);
    EXPECT_EQ(playlistZeilen(0), QStringList({"#EXTM3U", "#EXTINF:180,Artist - Song", pfad(a)}));
    // After the start, the player was also sent a Play command.
    EXPECT_EQ(spieler.methoden(), QStringList({"Play"}));
    // The others in one further hand-over, enqueued; duration 0 gets no #EXTINF.
    EXPECT_EQ(spieler.starts[1].argumente.first(), "-e");
    EXPECT_EQ(playlistZeilen(1), QStringList({"#EXTM3U", pfad(b), "#EXTINF:180,Artist - Song", pfad(c)}));

    // Each hand-over has its own file in the cache folder.
    const QString f0 = spieler.starts[0].argumente.last(), f1 = spieler.starts[1].argumente.last();
    // Every hand-over gets a distinct file, so the second does not overwrite the first while the
    // player may still be reading it.
    EXPECT_NE(f0, f1);
    EXPECT_EQ(QFileInfo(f0).absolutePath(), QDir(PlaylistOrdner()).absolutePath());
    EXPECT_TRUE(PlaylistOrdner().startsWith(ordner.filePath("cache")));
    EXPECT_TRUE(f0.endsWith(".m3u"));
    EXPECT_EQ(statusText(), "Dateien in Playlist bei 'audacious'");

    // A controlled player counts its plays itself.
    EXPECT_EQ(plays(a) + plays(b) + plays(c), 0);
    // Nothing was counted, so the index is not marked as changed.
    EXPECT_FALSE(idx.bolIndexGeändert);
}

TEST_F(AbspielenTest, AnhängenGibtAlleInEinerPlaylistOhneSpielbefehl)
{
    // b has an empty artist and title, so no #EXTINF line is written even though its duration is
    // 10.
    const qint32 a = datei("a.mp3"), b = datei("b.ogg", 10, "", "");
    // 1 selects the extended m3u with #EXTM3U and #EXTINF lines; the next test sets 0 for a bare
    // list of paths.
    einstellungen().PlaylistFürWinamp = 1;
    // Numbers 0, 99 and -3 are not entries appended here; the expected playlist shows they are
    // skipped without failing the call.
    EXPECT_TRUE(AbspielenMediaPlayer(idx, {0, a, 99, b, -3}, true, false, true, ""));
    ASSERT_EQ(spieler.starts.size(), 1u);
    // Enqueue puts the enqueue parameter in front of the playlist file and nothing else.
    EXPECT_EQ(spieler.starts[0].argumente, QStringList({"-e", spieler.starts[0].argumente.last()}));
    // No ID3v1 tag: only its path.
    EXPECT_EQ(playlistZeilen(0), QStringList({"#EXTM3U", "#EXTINF:180,Artist - Song", pfad(a), pfad(b)}));
    // Enqueuing sends no bus commands such as Play.
    EXPECT_TRUE(spieler.aufrufe.empty());
}

TEST_F(AbspielenTest, EinfachePlaylistUndEigeneParameter)
{
    const qint32 a = datei("a.mp3");
    // Plain playlist: each entry is written as its bare path, with no header.
    einstellungen().PlaylistFürWinamp = 0;
    // With an empty enqueue parameter, only the playlist file is passed (one argument).
    einstellungen().WinampParameterHinzufügen = "";
    AbspielenMediaPlayer(idx, {a}, true, false, false, "");
    // Parameters containing spaces are split into separate arguments that come before the playlist
    // file.
    einstellungen().WinampParameterHinzufügen = "--enqueue --quiet";
    einstellungen().WinampParameterAbspielen = "-p";
    AbspielenMediaPlayer(idx, {a}, true, false, false, "");
    // Play mode takes WinampParameterAbspielen instead of the enqueue parameter.
    AbspielenMediaPlayer(idx, {a}, false, false, false, "");
    ASSERT_EQ(spieler.starts.size(), 3u);
    EXPECT_EQ(spieler.starts[0].argumente.size(), 1);
    EXPECT_EQ(playlistZeilen(0), QStringList({pfad(a)}));
    EXPECT_EQ(spieler.starts[1].argumente.mid(0, 2), QStringList({"--enqueue", "--quiet"}));
    EXPECT_EQ(spieler.starts[2].argumente.first(), "-p");
}

TEST_F(AbspielenTest, AndererSpielerZähltJedeÜbergebeneDatei)
{
    // An empty file whose name is not one of the controlled players, so the code counts plays
    // itself.
    const QString stumm = ordner.filePath("stummer-spieler");
    QFile(stumm).open(QIODevice::WriteOnly);
    einstellungen().WinampPfad = stumm;
    const qint32 a = datei("a.mp3"), b = datei("b.mp3"), bild = datei("c.jpg");
    // One second back, because the stored time has only second resolution (dd.MM.yyyy hh:mm:ss)
    // and could otherwise fall before now.
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(AbspielenMediaPlayer(idx, {a, b, bild}, false, false, false, ""));
    EXPECT_EQ(plays(a), 1);
    EXPECT_EQ(plays(b), 1);
    // The image goes to the display service and is not counted as a play.
    EXPECT_EQ(plays(bild), 0);
    EXPECT_TRUE(idx.bolIndexGeändert);
    const QDateTime gespielt =
        QDateTime::fromString(idx.IndexDaten[size_t(a)].Datei_AngefordertGespieltAm, "dd.MM.yyyy hh:mm:ss");
    EXPECT_GE(gespielt, vorher);
    // Not a player that speaks MPRIS: no waiting, no commands.
    EXPECT_TRUE(spieler.aufrufe.empty());

    // With statistics off, a further hand-over leaves the count at 1.
    einstellungen().AbspielStatistikSpeichern = 0;
    AbspielenMediaPlayer(idx, {a}, true, false, false, "");
    EXPECT_EQ(plays(a), 1);
}

TEST_F(AbspielenTest, NichtSchreibbarePlaylistHältAnUndZähltNichts)
{
    // The name mpv makes this a controlled player, yet the failure below still stops everything.
    einstellungen().WinampPfad = ordner.filePath("mpv");
    QFile(einstellungen().WinampPfad).open(QIODevice::WriteOnly);
    const qint32 a = datei("a.mp3"), b = datei("b.mp3");
    // The cache folder cannot be made: a file stands in its way.
    QFile(ordner.filePath("hindernis")).open(QIODevice::WriteOnly);
    qputenv("XDG_CACHE_HOME", ordner.filePath("hindernis/cache").toUtf8());
    // Without a playlist file, nothing is started, nothing is counted and the index stays
    // unchanged.
    EXPECT_FALSE(AbspielenMediaPlayer(idx, {a, b}, false, false, false, ""));
    EXPECT_TRUE(spieler.starts.empty());
    EXPECT_EQ(plays(a) + plays(b), 0);
    EXPECT_FALSE(idx.bolIndexGeändert);
    // One warning message carries the error code in its last part.
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].symbol, Symbol::Ausruf);
    EXPECT_TRUE(meldungen[0].text.startsWith("Eine Datei konnte nicht angezeigt werden.\n"));
    EXPECT_TRUE(meldungen[0].text.endsWith(" (Fehler: 75)."));
}

TEST_F(AbspielenTest, FehlgeschlagenerStartIstEinFehlschlag)
{
    einstellungen().WinampPfad = ordner.filePath("stummer-spieler");
    QFile(einstellungen().WinampPfad).open(QIODevice::WriteOnly);
    const qint32 a = datei("a.mp3"), b = datei("b.mp3");
    // The recorded start reports failure to the code under test.
    spieler.startGelingt = false;
    EXPECT_FALSE(AbspielenMediaPlayer(idx, {a, b}, false, false, false, ""));
    // The start was attempted once, with both files in one playlist.
    EXPECT_EQ(spieler.starts.size(), 1u);
    EXPECT_EQ(plays(a) + plays(b), 0);
    EXPECT_EQ(statusText(), "");
    // The playlist file of a failed start is removed.
    EXPECT_FALSE(QFile::exists(spieler.starts[0].argumente.last()));

    spieler.starts.clear();
    // Enqueue mode fails the same way without counting.
    EXPECT_FALSE(AbspielenMediaPlayer(idx, {a, b}, true, false, false, ""));
    EXPECT_EQ(spieler.starts.size(), 1u);
    EXPECT_EQ(plays(a) + plays(b), 0);
}

TEST_F(AbspielenTest, FehlenderSpielerWirdGemeldet)
{
    // The configured player lies in a folder that does not exist.
    einstellungen().WinampPfad = ordner.filePath("gibtsnicht/audacious");
    const qint32 a = datei("a.mp3");
    // The call fails before any start and shows an information message.
    EXPECT_FALSE(AbspielenMediaPlayer(idx, {a}, true, false, false, ""));
    EXPECT_TRUE(spieler.starts.empty());
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.startsWith("Sie benötigen einen Audioplayer für diese Funktion.\n"));
    EXPECT_EQ(meldungen[0].symbol, Symbol::Information);
}

TEST_F(AbspielenTest, FehlendeDateienUndFremdeFormate)
{
    const qint32 a = datei("a.mp3");
    // An entry whose file was never created; it does not reach the playlist.
    const qint32 weg = idx.EintragAnhängen(ordner.filePath("weg.mp3"), MedienInfo());
    const qint32 text1 = datei("liesmich.txt"), text2 = datei("notiz.txt");
    // Answers are given in order: Ja to the first format question opens liesmich.txt with the
    // default program, Nein leaves notiz.txt alone.
    antworten = {Antwort::Ja, Antwort::Nein};
    EXPECT_TRUE(AbspielenMediaPlayer(idx, {weg, text1, text2, a}, true, false, false, ""));
    ASSERT_EQ(meldungen.size(), 2u);
    EXPECT_EQ(meldungen[0].text, "Das Dateiformat der Datei '" + pfad(text1)
                                     + "' wird z.Zt. nicht unterstützt.\n"
                                       "Möchten Sie die Datei mit dem Standard-Programm anzeigen?");
    EXPECT_EQ(meldungen[0].knöpfe, Knöpfe::JaNein);
    ASSERT_EQ(geöffnet.size(), 1u);
    EXPECT_EQ(geöffnet[0].toLocalFile(), pfad(text1));
    ASSERT_EQ(spieler.starts.size(), 1u);
    EXPECT_EQ(playlistZeilen(0).last(), pfad(a));
    // Header, #EXTINF and a's path: the missing file and both text files are left out.
    EXPECT_EQ(playlistZeilen(0).size(), 3);
}

TEST_F(AbspielenTest, AusführenMitGibtJedeDateiAlsEigenesArgument)
{
    // Quotes in the name must reach the program unchanged, because each path is its own argument
    // and passes through no shell.
    const qint32 a = datei("mit \"Anführung\" und 'Strich'.mp3"), b = datei("b.jpg");
    const QString programm = ordner.filePath("betrachter");
    // With a program given, each file, image or not, gets its own start with the path as the sole
    // argument.
    EXPECT_TRUE(AbspielenMediaPlayer(idx, {a, b}, false, true, false, programm));
    ASSERT_EQ(spieler.starts.size(), 2u);
    EXPECT_EQ(spieler.starts[0].programm, programm);
    EXPECT_EQ(spieler.starts[0].argumente, QStringList({pfad(a)}));
    EXPECT_EQ(spieler.starts[1].argumente, QStringList({pfad(b)}));
    // The image goes to the chosen program, not to the image display.
    EXPECT_TRUE(bilder.empty());

    spieler.starts.clear();
    // With no program given, each file is handed to the default program through the URL opener
    // instead.
    AbspielenMediaPlayer(idx, {a}, false, true, false, "");
    EXPECT_TRUE(spieler.starts.empty());
    ASSERT_EQ(geöffnet.size(), 1u);
    EXPECT_EQ(geöffnet[0].toLocalFile(), pfad(a));
}

TEST_F(AbspielenTest, NurDasLetzteBildWirdGezeigt)
{
    // Both images are shown in turn, each replacing the last, so only b2 reaches the display; a
    // still gets one start.
    const qint32 b1 = datei("1.jpg"), a = datei("a.mp3"), b2 = datei("2.jpg");
    AbspielenMediaPlayer(idx, {b1, a, b2}, false, false, false, "");
    EXPECT_EQ(spieler.starts.size(), 1u);
    EXPECT_EQ(bilder, std::vector<QString>({pfad(b2)}));
}

TEST_F(AbspielenTest, ZeilenumbrücheBrechenKeinePlaylistzeile)
{
    // A line break in the file name, a CR in the artist and an LF in the title.
    const qint32 a = datei("zwei\nzeilen.mp3", 60, "Art\rist", "Ti\ntel");
    AbspielenMediaPlayer(idx, {a}, true, false, false, "");
    ASSERT_EQ(spieler.starts.size(), 1u);
    const QStringList z = playlistZeilen(0);
    ASSERT_EQ(z.size(), 3);
    // Control characters are dropped from tags: "Art\rist" becomes "Artist" and "Ti\ntel" becomes
    // "Titel".
    EXPECT_EQ(z[1], "#EXTINF:60,Artist - Titel");
    // The path is written as a file URL, so its line break is encoded and the URL turns back into
    // the path.
    EXPECT_EQ(QUrl(z[2]).toLocalFile(), pfad(a));
}

TEST_F(AbspielenTest, AltePlaylistsWerdenAufgeräumt)
{
    // One cache folder of the program's own name, not a folder within it.
    EXPECT_EQ(QDir(PlaylistOrdner()).absolutePath(), QDir(ordner.filePath("cache/Kalvero")).absolutePath());
    const qint32 a = datei("a.mp3");
    // A file of an earlier run, and one older still.
    QDir().mkpath(PlaylistOrdner());
    // Earlier runs named their files after the executable's base name; these imitate them.
    const QString frühere = PlaylistOrdner() + "/" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Files dated 3 and 2 days ago, so the 2-day file is the newer previous hand-over.
    for (int tage : {3, 2}) {
        QFile f(frühere + QStringLiteral("-alt%1.m3u").arg(tage));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setFileTime(QDateTime::currentDateTime().addDays(-tage), QFileDevice::FileModificationTime);
    }
    // A file not named like the program's playlists, which cleanup must keep.
    const QString fremd = PlaylistOrdner() + "/fremd.txt";
    QFile(fremd).open(QIODevice::WriteOnly);

    // Each hand-over deletes all earlier playlist files except the newest, so the 3-day file goes
    // and the 2-day file stays.
    AbspielenMediaPlayer(idx, {a}, true, false, false, "");
    EXPECT_FALSE(QFile::exists(frühere + "-alt3.m3u"));
    EXPECT_TRUE(QFile::exists(frühere + "-alt2.m3u")) << "the last hand-over before this one";
    // Now the first hand-over's file is the newest earlier one, so the 2-day file goes.
    AbspielenMediaPlayer(idx, {a}, true, false, false, "");
    EXPECT_FALSE(QFile::exists(frühere + "-alt2.m3u"));
    const QString erste = spieler.starts[0].argumente.last(), zweite = spieler.starts[1].argumente.last();
    EXPECT_TRUE(QFile::exists(erste)) << "the player may still read the last hand-over's file";
    // The third hand-over removes the first file and keeps the second.
    AbspielenMediaPlayer(idx, {a}, true, false, false, "");
    EXPECT_FALSE(QFile::exists(erste));
    EXPECT_TRUE(QFile::exists(zweite));
    const QString dritte = spieler.starts[2].argumente.last();

    // At the end only the last hand-over's file stays; other files are not ours.
    AltePlaylistsEntfernen();
    EXPECT_FALSE(QFile::exists(zweite));
    EXPECT_TRUE(QFile::exists(dritte));
    EXPECT_TRUE(QFile::exists(fremd));
}

} // namespace

namespace {

TEST_F(AbspielenTest, AusführenMitFenster)
{
    const qint32 a = datei("a.mp3");
    // The dialog works on the global main index, so idx is swapped in for this test and put back
    // at the end.
    const Index gesichert = hauptIndex();
    hauptIndex() = idx;
    const QString programm = ordner.filePath("betrachter");
    // The program file must exist for OK to pass its existence check.
    QFile(programm).open(QIODevice::WriteOnly);

    frmAusführenMit f({a});
    // The file chooser is replaced by a hook; an empty string means the choice was cancelled.
    f.dateiWählen = [](QWidget*) { return QString(); };
    f.txtSuche->setText("vorher");
    f.cmdProgrammSuchen_Click(); // cancelled: unchanged, no message
    EXPECT_EQ(f.txtSuche->text(), "vorher");

    f.txtSuche->clear();
    // An empty field gives the first message, and a missing file gives the second; neither starts
    // anything.
    f.cmdOk_Click();
    f.txtSuche->setText(ordner.filePath("fehlt"));
    f.cmdOk_Click();
    ASSERT_EQ(meldungen.size(), 2u);
    EXPECT_EQ(meldungen[0].text, "Bitte geben Sie ein Programm an.");
    EXPECT_EQ(meldungen[1].text, "Die angegebene Datei '" + ordner.filePath("fehlt") + "' existiert nicht.");
    EXPECT_TRUE(spieler.starts.empty());

    f.dateiWählen = [&](QWidget*) { return programm; };
    // The chooser now returns the program, which fills the text field.
    f.cmdProgrammSuchen_Click();
    // OK stores the program as AusführenPfad, starts it with a's path and accepts the dialog.
    f.cmdOk_Click();
    EXPECT_EQ(einstellungen().AusführenPfad, programm);
    ASSERT_EQ(spieler.starts.size(), 1u);
    EXPECT_EQ(spieler.starts[0].programm, programm);
    EXPECT_EQ(spieler.starts[0].argumente, QStringList({pfad(a)}));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    hauptIndex() = gesichert;
}

} // namespace
