/*
 * Tests the play statistics. `WinampDateiErkennen` matches the playing title to an index entry and
 * counts one play once the same title has been shown for more than 30 s. `SpielerAbfragen` polls
 * the test player and feeds it. Globals such as `strWinampTitel`, `datWinampTitelSeit`,
 * `bolWinampTitelBearbeitet` and `bolWinampDateiErkannt` carry state from call to call. That is
 * why tests call `vergessen` or reset those globals when they need a fresh play. The cases cover
 * matching by the file's address, by tags and by file name, and counting across stops and a
 * program restart.
 */
#include "SpielerTestHilfen.h"

#include "platform/Registry.h"
#include "player/Spielerabfrage.h"
#include "player/Statistik.h"

#include <QUrl>
#include <functional>

namespace {

class StatistikTest : public SpielerTest {
protected:
    // A local index, so these tests leave the global main index alone.
    Index idx;
    // A fixed clock, so the stored play times can be compared exactly.
    const QDateTime t0 = QDateTime(QDate(2024, 5, 17), QTime(20, 15, 0));

    qint32 neu(const QString& pfad, const MedienInfo& m = MedienInfo()) { return idx.EintragAnhängen(pfad, m); }
    qint32 plays(qint32 e) const { return idx.IndexDaten[size_t(e)].Datei_AngefordertAnzahl; }
    // Ends the current playback so the next title counts as a new play.
    void vergessen() { WinampWiedergabeBeenden(); } // as at the program's start
    // Polls once at each offset from t0, in seconds.
    void abfragenUm(std::initializer_list<int> ss) { for (int s : ss) SpielerAbfragen(idx, 100, false, t0.addSecs(s)); }

