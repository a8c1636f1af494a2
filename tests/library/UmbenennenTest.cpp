/*
 * Tests for renaming library entries through the rename functions, each on a fresh temporary tree
 * (Baum) and index. The fixture holds scripted helpers for messages, conflict questions, the
 * new-path window, progress and the status line. Each test adds entries through Eintrag, renames
 * one through Einzeln (DateiNachKriterienUmbenennen) or several through DateienUmbenennen, and
 * then checks the index path, the file contents on disk, the messages shown and the status text.
 * TearDown passes the index to IndexStimmig after every test, so each test also ends with that
 * check on the index its renames left.
 */
#include "BibliothekTesthilfe.h"

#include "core/Funktionen.h"
#include "core/IndexDatei.h"
#include "library/Umbenennen.h"
#include "library/Verschieben.h"
#include "support/FuseAbbild.h"

#include <sys/stat.h>

#include <iostream>
#include <optional>

using namespace testhilfe;

namespace {

// Joins the text of every shown message with " | ", so a failing assertion prints all messages on
// one line; no messages give an empty string.
QString Texte(const std::vector<Meldung>& meldungen)
{
    QStringList t;
    for (const Meldung& m : meldungen)
        t << m.text;
    return t.join(" | ");
}

// Scripted answers of the new-path window: a path, or std::nullopt to decline.
struct Namensfragen {
    // Consumed front first, one answer per question shown.
    std::deque<std::optional<QString>> antworten;
    // The old path handed to each question, in order; it is recorded before any answer is taken,
    // so declined and unanswered questions appear here too.
    QStringList gezeigt;
    // The lambda captures this, so it reads and changes this struct's queue and list; its third
    // argument is ignored.
    DienstErsetzen<DateinameAbfrageDienst> dienst{[this](const QString& alt, QString& neu, bool) {
        gezeigt.append(alt);
        // Once the queue is empty every further question is declined, so a test queues only the
        // answers it expects to give.
        if (antworten.empty())
            return false;
        const auto a = antworten.front();
        antworten.pop_front();
        // A nullopt answer is still popped, and leaves neu untouched before declining.
        if (!a)
            return false;
        neu = *a;
        return true;
    }};
};

// Every test gets fresh members: a temporary tree, an empty index and unscripted helpers, which
// the test fills with answers before the run that consumes them.
class UmbenennenTest : public ::testing::Test {
protected:
    Baum baum;
    Index index;
    Listenattrappe liste;
    Meldungsskript meldungen;
    Fortschrittsattrappe fortschritt;
    Statuszeile status;
    Konfliktskript konflikte;
    Namensfragen namen;

    // Runs before each test body, so settings and index types are in place before the first
    // Eintrag.
    void SetUp() override
    {
        EinstellungenFürHinzufügen();
        TypenSetzen(index);
    }
    void TearDown() override { IndexStimmig(index); }

    // Every record has ID3v1 present, year 1974, added date 05.03.2001 and request count 7; tests
    // check the 7 afterwards to prove the record survived the rename instead of being rebuilt.
    // Returns the entry number from EintragAnhängen.
    qint32 Eintrag(const QString& pfad, const QString& interpret = "Abba", const QString& titel = "Waterloo")
    {
        MedienInfo m = LeereMedienInfo();
        m.Mp3_ID3v1_Vorhanden = 1;
        m.Mp3_ID3v1_Interpret = interpret;
        m.Mp3_ID3v1_Titel = titel;
        m.Mp3_ID3v1_Jahr = "1974";
        m.Datei_HinzugefügtAm = "05.03.2001";
        m.Datei_AngefordertAnzahl = 7;
        return index.EintragAnhängen(pfad, m, 1);
    }
    // A new UmbenennenLauf per call, so nothing from an earlier rename in the same test carries
    // over into this one; returns the function's success flag.
    bool Einzeln(qint32 e, const UmbenennenEingaben& ein)
    {
        UmbenennenLauf lauf;
        return DateiNachKriterienUmbenennen(index, e, ein, lauf);
    }
    // Entry numbers are qint32, the path vector is indexed by size_t.
    QString Pfad(qint32 e) const { return index.strIndexPfad[size_t(e)]; }
    // Only the method code is set; every other input keeps its default, which some tests rely on,
    // such as no write protection.
    static UmbenennenEingaben Funktion(int code)
    {
        UmbenennenEingaben e;
        e.intFunktion = code;
        return e;
    }
};

// The 07777 mask keeps the permission bits with setuid, setgid and sticky; a failing stat gives 0,
// so a missing file compares as having no rights.
mode_t Rechte(const QString& pfad)
{
    struct stat st;
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

// Field filling on one entry: the name, a literal copy of field text, typed folders, and renaming
// onto the path the file already has.
TEST_F(UmbenennenTest, FelderFuellenNameInEinemDurchgangUndIndexFolgt)
{
    const qint32 e = Eintrag(baum.Datei("a/x.mp3", "inhalt"));
    UmbenennenEingaben ein = Funktion(UmbenennenFelder);
    ein.strFormat = "%Interpret% - %Titel%";
    // "%Interpret% - %Titel%" with Abba and Waterloo gives "Abba - Waterloo"; the folder a and the
    // extension .mp3 are kept.
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("a/Abba - Waterloo.mp3"));
    EXPECT_EQ(Lesen(Pfad(e)), "inhalt");
    EXPECT_FALSE(QFile::exists(baum.Pfad("a/x.mp3")));
    // The path changes while the record with its request count of 7 stays.
    EXPECT_EQ(index.IndexDaten[size_t(e)].Datei_AngefordertAnzahl, 7) << "the record stays";
    EXPECT_TRUE(index.bolIndexGeändert);

    // A field text holding a placeholder is copied, never filled again;
    // unknown names stay literal; dates come as the list shows them.
    index.IndexDaten[size_t(e)].Mp3_ID3v1_Interpret = "%Titel%";
    // Traced: %Interpret% yields the text "%Titel%", copied as is; %Unbekannt% stays literal;
    // %Hinzufüge-Datum% yields 05.03.2001; the lone % stays.
    ein.strFormat = "%Interpret% %Unbekannt% %Hinzufüge-Datum% %";
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("a/%Titel% %Unbekannt% 05.03.2001 %.mp3"));
    EXPECT_TRUE(QFile::exists(Pfad(e)));

    // "\" typed in the format makes folders; the emptied folder is offered.
    ein.strFormat = baum.Pfad("neu") + "\\%Jahr%\\%Titel%";
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("neu/1974/Waterloo.mp3"));
    EXPECT_TRUE(QFile::exists(Pfad(e)));
    EXPECT_TRUE(meldungen.Enthält("' ist (nun) leer."));
    // Folder a lost its only file with the move above; its absence shows the offer to remove it
    // was taken.
    EXPECT_FALSE(QDir(baum.Pfad("a")).exists()) << "the question was answered yes";

    // Renaming onto its own path touches nothing and asks nothing.
    meldungen.gezeigt.clear();
    // "%Titel%" in the same folder yields neu/1974/Waterloo.mp3 again, the path the file already
    // has.
    ein.strFormat = "%Titel%";
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("neu/1974/Waterloo.mp3"));
    // The list was cleared above, so any message from this rename would show here.
    EXPECT_TRUE(meldungen.gezeigt.empty());
}