    // The title shows at t0 and is looked at again `sekunden` later.
    void spielen(const QString& titel, int sekunden = 31)
    {
        // Both calls must return true; with the default of 31 s, the second call is past the
        // 30-second threshold.
        ASSERT_TRUE(WinampDateiErkennen(idx, titel, t0));
        ASSERT_TRUE(WinampDateiErkennen(idx, titel, t0.addSecs(sekunden)));
    }
};

TEST_F(StatistikTest, ZähltErstNachMehrAlsDreißigSekundenUndNurEinmal)
{
    const qint32 e = neu("/musik/a.mp3", TagInfo("Artist", "Song"));
    WinampDateiErkennen(idx, "Artist - Song", t0);
    // Exactly 30 s is not enough.
    WinampDateiErkennen(idx, "Artist - Song", t0.addSecs(30));
    EXPECT_EQ(plays(e), 0);
    EXPECT_FALSE(bolWinampTitelBearbeitet);
    EXPECT_FALSE(idx.bolIndexGeändert);

    // At 31 s the play is counted, its time is stored and the index is marked as changed.
    WinampDateiErkennen(idx, "Artist - Song", t0.addSecs(31));
    EXPECT_EQ(plays(e), 1);
    EXPECT_EQ(idx.IndexDaten[size_t(e)].Datei_AngefordertGespieltAm, "17.05.2024 20:15:31");
    EXPECT_TRUE(idx.bolIndexGeändert);
    EXPECT_TRUE(bolWinampDateiErkannt);
    EXPECT_EQ(statusText(), "Die derzeit abgespielte Datei wurde 1 Mal erkannt");

    // Still showing (also while paused): counted once.
    WinampDateiErkennen(idx, "Artist - Song", t0.addSecs(300));
    EXPECT_EQ(plays(e), 1);

    // Another title in between: the same song counts again.
    WinampDateiErkennen(idx, "Anderer - Titel", t0.addSecs(301));
    // The new title clears the recognised mark.
    EXPECT_FALSE(bolWinampDateiErkannt);
    WinampDateiErkennen(idx, "Artist - Song", t0.addSecs(302));
    WinampDateiErkennen(idx, "Artist - Song", t0.addSecs(340));
    // Counted again because the gap (302 → 340) is more than 30 s.
    EXPECT_EQ(plays(e), 2);
}

TEST_F(StatistikTest, TagsPassenAlsTeiltextOhneRücksichtAufGroßschreibung)
{
    const qint32 v1 = neu("/m/1.mp3", TagInfo("The ARTIST A", "Song S (Remix)"));
    const qint32 v2 = neu("/m/2.mp3", TagInfo("", "", "artist a", "song s"));
    const qint32 zwilling = neu("/m/3.mp3", TagInfo("Artist A", "Song S"));
    const qint32 anders = neu("/m/4.mp3", TagInfo("Artist B", "Song S"));
    // Stale fields of a file whose tags are gone are not looked at.
    MedienInfo ohne = TagInfo("Artist A", "Song S");
    ohne.Mp3_ID3v1_Vorhanden = 2;
    const qint32 ohneTag = neu("/m/5.mp3", ohne);
    // The title is split at " - " into an artist part and a song part.
    spielen("Artist A - Song S");
    // A title that merely holds the song's is another song; one play counts once.
    EXPECT_EQ(plays(v1), 0);
    // Only v2 is counted, even though zwilling's tags are identical to the title's parts.
    EXPECT_EQ(plays(v2), 1);
    EXPECT_EQ(plays(zwilling), 0);
    EXPECT_EQ(plays(anders), 0);
    EXPECT_EQ(plays(ohneTag), 0);
    EXPECT_EQ(statusText(), "Die derzeit abgespielte Datei wurde 1 Mal erkannt");
}

TEST_F(StatistikTest, DateinamenNurWennDieTagsNichtsFinden)
{
    const qint32 tag = neu("/m/x.mp3", TagInfo("Artist", "Song"));
    const qint32 name = neu("/m/Artist - Song.mp3");
    spielen("Artist - Song");
    // A tag match wins over an entry whose file name holds the whole title.
    EXPECT_EQ(plays(tag), 1);
    EXPECT_EQ(plays(name), 0);

    Index zweiter;
    // Continues with an empty index; the earlier one is kept in zweiter.
    std::swap(idx, zweiter);
    const qint32 n1 = neu("/m/Artist - Song.mp3");
    const qint32 n2 = neu("/m/other/artist - song (live).MP3");
    const qint32 n3 = neu("/m/song.artist.mp3"); // both parts, but not the first
    const qint32 n4 = neu("/m/Song.mp3");
    // This song part appears whole in none of the names, so nothing counts.
    spielen("Artist - Song 2");
    spielen("Artist - Song");
    // Only n1, the first entry whose name holds the whole title, is counted.
    EXPECT_EQ(plays(n1), 1);
    EXPECT_EQ(plays(n2), 0);
    EXPECT_EQ(plays(n3), 0);
    EXPECT_EQ(plays(n4), 0);
}

TEST_F(StatistikTest, ImDateinamenZähltDerGanzeTitelVorDemErstenMitBeidenTeilen)
{
    const qint32 beide1 = neu("/m/Song by Artist.mp3");
    const qint32 beide2 = neu("/m/Artist, Song.mp3");
    const qint32 ganz = neu("/m/01 Artist - Song.mp3");
    spielen("Artist - Song");
    EXPECT_EQ(plays(beide1), 0);
    EXPECT_EQ(plays(beide2), 0);
    // The entry holding the whole title wins over the earlier ones that only hold both parts.
    EXPECT_EQ(plays(ganz), 1);
    EXPECT_EQ(statusText(), "Die derzeit abgespielte Datei wurde 1 Mal erkannt");
    spielen("Artist - Lied");
    // "Artist - Lied" matches nothing; with "Song - Artist", no name holds the whole title, so the
    // first entry holding both parts, beide1, counts.
    spielen("Song - Artist");
    EXPECT_EQ(plays(beide1), 1);
    EXPECT_EQ(plays(beide2), 0);
}

TEST_F(StatistikTest, TitelOhneTeileFindetNurDenGanzenTitelImDateinamen)
{
    const qint32 tag = neu("/m/a.mp3", TagInfo("Radio", "Jingle"));
    const qint32 name = neu("/m/Radio Jingle.mp3");
    spielen("Radio Jingle");
    // A title without " - " has no parts, so tags are not tried.
    EXPECT_EQ(plays(tag), 0);
    EXPECT_EQ(plays(name), 1);

    spielen("Unbekannt");
    EXPECT_FALSE(bolWinampDateiErkannt);
    // The title was handled but not recognised.
    EXPECT_TRUE(bolWinampTitelBearbeitet);
    EXPECT_EQ(statusText(), "Die derzeit abgespielte Datei wurde nicht erkannt");
}

TEST_F(StatistikTest, LeererTitelUndLeererTeilZählenNichts)
{
    const qint32 a = neu("/m/a.mp3", TagInfo("X", "Lied eins"));
    const qint32 b = neu("/m/b.mp3", TagInfo("Y", "Lied zwei"));
    spielen("");
    spielen("   ");
    spielen("X - ");
    spielen(" - Lied");
    EXPECT_EQ(plays(a), 0);
    EXPECT_EQ(plays(b), 0);
    // An empty or blank title, or one with an empty part, counts nothing and leaves the index
    // unchanged.
    EXPECT_FALSE(idx.bolIndexGeändert);
    EXPECT_EQ(statusText(), "Die derzeit abgespielte Datei wurde nicht erkannt");
}

TEST_F(StatistikTest, AbgeschaltetZähltNichtsUndIstNichtErkannt)
{
    const qint32 e = neu("/m/a.mp3", TagInfo("Artist", "Song"));
    spielen("Artist - Song");
    ASSERT_TRUE(bolWinampDateiErkannt);
    einstellungen().AbspielStatistikSpeichern = 0;
    // With statistics off, the call still returns true but the file is not marked as recognised.
    EXPECT_TRUE(WinampDateiErkennen(idx, "Artist - Song", t0.addSecs(100)));
    EXPECT_FALSE(bolWinampDateiErkannt);
    spielen("Artist - Song");
    EXPECT_EQ(plays(e), 1);
}

// Restarted while the player plays on, the program does not count that playback
// again (the settings keep what it counted last and when); one begun since it does.
TEST_F(StatistikTest, NachEinemNeustartZähltDieselbeWiedergabeNichtNochEinmal)
{
    // Settings go to a file in the temporary folder; Zurück resets the file when the scope ends,
    // even on an early ASSERT return.
    Registry::DateiSetzen(ordner.filePath("Kalvero.conf"));
    struct Zurück {
        ~Zurück() { Registry::DateiSetzen(QString()); }
    } zurück;
    einstellungen().Start = 1; // the player stays the one set
    const qint32 e = neu("/m/a.mp3", TagInfo("Artist", "Song"));
    // The position is given in seconds and sent in milliseconds, with a length of 300 s; the
    // lambda returns the panel title from that poll.
    const auto abfragen = [&](qint64 sekunden, qint64 position) {
        spieler.Spielt(kDienst, "Playing", position * 1000, 300000, "Artist", "Song");
        return SpielerAbfragen(idx, 100, false, t0.addSecs(sekunden)).titel;
    };
    // The player's position at t0 + 200 (after the restart), and the playbacks counted.
    const struct {
        const char* fall;
        qint64 positionNachDemStart;
        int plays;
    } fälle[] = {{"played on", 200, 1}, {"begun again after the count", 100, 2}, {"begun again after the restart", 5, 2}};
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.fall);
        // Each case starts as a new play, so the count at 31 s happens every time.
        vergessen();
        const qint32 vorher = plays(e);
        abfragen(0, 0);
        abfragen(31, 31);
        ASSERT_EQ(plays(e), vorher + 1);
        EXPECT_EQ(einstellungen().AbspielStatistikTitel, "Artist - Song");
        EXPECT_EQ(einstellungen().AbspielStatistikGezählt, "17.05.2024 20:15:31");

        // The restart: the settings written at the end, read at the start; the player's state new.
        EinstellungenSpeichern();
        einstellungen() = StandardEinstellungen();
        strWinampTitel.clear();
        datWinampTitelSeit = QDateTime();
        bolWinampTitelBearbeitet = false;
        bolWinampDateiErkannt = false;
        EinstellungenLesen();

        const QString titel = abfragen(200, f.positionNachDemStart);
        // Only the play that ran on through the restart is shown as recognised at once.
        EXPECT_EQ(titel.endsWith("[Erkannt]"), f.plays == 1) << titel.toStdString();
        abfragen(240, f.positionNachDemStart + 40);
        EXPECT_EQ(plays(e), vorher + f.plays);
    }
}

// Played again after a stop, a quit or going silent: a new play, counted after its own 30 s.
TEST_F(StatistikTest, NachStoppOderEndeZähltDerselbeTitelNeu)
{
    const qint32 e = neu("/m/a.mp3", TagInfo("Artist", "Song"));
    const auto spielt = [&](const QString& status) { spieler.Spielt(kDienst, status, 1000, 300000, "Artist", "Song"); };
    const std::tuple<const char*, std::function<void()>, int> fälle[] = {{"stopped", [&] { spielt("Stopped"); }, 2},
        {"quit", [&] { spieler.dienste.clear(); }, 2}, {"gone silent", [&] { spieler.werte.clear(); }, 2},
        {"paused", [&] { spielt("Paused"); }, 1}};
    for (const auto& [fall, dazwischen, gezählt] : fälle) {
        SCOPED_TRACE(fall);
        vergessen();
        // Each case starts from zero plays.
        idx.IndexDaten[size_t(e)].Datei_AngefordertAnzahl = 0;
        spielt("Playing");
        abfragenUm({0, 31});
        dazwischen();
        // The poll at 50 s sees the interruption.
        abfragenUm({50});
        spielt("Playing");
        // At 60 s it plays again; 90 s is only 30 s later.
        abfragenUm({60, 90});
        EXPECT_EQ(plays(e), 1) << "not before its own 30 seconds";
        abfragenUm({91});
        // At 91 s (31 s after 60), stop, quit and silence count a second play; a pause keeps the
        // same play, so the count stays at 1.
        EXPECT_EQ(plays(e), gezählt);
    }
}