TEST_F(UmbenennenTest, FeldtexteFuehrenNieAusDemOrdner)
{
    // Artist "AC/DC" holds a slash and title ".." is a path part of its own; both test how field
    // text is cleaned.
    const qint32 e = Eintrag(baum.Datei("m/x.mp3"), "AC/DC", "..");
    UmbenennenEingaben ein = Funktion(UmbenennenFelder);
    ein.strFormat = "%Interpret% - Live";
    ASSERT_TRUE(Einzeln(e, ein));
    // The slash inside the field value becomes a dash, not a folder.
    EXPECT_EQ(Pfad(e), baum.Pfad("m/AC-DC - Live.mp3"));

    // A field that reads ".." or "." is no path part.
    ein.strFormat = "%Titel%/%Interpret%";
    // Title ".." is dropped as a path part, so "AC-DC" lands straight in m instead of one level
    // up.
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("m/AC-DC.mp3"));
    index.IndexDaten[size_t(e)].Mp3_ID3v1_Titel = ".";
    // Two "." titles joined make "..", which is dropped too; "x%Interpret%" gives xAC-DC.
    ein.strFormat = "%Titel%%Titel%/x%Interpret%";
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("m/xAC-DC.mp3"));

    // A "\" in a field makes no folder; the name is cleaned by the move.
    index.IndexDaten[size_t(e)].Mp3_ID3v1_Titel = "a\\b?";
    ein.strFormat = "%Titel%";
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("m/a-b.mp3"));
    EXPECT_TRUE(QFile::exists(Pfad(e)));
    // The tree root still holds only m, so no field value made a folder anywhere.
    EXPECT_EQ(QDir(baum.Pfad()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"m"});
}

// Every character of a field's text and of the pattern reaches the name,
// the private-use ones included; a field's separators become dashes.
TEST_F(UmbenennenTest, FeldtexteUndMusterBehaltenJedesZeichen)
{
    // Three characters from the private-use range, built by code point.
    const QString a(QChar(0xE000)), b(QChar(0xE001)), c(QChar(0xF8FF));
    // Each case: the title field, the format, and the expected name relative to the case's folder.
    const struct {
        QString titel, format, name;
    } fälle[] = {
        {a + "Lied" + b, "%Titel%", a + "Lied" + b},
        {"Lied", a + "%Titel%" + b, a + "Lied" + b},
        {b, "x" + b + "%Titel%" + a + c, "x" + b + b + a + c},
        {a + "." + b, "%Titel%/y", a + "." + b + "/y"},
        {"..", a + "%Titel%/%Interpret%", a + "/Abba"}, // a folder loses trailing dots
        {"/" + a + "/", "%Titel%", "-" + a + "-"},
        {"..", "%Titel%/" + b + "%Interpret%", b + "Abba"},
    };
    UmbenennenEingaben ein = Funktion(UmbenennenFelder);
    for (const auto& f : fälle) {
        // The case's position in the table names its folder, z0, z1 and so on, so cases never
        // meet.
        const QString ordner = QString("z%1").arg(&f - fälle);
        SCOPED_TRACE(ordner.toStdString());
        // The content "z" is read back after the rename, to show the file was moved and not
        // recreated.
        const qint32 e = Eintrag(baum.Datei(ordner + "/x.mp3", "z"), "Abba", f.titel);
        ein.strFormat = f.format;
        ASSERT_TRUE(Einzeln(e, ein));
        EXPECT_EQ(Pfad(e), baum.Pfad(ordner + "/" + f.name + ".mp3"));
        EXPECT_EQ(Lesen(Pfad(e)), "z");
    }
}

// A name built from fields never runs two values or numbers together: a
// track gives its number, several values keep a joint, a slash inside a
// value becomes a dash, a control character a blank, and what cleaning takes
// leaves no doubled blank.
TEST_F(UmbenennenTest, FeldwerteBleibenImNamenGetrennt)
{
    // Each case: the ID3v2 track text, the artist text, the format and the expected name.
    const struct {
        const char* track; // ID3v2
        const char* interpret;
        const char* format;
        const char* name;
    } fälle[] = {
        {"1/12", "Abba", "%Track-ID3v2% %Interpret-ID3v2%", "1 Abba"},
        {"01/12", "Abba", "%Track-ID3v2% %Interpret-ID3v2%", "01 Abba"},
        {"7", "Abba", "%Track-ID3v2% %Interpret-ID3v2%", "07 Abba"},
        {"1", "Anna / Bert", "%Interpret-ID3v2% - %Titel-ID3v2%", "Anna, Bert - Waterloo"},
        {"1", "AC/DC", "%Interpret-ID3v2%", "AC-DC"},
        {"1", "AC\\DC", "%Interpret-ID3v2%", "AC-DC"},
        {"1", "Anna / AC/DC", "%Interpret-ID3v2%", "Anna, AC-DC"},
        {"1", "Wer ? Ich", "%Interpret-ID3v2%", "Wer Ich"},
        {"1", "Wer? Ich", "%Interpret-ID3v2%", "Wer Ich"},
        {"1", "a * b | c", "%Interpret-ID3v2%", "a b c"},
        {"1", "Zwei  Blanks", "%Interpret-ID3v2%", "Zwei  Blanks"}, // the user's own stay
        {"1", "Anna / Bert", "%Interpret-ID3v2%/%Titel-ID3v2%", "Anna, Bert/Waterloo"},
        {"3/10", "AC/DC", "%Interpret-ID3v2%/%Track-ID3v2%", "AC-DC/3"},
        // Control characters become blanks; a character taken out leaves no
        // doubled blank beside the pattern's, nor one at a part's end.
        {"1", "Song ?", "%Interpret-ID3v2% - %Titel-ID3v2%", "Song - Waterloo"},
        {"1", "Song ?", "%Interpret-ID3v2%", "Song"},
        {"1", "Wer ?", "%Interpret-ID3v2% - Best/%Titel-ID3v2%", "Wer - Best/Waterloo"},
        {"1", "Erste\tZweite\bDritte", "%Interpret-ID3v2%", "Erste Zweite Dritte"},
        {"1", "Zeile 1\r\nZeile 2 \n", "%Interpret-ID3v2% - %Titel-ID3v2%", "Zeile 1 Zeile 2 - Waterloo"},
        {"1", "\tTab \t Ende", "%Titel-ID3v2% %Interpret-ID3v2%", "Waterloo Tab Ende"},
    };
    UmbenennenEingaben ein = Funktion(UmbenennenFelder);
    for (const auto& f : fälle) {
        const QString ordner = QString("w%1").arg(&f - fälle);
        SCOPED_TRACE(ordner.toStdString() + " " + f.interpret);
        // A fresh record with only ID3v2 fields, because Eintrag fills ID3v1; traced, track "7"
        // gives "07", "1/12" gives "1", "01/12" keeps "01", and " / " between values gives ", ".
        MedienInfo m = LeereMedienInfo();
        m.Mp3_ID3v2_Vorhanden = 1;
        m.Mp3_ID3v2_Titelnummer = f.track;
        m.Mp3_ID3v2_Interpret = QString::fromUtf8(f.interpret);
        m.Mp3_ID3v2_Titel = "Waterloo";
        // The record is appended directly, with the third argument used by Eintrag.
        const qint32 e = index.EintragAnhängen(baum.Datei(ordner + "/x.mp3", "z"), m, 1);
        ein.strFormat = f.format;
        // On failure every message shown is printed, which usually names the reason the rename
        // refused.
        ASSERT_TRUE(Einzeln(e, ein)) << Texte(meldungen.gezeigt).toStdString();
        EXPECT_EQ(Pfad(e), baum.Pfad(ordner + "/" + QString::fromUtf8(f.name) + ".mp3"));
        EXPECT_EQ(Lesen(Pfad(e)), "z");
    }
}

// Folders made from fields lose what FAT, exFAT and NTFS refuse or Windows
// cannot open, as file names do: on the temp folder and on exFAT through FUSE
// (fusefat hangs when folders are removed).
TEST_F(UmbenennenTest, FeldordnerWerdenWieDateinamenBereinigt)
{
    // Each pair is a field text and the folder it should become; "?" cleans to nothing, so that
    // folder level vanishes.
    const std::pair<const char*, const char*> fälle[] = {
        {"AC:DC", "ACDC"}, {"Wer?", "Wer"},     {"a*b", "ab"},       {"\"Zitat\"", "Zitat"},
        {"<a>", "a"},      {"a|b", "ab"},       {"a\\b", "a-b"},    {"R.E.M.", "R.E.M"},
        {"Vol. 2 ", "Vol. 2"}, {"Ende. . ", "Ende"}, {"?", ""},
    };
    // The exFAT image is only tested when ready; otherwise its reason is printed and it is
    // dropped, leaving the temporary folder as the only root.
    std::optional<FuseAbbild> fat(FuseAbbild::Art::ExFat);
    if (!fat->Bereit()) {
        std::cout << "[ SKIPPED  ] exFAT: " << fat->Grund().toStdString() << std::endl;
        fat.reset();
    }
    UmbenennenEingaben ein = Funktion(UmbenennenFelder);
    // Artist and album get the same field text below, so the cleaned folder appears twice, as teil
    // + teil.
    ein.strFormat = "%Interpret%/%Album%/%Titel%";
    // The empty root gives Baum's own folder; the exFAT mount path is added only when it is ready.
    QStringList wurzeln{QString()};
    if (fat)
        wurzeln << fat->Pfad();
    for (const QString& wurzel : wurzeln) {
        Baum b(wurzel);
        for (size_t i = 0; i < std::size(fälle); ++i) {
            const auto& [feld, ordner] = fälle[i];
            SCOPED_TRACE(std::string(feld) + (wurzel.isEmpty() ? "" : " (exFAT)"));
            // A distinct title per case, "Lied 0", "Lied 1" and so on, so cases sharing a root
            // never aim at the same file.
            const QString titel = QString("Lied %1").arg(i);
            const qint32 e = Eintrag(b.Datei(QString("x%1.mp3").arg(i), "z"), feld, titel);
            index.IndexDaten[size_t(e)].Mp3_ID3v1_Album = feld;
            // Cleared per case, so the failure output shows only this case's messages.
            meldungen.gezeigt.clear();
            ASSERT_TRUE(Einzeln(e, ein)) << Texte(meldungen.gezeigt).toStdString();
            // An empty cleaned folder leaves no level at all: for "?" the file lands as "Lied
            // 10.mp3" directly in the root.
            const QString teil = QString(ordner).isEmpty() ? QString() : QString(ordner) + "/";
            EXPECT_EQ(Pfad(e), b.Pfad(teil + teil + titel + ".mp3"));
            EXPECT_EQ(Lesen(Pfad(e)), "z");
        }
    }

    // A folder that cannot be made is named in the message.
    const qint32 e = Eintrag(baum.Datei("m/x.mp3", "z"), "Abba", "Lied");
    // A plain file named m/Abba sits where the folder m/Abba must be made, so making it fails.
    baum.Datei("m/Abba", "keine Ordner");
    ein.strFormat = "%Interpret%/%Titel%";
    // The rename fails as a whole: the message names the folder and the file stays at m/x.mp3 with
    // its content.
    EXPECT_FALSE(Einzeln(e, ein));
    EXPECT_TRUE(meldungen.Enthält("Der Ordner '" + baum.Pfad("m/Abba") + "' kann nicht angelegt werden: "))
        << Texte(meldungen.gezeigt).toStdString();
    EXPECT_EQ(Pfad(e), baum.Pfad("m/x.mp3"));
    EXPECT_EQ(Lesen(Pfad(e)), "z");
}

// A file whose fields are all empty keeps its name (maybe the only place
// its title stands); the others are renamed, and the status says both.
TEST_F(UmbenennenTest, OhneFeldtextBleibtDerName)
{
    // Entry a has artist and title empty; c below has an empty artist and a title of one blank,
    // which counts as empty too.
    const qint32 a = Eintrag(baum.Datei("Titel eins.mp3", "eins"), "", "");
    const qint32 b = Eintrag(baum.Datei("2.mp3", "zwei"));
    const qint32 c = Eintrag(baum.Datei("Titel drei.mp3", "drei"), "", " ");
    UmbenennenEingaben ein = Funktion(UmbenennenFelder);
    ein.strFormat = "%Interpret% - %Titel%";
    // The return is the number of renamed files, 1 of 3.
    EXPECT_EQ(DateienUmbenennen(index, {a, b, c}, ein), 1);
    EXPECT_EQ(std::tuple(Pfad(a), Pfad(b), Pfad(c)),
              std::tuple(baum.Pfad("Titel eins.mp3"), baum.Pfad("Abba - Waterloo.mp3"), baum.Pfad("Titel drei.mp3")));
    EXPECT_EQ(QDir(baum.Pfad()).entryList(QDir::Files), QStringList({"Abba - Waterloo.mp3", "Titel drei.mp3", "Titel eins.mp3"}));
    // Leaving a file alone asks no conflict question and shows no message; only the status line
    // reports it.
    EXPECT_TRUE(konflikte.gestellt.isEmpty());
    EXPECT_TRUE(meldungen.gezeigt.empty()) << Texte(meldungen.gezeigt).toStdString();
    EXPECT_EQ(status.Text(), "1 Dateien wurden umbenannt/geändert. 2 Dateien wurden nicht umbenannt, da alle Felder des "
                             "Formats für sie leer sind.");
}