// The file's address names the one entry (the last), before the title and the file name.
TEST_F(StatistikTest, DieAdresseNenntDenEinenEintrag)
{
    // Each row: artist, title, then the entries in the order they are appended. All three names in
    // the first row hold "Lied 8"; the second row has identical tags; in the third row, the artist
    // comes with no tags in the index.
    const std::tuple<const char*, const char*, std::vector<std::pair<const char*, MedienInfo>>> fälle[] = {
        {"", "Lied 8", {{"/m/Lied 80.mp3", {}}, {"/m/Lied 88.mp3", {}}, {"/m/Lied 8.mp3", {}}}},
        {"Artist", "Song", {{"/m/x.mp3", TagInfo("Artist", "Song")}, {"/m/y.mp3", TagInfo("Artist", "Song")}}},
        {"Musik", "Lied 8", {{"/m/Lied 8.mp3", {}}, {"/m/Lied 8 (Demo).mp3", {}}}}, // audacious's guessed artist
    };
    for (const auto& [künstler, titel, einträge] : fälle) {
        SCOPED_TRACE(titel);
        idx = Index();
        vergessen();
        for (const auto& [pfad, m] : einträge)
            neu(pfad, m);
        // The address is the file URL of the last entry.
        spieler.Spielt(kDienst, "Playing", 1000, 300000, künstler, titel, QUrl::fromLocalFile(einträge.back().first).toString());
        abfragenUm({0, 31});
        // Entries are numbered from 1 in appending order; only the last one has a play.
        for (size_t i = 0; i < einträge.size(); ++i)
            EXPECT_EQ(plays(qint32(i + 1)), i + 1 == einträge.size()) << einträge[i].first;
    }
}

} // namespace