TEST_F(UmbenennenTest, NieWirdUeberschriebenAuchNichtInEinemLauf)
{
    // All three entries aim at "Abba - Waterloo.mp3", which already exists with content "alt".
    const QString vorhanden = baum.Datei("Abba - Waterloo.mp3", "alt");
    const qint32 a = Eintrag(baum.Datei("1.mp3", "eins"));
    const qint32 b = Eintrag(baum.Datei("2.mp3", "zwei"));
    const qint32 c = Eintrag(baum.Datei("3.mp3", "drei"));
    UmbenennenEingaben ein = Funktion(UmbenennenFelder);
    ein.strFormat = "%Interpret% - %Titel%";
    // Answered in order: a cancels, b and c ask for a new name.
    konflikte.antworten = {DateiExistiert::Abbrechen, DateiExistiert::Umbenennen, DateiExistiert::Umbenennen};
    // OK acknowledges the notice that a was not renamed, Ja goes on with the next file.
    meldungen.antworten = {Antwort::OK, Antwort::Ja};
    EXPECT_EQ(DateienUmbenennen(index, {a, b, c}, ein), 2);
    EXPECT_EQ(konflikte.gestellt.size(), 3);
    EXPECT_EQ(Lesen(vorhanden), "alt");
    EXPECT_EQ(Pfad(a), baum.Pfad("1.mp3")) << "cancelled";
    EXPECT_EQ(Lesen(Pfad(a)), "eins");
    // b takes the suffix -0; c then finds that name taken in the same run and gets -1.
    EXPECT_EQ(Pfad(b), baum.Pfad("Abba - Waterloo-0.mp3"));
    EXPECT_EQ(Pfad(c), baum.Pfad("Abba - Waterloo-1.mp3"));
    EXPECT_EQ(Lesen(Pfad(c)), "drei");
    EXPECT_TRUE(meldungen.Enthält("bereits und Umbenennen wurde nicht gewünscht."));
    EXPECT_TRUE(meldungen.Enthält("Möchten Sie mit der nächsten Datei fortfahren?"));
    EXPECT_EQ(status.Text(), "2 Dateien wurden umbenannt/geändert.") << "only the handled ones count";
    // The list is refreshed once for the whole run, not once per file.
    EXPECT_EQ(liste.aktualisiert, 1);
    // The format used is kept in the settings.
    EXPECT_EQ(einstellungen().UmbenennenEingabeID3, "%Interpret% - %Titel%");
}

TEST_F(UmbenennenTest, ErsetzenNurImBlossenNamen)
{
    // "mp3" appears in the folder, in the name and, as ".mp3", in the extension; only the name's
    // one is to match.
    const qint32 e = Eintrag(baum.Datei("mp3er/Das mp3 Lied.mp3"));
    UmbenennenEingaben ein = Funktion(UmbenennenErsetzen);
    ein.strErsetzen = "MP3";
    ein.strErsetzenDurch = "";
    ASSERT_TRUE(Einzeln(e, ein));
    // Replacing "MP3" by nothing in "Das mp3 Lied" leaves "Das  Lied" with two blanks.
    EXPECT_EQ(Pfad(e), baum.Pfad("mp3er/Das  Lied.mp3")) << "folder and extension untouched, case ignored";
    ein.strErsetzen = "Das ";
    ein.strErsetzenDurch = "Sub\\";
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("mp3er/Sub/ Lied.mp3"));
    EXPECT_TRUE(QFile::exists(Pfad(e)));
    // The joiners of an emoji sequence and characters newer than Qt's tables stay.
    const qint32 f = Eintrag(baum.Datei(QString::fromUtf8("u/x👨‍👩‍👧 🫨.mp3")));
    ein.strErsetzen = "x";
    ein.strErsetzenDurch = "y";
    ASSERT_TRUE(Einzeln(f, ein));
    EXPECT_EQ(Pfad(f), baum.Pfad(QString::fromUtf8("u/y👨‍👩‍👧 🫨.mp3")));
}

TEST_F(UmbenennenTest, FortlaufendZaehltJeOrdnerWeiter)
{
    // Track1 and Track3 already exist in z, so the count there has to step over them.
    baum.Datei("z/Track1.mp3", "da");
    baum.Datei("z/Track3.mp3", "da");
    EintragsListe liste;
    for (const char* n : {"z/a.mp3", "z/b.mp3", "z/c.mp3", "y/d.mp3", "z/e.ogg"})
        liste.push_back(Eintrag(baum.Datei(n)));
    UmbenennenEingaben ein = Funktion(UmbenennenFortlaufend);
    ein.strAnfang = "Track";
    ein.strStartZahl = "1";
    EXPECT_EQ(DateienUmbenennen(index, liste, ein), 5);
    EXPECT_EQ(IndexPfade(index), QStringList({baum.Pfad("z/Track2.mp3"), baum.Pfad("z/Track4.mp3"),
                                              baum.Pfad("z/Track5.mp3"), baum.Pfad("y/Track1.mp3"),
                                              baum.Pfad("z/Track1.ogg")}));
    // The existing Track1.mp3 keeps its content, so nothing was overwritten.
    EXPECT_EQ(Lesen(baum.Pfad("z/Track1.mp3")), "da");

    // Leading zeros stay for the first try; sub-folders from "\".
    const qint32 f = Eintrag(baum.Datei("w/f.mp3"));
    // Nr007 already exists in w/Teil, so the first try fails and the next number comes without the
    // zeros.
    baum.Datei("w/Teil/Nr007.mp3");
    ein.strAnfang = "Teil\\Nr";
    ein.strStartZahl = "007";
    ASSERT_TRUE(Einzeln(f, ein));
    EXPECT_EQ(Pfad(f), baum.Pfad("w/Teil/Nr8.mp3"));
}

TEST_F(UmbenennenTest, FortlaufendVieleDateienOhneGrenze)
{
    // Every file of a run tries only the next number, so a long run neither
    // slows down nor stops at the search limit.
    EintragsListe liste;
    for (int i = 0; i < 300; ++i)
        liste.push_back(Eintrag(baum.Datei(QString("v/%1.mp3").arg(i, 3, 10, QChar('0')), QByteArray())));
    UmbenennenEingaben ein = Funktion(UmbenennenFortlaufend);
    ein.strAnfang = "n";
    ein.strStartZahl = "40000";
    EXPECT_EQ(DateienUmbenennen(index, liste, ein), 300);
    // The last file, the 300th, gets 40000 + 299 = 40299.
    EXPECT_EQ(Pfad(liste.back()), baum.Pfad("v/n40299.mp3"));
}

TEST_F(UmbenennenTest, EingabenWerdenGeprueft)
{
    // Default inputs name no method, so the first check asks for one.
    UmbenennenEingaben e;
    EXPECT_EQ(UmbenennenEingabenPrüfen(e), "Bitte wählen Sie eine Methode aus der Liste.");
    e.intFunktion = UmbenennenFortlaufend;
    EXPECT_EQ(UmbenennenEingabenPrüfen(e),
              "Es wurde keine Start-Zeichenfolge bei der fortlaufenden Umbenennung angegeben.");
    // Decimal, exponent, letters, an overlong number and a double sign are each refused as a start
    // number.
    for (const char* falsch : {"1.5", "1e3", "x", "99999999999", "--1"}) {
        e.strStartZahl = falsch;
        EXPECT_EQ(UmbenennenEingabenPrüfen(e),
                  "Die Start-Zeichenfolge bei der fortlaufenden Umbenennung muß eine Zahl sein.")
            << falsch;
    }
    // Leading zeros, a minus sign and blanks around the number are accepted; an empty result means
    // no error.
    for (const char* gut : {"0", "007", "-3", " 12 "}) {
        e.strStartZahl = gut;
        EXPECT_EQ(UmbenennenEingabenPrüfen(e), "") << gut;
    }
    // For both methods that set an extension, an empty one and one holding "/" or "\" are refused
    // with the same text.
    for (const int f : {UmbenennenLeereDatei, UmbenennenEndung})
        for (const char* falsch : {"", "a/b", "..\\x"}) {
            e.intFunktion = f;
            e.strLeereEndung = e.strEndung = falsch;
            EXPECT_EQ(UmbenennenEingabenPrüfen(e), "Bitte geben Sie eine neue Datei-Endung ein.") << falsch;
        }
    e.intFunktion = UmbenennenSchreibweise;
    EXPECT_EQ(UmbenennenEingabenPrüfen(e),
              "Bitte markieren Sie, ob Sie den Dateinamen in Groß- oder in Kleinschreibung ändern wollen.");
    // The list position maps to the method code; position 9 is outside the list and gives -1.
    EXPECT_EQ(UmbenennenFunktionAusPosition(4), UmbenennenListeneintrag);
    EXPECT_EQ(UmbenennenFunktionAusPosition(5), UmbenennenSchreibweise);
    EXPECT_EQ(UmbenennenFunktionAusPosition(9), -1);
}

TEST_F(UmbenennenTest, SchreibweiseZeichenweiseMitUmlauten)
{
    // The folder s keeps one entry throughout, and ".MP3" is never touched by any of the casings.
    const qint32 e = Eintrag(baum.Datei("s/über den fluß (live).MP3"));
    UmbenennenEingaben ein = Funktion(UmbenennenSchreibweise);
    // Casing 2 is all upper and 1 all lower; 3 raises the name's first letter and the one after
    // "(", 4 the first letter of each word.
    ein.intSchreibweise = 2;
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("s/ÜBER DEN FLUß (LIVE).MP3")) << "ß stays one character";
    ein.intSchreibweise = 1;
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("s/über den fluß (live).MP3"));
    ein.intSchreibweise = 3;
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("s/Über den fluß (Live).MP3"));
    ein.intSchreibweise = 4;
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), baum.Pfad("s/Über Den Fluß (Live).MP3"));
    EXPECT_TRUE(QFile::exists(Pfad(e)));
    EXPECT_EQ(QDir(baum.Pfad("s")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_TRUE(konflikte.gestellt.isEmpty());
}

TEST_F(UmbenennenTest, EndungAendern)
{
    // A name without extension gets one; ".MP3" differs only in case.
    const qint32 a = Eintrag(baum.Datei("e/Song"));
    const qint32 b = Eintrag(baum.Datei("e/Lied.MP3"));
    UmbenennenEingaben ein = Funktion(UmbenennenEndung);
    ein.strEndung = "mp3";
    ASSERT_TRUE(Einzeln(a, ein));
    ASSERT_TRUE(Einzeln(b, ein));
    EXPECT_EQ(Pfad(a), baum.Pfad("e/Song.mp3"));
    EXPECT_EQ(Pfad(b), baum.Pfad("e/Lied.mp3"));
    EXPECT_TRUE(QFile::exists(Pfad(b)));

    // An extension that leads elsewhere is refused before anything moves.
    ein.strEndung = "ogg/evil";
    // The check fails before any move, so folder e still holds just the two renamed files.
    EXPECT_FALSE(Einzeln(a, ein));
    EXPECT_TRUE(meldungen.Enthält("Bitte geben Sie eine neue Datei-Endung ein."));
    EXPECT_EQ(QDir(baum.Pfad("e")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Lied.mp3", "Song.mp3"}));
}

TEST_F(UmbenennenTest, ManuellePfadeNurAbsolutUndNurGetippteTrenner)
{
    // The folder name "h\x" holds a real backslash on this file system.
    const qint32 a = Eintrag(baum.Datei("h\\x/a.mp3", "a"));
    const qint32 b = Eintrag(baum.Datei("h/c.mp3", "c"));
    const qint32 c = Eintrag(baum.Datei("h/d.mp3", "d"));
    UmbenennenEingaben ein = Funktion(UmbenennenManuell);
    // The old folder keeps its "\"; a typed one makes a folder.
    namen.antworten = {baum.Pfad("h\\x/a-neu.mp3"), std::nullopt, QString("relativ/x.mp3")};
    // Ja goes on after b's decline, OK acknowledges the error for c.
    meldungen.antworten = {Antwort::Ja, Antwort::OK};
    // Only a counts as renamed.
    EXPECT_EQ(DateienUmbenennen(index, {a, b, c}, ein), 1);
    EXPECT_EQ(Pfad(a), baum.Pfad("h\\x/a-neu.mp3"));
    EXPECT_EQ(Lesen(Pfad(a)), "a");
    EXPECT_EQ(Pfad(b), baum.Pfad("h/c.mp3")) << "declined";
    EXPECT_EQ(Pfad(c), baum.Pfad("h/d.mp3")) << "a relative path is refused";
    EXPECT_TRUE(QFile::exists(Pfad(c)));
    EXPECT_FALSE(QDir("relativ").exists());
    EXPECT_TRUE(meldungen.Enthält("Dateiname oder -nummer falsch (Fehler 52)"));
    // The window was shown for all three files, each with its old path.
    EXPECT_EQ(namen.gezeigt, QStringList({baum.Pfad("h\\x/a.mp3"), baum.Pfad("h/c.mp3"), baum.Pfad("h/d.mp3")}));
    EXPECT_EQ(status.Text(), "1 Dateien wurden umbenannt/geändert.");

    // The "\" typed after the old folder makes a folder neu inside "h\x".
    namen.antworten = {baum.Pfad("h\\x/neu\\b.mp3")};
    ASSERT_TRUE(Einzeln(a, ein));
    EXPECT_EQ(Pfad(a), baum.Pfad("h\\x/neu/b.mp3"));
    EXPECT_TRUE(QFile::exists(Pfad(a)));

    // Declined on the last file: no question to go on.
    meldungen.gezeigt.clear();
    namen.antworten = {std::nullopt};
    // b is the only file of this run, so a decline needs no question about the next one.
    EXPECT_EQ(DateienUmbenennen(index, {b}, ein), 0);
    EXPECT_FALSE(meldungen.Enthält("Möchten Sie mit der nächsten Datei fortfahren?"));
}

TEST_F(UmbenennenTest, ListeneintragBehaeltDenDatensatzOhneDatei)
{
    const qint32 e = Eintrag(baum.Datei("l/a.mp3"));
    const QString andere = baum.Datei("l/b.mp3", KleineMp3());
    UmbenennenEingaben ein = Funktion(UmbenennenListeneintrag);

    // The new path points to a file that does not exist.
    namen.antworten = {baum.Pfad("l/fehlt.mp3")};
    ASSERT_TRUE(Einzeln(e, ein));
    // Only the index path changed: the record with its title and request count is kept, and the
    // file a.mp3 stays where it was.
    EXPECT_EQ(Pfad(e), baum.Pfad("l/fehlt.mp3"));
    EXPECT_EQ(index.IndexDaten[size_t(e)].Mp3_ID3v1_Titel, "Waterloo");
    EXPECT_EQ(index.IndexDaten[size_t(e)].Datei_AngefordertAnzahl, 7);
    EXPECT_TRUE(meldungen.Enthält("Die angegebene Datei '" + baum.Pfad("l/fehlt.mp3") + "' existiert nicht."));
    EXPECT_TRUE(QFile::exists(baum.Pfad("l/a.mp3"))) << "no file operation";

    // A name that cannot be reached keeps the record too, and is not called missing.
    const QString schleife = baum.Pfad("l/schleife.mp3");
    // The link points to its own name, so opening it loops and the path cannot be reached.
    ASSERT_TRUE(QFile::link("schleife.mp3", schleife));
    meldungen.gezeigt.clear();
    namen.antworten = {schleife};
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), schleife);
    EXPECT_EQ(index.IndexDaten[size_t(e)].Mp3_ID3v1_Titel, "Waterloo");
    // The message gives the system's reason instead of calling the file missing.
    EXPECT_TRUE(meldungen.Enthält("Die Datei '" + schleife + "' ist nicht erreichbar: Zu viele Ebenen symbolischer "
                                  "Verknüpfungen (Fehler 40)"));
    EXPECT_FALSE(meldungen.Enthält("existiert nicht"));

    // A relative path is refused and the index path stays at schleife.
    namen.antworten = {QString("l/b.mp3")};
    EXPECT_FALSE(Einzeln(e, ein)) << "relative";
    EXPECT_EQ(Pfad(e), schleife);

    // An existing file: the record is read anew from it, so the title comes back empty and the
    // bitrate is 128.
    namen.antworten = {andere};
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Pfad(e), andere);
    EXPECT_EQ(index.IndexDaten[size_t(e)].Mp3_ID3v1_Titel, "") << "read anew from the file";
    EXPECT_EQ(index.IndexDaten[size_t(e)].Header_Bitrate, 128);
}

TEST_F(UmbenennenTest, AttributeNurSchreibschutzUndNurFuerDenBesitzer)
{
    const QString p = baum.Datei("r/a.mp3");
    ::chmod(QFile::encodeName(p).constData(), 0444);
    const qint32 e = Eintrag(p);
    UmbenennenEingaben ein = Funktion(UmbenennenAttribute);
    // Without write protection only the owner's write bit is added, 0444 becoming 0644.
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Rechte(p), mode_t(0644)) << "write for the owner only";
    ein.intSchreibschutz = 1;
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_EQ(Rechte(p), mode_t(0444));

    ein.intVersteckt = 1;
    // Reset first, so the check below shows the failing call left the index unchanged.
    index.bolIndexGeändert = false;
    // Asking for the hidden attribute fails with a numbered message and an exclamation symbol.
    EXPECT_FALSE(Einzeln(e, ein));
    EXPECT_TRUE(meldungen.Enthält("Die Datei-Attribute der Datei '" + p + "' konnten nicht gesetzt werden.\n"));
    EXPECT_TRUE(meldungen.Enthält("(Fehlernummer 5)"));
    EXPECT_EQ(meldungen.gezeigt.back().symbol, Symbol::Ausruf);
    EXPECT_FALSE(index.bolIndexGeändert);
    QString meldung;
    // A missing file fails with another number in the message written to meldung.
    EXPECT_FALSE(DateiAttributeSetzen(baum.Pfad("r/fehlt"), 0, 0, 0, 0, meldung));
    EXPECT_TRUE(meldung.contains("(Fehlernummer 53)"));
}

TEST_F(UmbenennenTest, LeereDateiEntstehtZuerstUndUeberschreibtNichts)
{
    const qint32 e = Eintrag(baum.Datei("l/Song.mp3", "musik"));
    UmbenennenEingaben ein = Funktion(UmbenennenLeereDatei);
    // The new extension differs from the old one, so a new empty file is made beside it and the
    // old file is removed.
    ein.strLeereEndung = "inanderemordner";
    ASSERT_TRUE(Einzeln(e, ein));
    EXPECT_FALSE(QFile::exists(baum.Pfad("l/Song.mp3")));
    EXPECT_TRUE(QFile::exists(baum.Pfad("l/Song.inanderemordner")));
    EXPECT_EQ(QFileInfo(baum.Pfad("l/Song.inanderemordner")).size(), 0);
    // The entry keeps its old path while its record is emptied, shown by the request count of 0.
    EXPECT_EQ(Pfad(e), baum.Pfad("l/Song.mp3")) << "the entry keeps its path";
    EXPECT_EQ(index.IndexDaten[size_t(e)].Datei_AngefordertAnzahl, 0) << "with the empty record";

    // An existing file of the new name is asked about, never emptied.
    const qint32 f = Eintrag(baum.Datei("l/B.mp3", "b"));
    const QString vorhanden = baum.Datei("l/B.x", "wertvoll");
    ein.strLeereEndung = "x";
    // No conflict answer is queued, so the question gets none and the call fails with B.x and
    // B.mp3 untouched.
    EXPECT_FALSE(Einzeln(f, ein));
    EXPECT_EQ(konflikte.gestellt.size(), 1);
    EXPECT_EQ(Lesen(vorhanden), "wertvoll");
    EXPECT_EQ(Lesen(baum.Pfad("l/B.mp3")), "b");
    // Asking for a new name makes B-0.x; the old B.mp3 goes and the valuable B.x stays.
    konflikte.antworten = {DateiExistiert::Umbenennen};
    ASSERT_TRUE(Einzeln(f, ein));
    EXPECT_EQ(Lesen(vorhanden), "wertvoll");
    EXPECT_TRUE(QFile::exists(baum.Pfad("l/B-0.x")));
    EXPECT_FALSE(QFile::exists(baum.Pfad("l/B.mp3")));

    // Same extension: the file itself is emptied.
    const QString g = baum.Datei("l/G.x", "voll");
    // The third argument is true here; with the same extension the file itself ends at size 0.
    EXPECT_TRUE(LeereDateiMitEndungErstellen(g, "x", true));
    EXPECT_EQ(QFileInfo(g).size(), 0);
    // No file with "-neu" in its name is left behind by emptying in place.
    EXPECT_EQ(QDir(baum.Pfad("l")).entryList({"*-neu*"}, QDir::Files), QStringList());

    // A separator in the extension touches nothing.
    QString fehler = "?";
    EXPECT_FALSE(LeereDateiMitEndungErstellen(g, "../x", true, &fehler));
    EXPECT_TRUE(QFile::exists(g));
    // The error text is set to empty, replacing "?", even though the call fails.
    EXPECT_EQ(fehler, "");
}

TEST_F(UmbenennenTest, LeereDateiScheitertOhneEtwasZuAendern)
{
    const qint32 e = Eintrag(baum.Datei("g/Song.mp3", "musik"));
    // The folder g is made unwritable for the rest of the test; without that the test is skipped.
    Schreibschutz schutz(baum.Pfad("g"));
    if (!schutz.aktiv)
        GTEST_SKIP() << "no way to protect a folder here";
    UmbenennenEingaben ein = Funktion(UmbenennenLeereDatei);
    ein.strLeereEndung = "leer";
    // Nothing may change: the old file keeps its music, no empty file appears and the record keeps
    // its count of 7.
    EXPECT_FALSE(Einzeln(e, ein));
    EXPECT_EQ(Lesen(baum.Pfad("g/Song.mp3")), "musik");
    EXPECT_FALSE(QFile::exists(baum.Pfad("g/Song.leer")));
    EXPECT_TRUE(meldungen.Enthält("Die Datei '" + baum.Pfad("g/Song.leer") + "' konnte nicht erstellt werden."));
    EXPECT_EQ(index.IndexDaten[size_t(e)].Datei_AngefordertAnzahl, 7);
}

TEST_F(UmbenennenTest, EinstellungenUndPlatzhalter)
{
    UmbenennenEingaben e;
    e.strFormat = "%Titel%";
    // The start number, casing and write protection set here are read back below.
    e.strStartZahl = "5";
    e.intSchreibweise = 4;
    e.intSchreibschutz = 1;
    e.strLeereEndung = "nicht gemerkt";
    // The empty-file extension must not be stored over this setting.
    einstellungen().UmbenennenEingabeErsetzenDateiEndung = "vorher";
    UmbenennenEinstellungenSpeichern(e);
    const UmbenennenEingaben g = UmbenennenEinstellungenLesen();
    EXPECT_EQ(g.strFormat, "%Titel%");
    EXPECT_EQ(g.strStartZahl, "5");
    EXPECT_EQ(g.intSchreibweise, 4);
    EXPECT_EQ(g.intSchreibschutz, 1);
    EXPECT_EQ(einstellungen().UmbenennenEingabeErsetzenDateiEndung, "vorher");

    // The placeholder list is built from the default settings.
    StandardwerteSetzen();
    const QString p = UmbenennenPlatzhalter();
    EXPECT_TRUE(p.startsWith("%")) << p.toStdString();
    EXPECT_TRUE(p.contains("%Titel% "));
    EXPECT_TRUE(p.contains("%Interpret% "));
    EXPECT_FALSE(p.contains("Benutzerdefiniert"));
    // No doubled "%", so the placeholders are joined with blanks between them.
    EXPECT_FALSE(p.contains("%%"));
}

TEST_F(UmbenennenTest, LeereDateiGehtWiederWennDasAlteBleibt)
{
    // A file that cannot be deleted while its folder is writable: only the
    // immutable flag does that, and only root may set it.
    const QString p = baum.Datei("i/Song.mp3", "musik");
    // The descriptor is kept open to clear the flag again after the run.
    const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY);
    int flags = 0;
    // The lambda runs only when the user is root, the file opened and its flags were read, because
    // && stops at the first false part.
    const bool gesetzt = ::geteuid() == 0 && fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
        && [&] { int f = flags | FS_IMMUTABLE_FL; return ::ioctl(fd, FS_IOC_SETFLAGS, &f) == 0; }();
    // Every skip first closes the descriptor if it was opened.
    if (!gesetzt) {
        if (fd >= 0)
            ::close(fd);
        GTEST_SKIP() << "no immutable files here";
    }
    const qint32 e = Eintrag(p);
    UmbenennenEingaben ein = Funktion(UmbenennenLeereDatei);
    ein.strLeereEndung = "leer";
    // Afterwards the saved flags are written back and the descriptor closed before the checks, so
    // the tree can be removed.
    EXPECT_FALSE(Einzeln(e, ein));
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_EQ(Lesen(p), "musik");
    // The empty file made first is removed again when the old file cannot be deleted.
    EXPECT_FALSE(QFile::exists(baum.Pfad("i/Song.leer"))) << "the new file went again";
    EXPECT_TRUE(meldungen.Enthält("Die Datei '" + p + "' konnte nicht gelöscht werden."));
}

TEST_F(UmbenennenTest, LeereDateienNurFuerVorhandeneDateien)
{
    // a has no file on disk, b exists, and c is a foreign path with backslashes and a drive
    // letter.
    const qint32 a = Eintrag(baum.Pfad("f/fehlt.mp3"));
    const qint32 b = Eintrag(baum.Datei("f/da.mp3", "musik"));
    const qint32 c = Eintrag("C:\\Musik\\alt.mp3");
    UmbenennenEingaben ein = Funktion(UmbenennenLeereDatei);
    ein.strLeereEndung = "leer";
    // The working folder must never receive an empty file for a foreign path.
    const QString vorher = QDir::currentPath();
    // The working folder is an empty folder of the tree, so any file a foreign path made relative
    // to it would show here.
    ASSERT_TRUE(QDir::setCurrent(baum.Ordner("arbeit")));
    // Only b gets an empty file; the missing and foreign ones are passed over without any message.
    EXPECT_EQ(DateienUmbenennen(index, {a, b, c}, ein), 1);
    EXPECT_TRUE(meldungen.gezeigt.empty()) << "missing files are passed over";
    EXPECT_FALSE(Einzeln(a, ein)) << "also when asked for one";
    EXPECT_FALSE(LeereDateiMitEndungErstellen("C:\\Musik\\alt.mp3", "leer", false));
    // The working folder is still empty after all three calls.
    EXPECT_TRUE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // Set back before the checks below, so the working folder is restored even if they fail.
    QDir::setCurrent(vorher);
    for (const qint32 e : {a, c})
        EXPECT_EQ(index.IndexDaten[size_t(e)].Datei_AngefordertAnzahl, 7) << "the missing file's record stays";
    // In f only da.leer is left, the empty file for da.mp3.
    EXPECT_EQ(QDir(baum.Pfad("f")).entryList(QDir::Files), QStringList({"da.leer"}));
}

TEST_F(UmbenennenTest, UnbrauchbareMusterBenennenNichtsUm)
{
    // Each leaves no usable name: the file stays, a message names it (unless
    // no field gave any text: then the file is left quietly), and the run
    // goes on with the next file.
    const struct {
        // The method, the title field, the input for it, and whether a message is expected.
        int funktion;
        QString titel;
        QString eingabe; // format, text to find, or typed name
        bool gemeldet = true;
    } fälle[] = {
        {UmbenennenFelder, "", "%Titel%", false},  {UmbenennenFelder, "..", "%Interpret%\\%Titel%"},
        {UmbenennenFelder, ".", "%Titel%", false}, {UmbenennenFelder, "???", "%Titel%", false},
        {UmbenennenErsetzen, "", "Lied"},          {UmbenennenManuell, "", ".."},
        {UmbenennenManuell, "", ".mp3"},
    };
    int n = 0;
    for (const auto& f : fälle) {
        const QString ordner = QString("m%1").arg(n++);
        const QString pfad = baum.Datei(ordner + "/Lied.mp3", "lied");
        const qint32 e = Eintrag(pfad, "A", f.titel);
        const qint32 danach = Eintrag(baum.Datei(ordner + "-weiter/Lied 2.mp3", "z"), "B", "Zwei");
        UmbenennenEingaben ein = Funktion(f.funktion);
        // Format and text to find both take the input; each method reads only its own field.
        ein.strFormat = ein.strErsetzen = f.eingabe;
        // Answers for the name window: the first for the file under test, the second renames
        // danach.
        namen.antworten = {baum.Pfad(ordner + "/" + f.eingabe), baum.Pfad(ordner + "-weiter/Zwei.mp3")};
        meldungen.gezeigt.clear();
        // danach gets a usable name every time, so a count of 1 shows the run went on after the
        // refused file.
        EXPECT_EQ(DateienUmbenennen(index, {e, danach}, ein), 1) << n;
        EXPECT_EQ(Pfad(e), pfad) << n;
        // ASSERT stops the case before gezeigt[0] is read when no message is shown.
        ASSERT_EQ(meldungen.gezeigt.empty(), !f.gemeldet) << n;
        if (f.gemeldet)
            EXPECT_TRUE(meldungen.gezeigt[0].text.startsWith("Die Datei '" + pfad + "' wurde nicht umbenannt: ")) << n;
        // Hidden files are listed too, so a temporary file left by a failed move would be caught.
        EXPECT_EQ(QDir(baum.Pfad(ordner)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({"Lied.mp3"}))
            << n << ": no hidden file, no folder";
    }
}

TEST_F(UmbenennenTest, NamenBisZurGrenzeVon255Bytes)
{
    // 84 characters of three bytes and ".mp": 255 bytes.
    const qint32 e = Eintrag(baum.Datei("j/" + QString(84, QChar(0x65E5)) + ".mp", "j"));
    // Each character is replaced by another of three bytes, so the name stays at 255 bytes.
    UmbenennenEingaben ein = Funktion(UmbenennenErsetzen);
    ein.strErsetzen = QString(QChar(0x65E5));
    ein.strErsetzenDurch = QString(QChar(0x672C));
    ASSERT_TRUE(Einzeln(e, ein));
    // All 84 characters are replaced, and the ".mp" extension is kept.
    EXPECT_EQ(Pfad(e), baum.Pfad("j/" + QString(84, QChar(0x672C)) + ".mp"));
    // The same extension empties the file itself, through a temporary name.
    ein = Funktion(UmbenennenLeereDatei);
    // The same extension as the file, so it is emptied in place.
    ein.strLeereEndung = "mp";
    ASSERT_TRUE(Einzeln(e, ein));
    // Only the one file remains in j, so the temporary name is gone again.
    EXPECT_EQ(QDir(baum.Pfad("j")).entryList(QDir::Files), QStringList({QString(84, QChar(0x672C)) + ".mp"}));
    EXPECT_EQ(QFileInfo(Pfad(e)).size(), 0);
}

TEST_F(UmbenennenTest, WerkzeugBenenntWieDasFensterUmUndSpeichert)
{
    // leer is given no content; Eintrag below gives it an empty title.
    const QString a = baum.Datei("m/1.mp3", "eins"), b = baum.Datei("m/2.mp3", "zwei"), leer = baum.Datei("m/3.mp3");
    const QString fehlt = baum.Pfad("m/fehlt.mp3"), fremd = "C:\\Musik\\alt.mp3", kvx = baum.Pfad("liste.kvx");
    for (const QString& p : {a, b, fehlt, fremd})
        Eintrag(p);
    Eintrag(leer, "Abba", "");
    // The index is marked loaded before it is saved to liste.kvx.
    index.bolIndexGeladen = true;
    ASSERT_TRUE(DateiSpeichern(index, kvx, false));

    // The second file meets the first one's new name: the answer renames it.
    // The missing file, the foreign path and the empty title are not renamed.
    QList<QJsonObject> zeilen;
    QString fehler;
    EXPECT_EQ(
        WerkzeugStarten("rename", {kvx, "0", "--format", "%Titel%", "--konflikt", "umbenennen"}, &zeilen, &fehler), 0);
    const QString w = baum.Pfad("m/Waterloo.mp3"), w0 = baum.Pfad("m/Waterloo-0.mp3");
    const auto zeile = [](const QString& alt, const QString& neu, bool erledigt) {
        return QJsonObject{{"alt", alt}, {"neu", neu}, {"erledigt", erledigt}};
    };
    // One JSON object per entry in index order: old path, new path and whether it was renamed.
    EXPECT_EQ(zeilen, (QList<QJsonObject>{zeile(a, w, true), zeile(b, w0, true), zeile(fehlt, fehlt, false),
                                          zeile(fremd, fremd, false), zeile(leer, leer, false)}));
    // The error output logs each question shown together with the answer given.
    EXPECT_TRUE(fehler.contains("Möchten Sie mit der nächsten Datei fortfahren? -> Ja"));
    // Loading the file again shows the tool saved its result.
    ASSERT_TRUE(DateiLaden(index, kvx));
    EXPECT_EQ(IndexPfade(index), QStringList({w, w0, fehlt, fremd, leer}));

    // Refused inputs, and a wrong call, each have their status.
    EXPECT_EQ(WerkzeugStarten("rename", {kvx, "6", "--endung", "ogg/evil"}, nullptr, &fehler), 2);
    EXPECT_TRUE(fehler.contains("Bitte geben Sie eine neue Datei-Endung ein."));
    // A method that is no number, and a --format without its value, are a wrong call with status
    // 3.
    EXPECT_EQ(WerkzeugStarten("rename", {kvx, "x"}), 3);
    EXPECT_EQ(WerkzeugStarten("rename", {kvx, "0", "--format"}), 3);
}
