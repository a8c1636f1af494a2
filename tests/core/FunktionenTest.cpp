/*
 * Unit tests pin down the exact results of the core text, number, path and file helpers and of the
 * Windows-1252 and UTF-8 decoding functions, each calling a function with chosen inputs and
 * comparing what comes back. The decoding tests run tables of named byte sequences through one
 * loop each, tracing the row name so a failure points at its case. The last test copies a small
 * helper program into temporary trees, starts it with a prepared environment and reads its two
 * output lines to see which data and program folders it chooses.
 */
#include "core/Funktionen.h"
#include "core/Kodierung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Funktionen, TextErsetzenIgnoriertGroßschreibungUndErsetztNichtErneut)
{
    // TextErsetzen matches regardless of case: "Abc", "abc" and "ABC" all count as the search text
    // "abc".
    EXPECT_EQ(TextErsetzen("Abc abc ABC", "abc", "x"), "x x x");
    // The replacement contains the searched text: one pass, each "a" doubled once.
    EXPECT_EQ(TextErsetzen("banana", "a", "aa"), "baanaanaa");
    // An empty search text leaves the input unchanged instead of matching between every pair of
    // characters.
    EXPECT_EQ(TextErsetzen("text", "", "x"), "text");
    // Case folding covers umlauts too: "Ä" matches the search "ä".
    EXPECT_EQ(TextErsetzen(QStringLiteral("Äpfel äpfel"), QStringLiteral("ä"), "ae"), "aepfel aepfel");
    // NUL compares exactly.
    EXPECT_EQ(TextErsetzen(QString("a") + QChar(0) + "b", QString(QChar(0)), ""), "ab");
}

TEST(Funktionen, SteuerzeichenUndNullZeichen)
{
    // With false every trailing line end and space is cut; with true the last line end stays, so
    // "Titel\n  " keeps its "\n".
    EXPECT_EQ(SteuerzeichenEntfernen("Titel\n  ", false), "Titel");
    EXPECT_EQ(SteuerzeichenEntfernen("Titel\n  ", true), "Titel\n");
    // Control characters inside the text are removed, here NUL, 0x01 and the CR LF, while the
    // space before "c" stays and the trailing one is trimmed.
    EXPECT_EQ(SteuerzeichenEntfernen(QString("a") + QChar(0) + QChar(1) + "b\r\n c ", false), "ab c");
    // A tab is kept, even at the start.
    EXPECT_EQ(SteuerzeichenEntfernen("\tTab ", false), "\tTab");
    // A trailing NUL makes the text end at its first NUL, so "def" goes with it; a NUL only in the
    // middle leaves the whole text, as the next case shows.
    EXPECT_EQ(NullZeichenAbschneiden(QString("abc") + QChar(0) + "def" + QChar(0)), "abc");
    const QString mitte = QString("abc") + QChar(0) + "def";
    EXPECT_EQ(NullZeichenAbschneiden(mitte), mitte);
}

TEST(Funktionen, TextDatensätzeLesenZähltLeereUndNachgestellteDatensätze)
{
    QStringList d;
    // Records are split at the given character and empty ones count: "a,,b" gives three.
    EXPECT_TRUE(TextDatensätzeLesen("a,,b", ',', 1, 3, d));
    EXPECT_EQ(d, (QStringList{"a", "", "b"}));
    // A trailing separator yields a final empty record, so "a,b," also has three.
    EXPECT_TRUE(TextDatensätzeLesen("a,b,", ',', 1, 3, d));
    EXPECT_EQ(d, (QStringList{"a", "b", ""}));
    // The expected count 2 differs from the three records found, so the call fails.
    EXPECT_FALSE(TextDatensätzeLesen("a,b,", ',', 1, 2, d));
    EXPECT_EQ(d.size(), 3); // filled even when the count is wrong
    // An empty text still yields one empty record but reports failure.
    EXPECT_FALSE(TextDatensätzeLesen("", ',', 1, -1, d));
    EXPECT_EQ(d, QStringList{QString()});
    // Start beyond the end of a text without a trailing separator: no record.
    EXPECT_FALSE(TextDatensätzeLesen("abc", ',', 10, 0, d));
    EXPECT_FALSE(TextDatensätzeLesen("abc", ',', 10, 1, d));
    EXPECT_TRUE(TextDatensätzeLesen("abc", ',', 10, -1, d));
    EXPECT_EQ(d, QStringList{QString()});
    // The start position is 1-based: position 3 of "x=1=2" is the "1", so the records read are "1"
    // and "2".
    EXPECT_TRUE(TextDatensätzeLesen("x=1=2", '=', 3, 2, d));
    EXPECT_EQ(d, (QStringList{"1", "2"}));
}

TEST(Funktionen, WortanfängeGroßSchreibenMitUmlautenUndBeidenModi)
{
    // In mode false the letter after a space, dot, hyphen or parenthesis is raised and every other
    // letter lowered, so "WORLD" becomes "World".
    EXPECT_EQ(WortanfängeGroßSchreiben("hello WORLD. foo-bar", false), "Hello World. Foo-Bar");
    // Mode true lowers "WORLD" and keeps "foo" small after the dot, but still raises the letter
    // after the hyphen.
    EXPECT_EQ(WortanfängeGroßSchreiben("hello WORLD. foo-bar", true), "Hello world. foo-Bar");
    EXPECT_EQ(WortanfängeGroßSchreiben(QStringLiteral("über äpfel (öl)"), false), QStringLiteral("Über Äpfel (Öl)"));
    // ß stays one character (no "SS").
    EXPECT_EQ(WortanfängeGroßSchreiben(QStringLiteral("straße"), false), QStringLiteral("Straße"));
    // An apostrophe or underscore does not begin a new word: "s" and "a" stay small.
    EXPECT_EQ(WortanfängeGroßSchreiben("it's_a test", false), "It's_a Test");
    EXPECT_EQ(WortanfängeGroßSchreiben("", false), "");
}

TEST(Funktionen, RundenRundetHalbeNachOben)
{
    EXPECT_DOUBLE_EQ(Runden(2.5, 0), 3.0);   // banker's rounding would give 2
    // Halves go toward positive infinity: -2.5 rounds to -2, not -3.
    EXPECT_DOUBLE_EQ(Runden(-2.5, 0), -2.0);
    EXPECT_DOUBLE_EQ(Runden(0.5, 0), 1.0);
    // 1.25 is exactly representable in binary, so this checks a true half at one decimal, giving
    // 1.3.
    EXPECT_DOUBLE_EQ(Runden(1.25, 1), 1.3);
    EXPECT_DOUBLE_EQ(Runden(3.14159, 2), 3.14);
}

TEST(Funktionen, ZahlenUndSchalter)
{
    // Empty and non-numeric texts give 0, and so does a twelve-digit number.
    EXPECT_EQ(ZahlZurückgeben(""), 0);
    EXPECT_EQ(ZahlZurückgeben("abc"), 0);
    EXPECT_EQ(ZahlZurückgeben("123456789012"), 0);
    EXPECT_EQ(ZahlZurückgeben("42"), 42);
    EXPECT_EQ(ZahlZurückgeben("2.5"), 2); // halves to the even neighbour
    EXPECT_TRUE(IstVielfaches(4, 2));
    EXPECT_FALSE(IstVielfaches(3, 2));
    // A zero divisor is answered with false instead of dividing.
    EXPECT_FALSE(IstVielfaches(3, 0));
    // cbool2 takes 2 and -1 as true but -2 as false, and the text "1" as true while "abc" is
    // false.
    for (const QVariant& v : {QVariant(-1), QVariant(1), QVariant(2), QVariant("1"), QVariant(true)})
        EXPECT_TRUE(cbool2(v)) << v.toString().toStdString();
    for (const QVariant& v : {QVariant(0), QVariant(-2), QVariant(0.5), QVariant("abc"), QVariant()})
        EXPECT_FALSE(cbool2(v)) << v.toString().toStdString();
    // CheckboxWertZurückgeben gives 1 for -2, unlike cbool2, and 0 for a fraction or plain text.
    EXPECT_EQ(CheckboxWertZurückgeben(-2), 1);
    EXPECT_EQ(CheckboxWertZurückgeben(true), 1);
    EXPECT_EQ(CheckboxWertZurückgeben(0.5), 0);
    EXPECT_EQ(CheckboxWertZurückgeben("x"), 0);
}

TEST(Funktionen, ZeitFormatieren)
{
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; minutes and seconds get two digits each.
    EXPECT_EQ(ZeitFormatieren(3725, false), "1:02:05");
    EXPECT_EQ(ZeitFormatieren(3725, true), "1:02:05");
    EXPECT_EQ(ZeitFormatieren(125, false), "0:02:05");
    // The short form drops a zero hour: 125 seconds give "02:05" instead of "0:02:05".
    EXPECT_EQ(ZeitFormatieren(125, true), "02:05");
    // Negative times clamp to zero.
    EXPECT_EQ(ZeitFormatieren(-5, true), "00:00");
    // Hours are not wrapped at 24: 360000 seconds give 100 hours.
    EXPECT_EQ(ZeitFormatieren(360000, false), "100:00:00");
    // A fractional number of seconds gives an empty text.
    EXPECT_EQ(ZeitFormatieren(1.5, false), "");
}

TEST(Funktionen, PfadeOhneUndMitTrenner)
{
    // A name without any separator has an empty folder part, while a file at the root keeps "/" as
    // its folder.
    EXPECT_EQ(PfadZurückgeben("a.mp3"), "");
    EXPECT_EQ(PfadZurückgeben("/musik/a.mp3"), "/musik");
    EXPECT_EQ(PfadZurückgeben("/a.mp3"), "/");
    // A path ending in a separator has an empty file name.
    EXPECT_EQ(DateinameZurückgeben("/musik/"), "");
    EXPECT_EQ(DateinameZurückgeben("lied.mp3"), "lied.mp3");
    // Only the last path element counts for the extension, so the dot in "musik.alt" is ignored;
    // the extension includes its dot and keeps its case.
    EXPECT_EQ(DateiEndungZurückgeben("/musik.alt/datei"), "");
    EXPECT_EQ(DateiEndungZurückgeben("lied.MP3"), ".MP3");
    EXPECT_EQ(DateiEndungZurückgeben("lied."), ".");
    // A separator is inserted only when the first part does not already end with one.
    EXPECT_EQ(PfadVerbinden("/a/", "b"), "/a/b");
    EXPECT_EQ(PfadVerbinden("/a", "b"), "/a/b");
}

TEST(Funktionen, DoesExistNimmtDenNamenWörtlich)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A name made of wildcard characters checks that DoesExist does no pattern matching.
    const QString stern = dir.filePath("*.mp3");
    EXPECT_FALSE(DoesExist(stern)) << "no file is literally named *.mp3 yet";
    QFile a(dir.filePath("a.mp3"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.close();
    EXPECT_TRUE(DoesExist(a.fileName()));
    EXPECT_FALSE(DoesExist(stern)) << "a pattern must not match a.mp3";
    EXPECT_FALSE(DoesExist(dir.filePath("?.mp3")));
    QFile s(stern);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.close();
    // Once a file really carries the literal name "*.mp3", it exists.
    EXPECT_TRUE(DoesExist(stern));
    // Folders count as not existing, with or without a trailing separator.
    EXPECT_FALSE(DoesExist(dir.path()));            // a folder is no file
    EXPECT_FALSE(DoesExist(dir.path() + "/"));
    EXPECT_FALSE(DoesExist(""));
    EXPECT_FALSE(DoesExist("C:"));
    // Hidden files, whose names start with a dot, are found as well.
    QFile versteckt(dir.filePath(".versteckt"));
    ASSERT_TRUE(versteckt.open(QIODevice::WriteOnly));
    versteckt.close();
    EXPECT_TRUE(DoesExist(versteckt.fileName()));
}

TEST(Funktionen, ZeichenCodeUndTexte)
{
    EXPECT_EQ(ZeichenCodeZurückgeben(""), "");
    // The code comes back as decimal text.
    EXPECT_EQ(ZeichenCodeZurückgeben("A"), "65");
    EXPECT_EQ(ZeichenCodeZurückgeben(QString(QChar(255))), "255");
    // The euro sign gives 128, its Windows-1252 byte, rather than its Unicode code point.
    EXPECT_EQ(ZeichenCodeZurückgeben(QStringLiteral("€")), "128");
    EXPECT_EQ(MitNullenAuffüllen("7", 3), "007");
    // Padding never shortens: a text longer than the width comes back as it is.
    EXPECT_EQ(MitNullenAuffüllen("1234", 3), "1234");
    EXPECT_TRUE(TextGleich("Bach", "BACH"));
    EXPECT_TRUE(TextGleich("", ""));
    EXPECT_FALSE(TextGleich("Bach", "Bache"));
    // Only exactly "0" becomes empty; "00" stays.
    EXPECT_EQ(NullAlsLeerZurückgeben("0"), "");
    EXPECT_EQ(NullAlsLeerZurückgeben("00"), "00");
}

TEST(Kodierung, Windows1252UndUtf8)
{
    const QByteArray bytes("\xE4\x80\x9F\x81", 4);
    // Byte 0x81 has no Windows-1252 character and decodes to U+0081, so each byte maps to one
    // character and encoding gives the same four bytes back.
    EXPECT_EQ(Cp1252Dekodieren(bytes), QString(QChar(0xE4)) + QChar(0x20AC) + QChar(0x178) + QChar(0x81));
    EXPECT_EQ(Cp1252Kodieren(Cp1252Dekodieren(bytes)), bytes);
    // Characters outside Windows-1252 become one "?" each; the emoji, two UTF-16 units, still
    // yields a single "?", giving three in all.
    EXPECT_EQ(Cp1252Kodieren(QStringLiteral("日本😀")), QByteArray("???"));
    EXPECT_TRUE(IstGültigesUtf8(QStringLiteral("äöü日本😀").toUtf8()));
    EXPECT_FALSE(IstGültigesUtf8(QByteArray("\xE4pfel")));
    EXPECT_FALSE(IstGültigesUtf8(QByteArray("\xC0\x80")));       // overlong
    EXPECT_FALSE(IstGültigesUtf8(QByteArray("\xED\xA0\x80")));   // surrogate
    EXPECT_FALSE(IstGültigesUtf8(QByteArray("\xE6\x97")));       // truncated
}

namespace {
// Bytes and the text they decode to.
struct Dekodiert {
    // Case name shown by SCOPED_TRACE when a row fails.
    const char* name;
    QByteArray bytes;
    // Expected result of decoding the bytes.
    QString text;
};
} // namespace

// UTF-8 from other programs: the well-formed sequences as UTF-8, every
// byte that belongs to none alone as Windows-1252.
TEST(Kodierung, Utf8MitUngültigenBytenNimmtJedesDieserByteAlsWindows1252)
{
    // Trace of "überlang 2": C0 followed by 80 would be an overlong sequence, so neither byte
    // belongs to a well-formed one; they decode alone as "À" and "€", then "x" as ASCII.
    const Dekodiert fälle[] = {
        {"gültig", QStringLiteral("Grüße 日本 😀").toUtf8(), QStringLiteral("Grüße 日本 😀")},
        {"leer", QByteArray(), QString()},
        {"ein FF vorn", QByteArray("\xFFran d\xC3\xAD" "a"), QStringLiteral("ÿran día")},
        {"abgeschnitten am Ende", QByteArray("Ende \xE6\x97"), QStringLiteral("Ende æ—")},
        {"abgeschnitten mitten", QByteArray("\xE2\x82z\xE2\x82\xAC"), QStringLiteral("â‚z€")},
        {"überlang 2", QByteArray("\xC0\x80x", 3), QStringLiteral("À€x")},
        {"überlang 3", QByteArray("\xE0\x80\xAF"), QStringLiteral("à€¯")},
        {"überlang 4", QByteArray("\xF0\x82\x82\xAC"), QStringLiteral("ð‚‚¬")},
        {"Surrogat", QByteArray("\xED\xA0\x80"), QStringLiteral("í\u00A0€")},
        {"über U+10FFFF", QByteArray("\xF4\x90\x80\x80"), QStringLiteral("ô\u0090€€")},
        {"fünf Byte", QByteArray("\xF8\x88\x80\x80\x80"), QStringLiteral("øˆ€€€")},
        {"Folgebyte allein", QByteArray("a\x80" "b"), QStringLiteral("a€b")},
        {"Emoji neben ungültigem Byte", QByteArray("\xF0\x9F\x98\x80\xFF\xF0\x9F\x98\x80"), QStringLiteral("😀ÿ😀")},
        {"Emoji abgeschnitten", QByteArray("\xF0\x9F\x98"), QStringLiteral("ðŸ˜")},
        // U+FEFF is text wherever a run of well-formed sequences begins.
        {"FEFF vorn", QByteArray("\xEF\xBB\xBFok"), QStringLiteral("\uFEFFok")},
        {"FEFF zweimal vorn", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFok"), QStringLiteral("\uFEFF\uFEFFok")},
        {"FEFF allein", QByteArray("\xEF\xBB\xBF"), QStringLiteral("\uFEFF")},
        {"FEFF hinter ungültigem Byte", QByteArray("abc\xFF\xEF\xBB\xBF" "def"), QStringLiteral("abcÿ\uFEFFdef")},
        {"FEFF vorn und hinter ungültigem Byte", QByteArray("\xEF\xBB\xBF\xFF\xEF\xBB\xBF"),
         QStringLiteral("\uFEFFÿ\uFEFF")},
        {"FEFF am Ende hinter ungültigem Byte", QByteArray("a\x80\xEF\xBB\xBF"), QStringLiteral("a€\uFEFF")},
    };
    for (const auto& f : fälle) {
        // SCOPED_TRACE tags every failure inside the loop with the row's name.
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Utf8Dekodieren(f.bytes).toStdU16String(), f.text.toStdU16String());
    }
}

// A stored value: valid UTF-8 as UTF-8 (a U+FEFF at its start included),
// anything else as Windows-1252 byte for byte.
TEST(Kodierung, WertUtf8OderWindows1252BehältJedesFEFF)
{
    const Dekodiert fälle[] = {
        {"ASCII", QByteArray("abc"), QStringLiteral("abc")},
        {"UTF-8", QStringLiteral("Grüße 日本").toUtf8(), QStringLiteral("Grüße 日本")},
        {"Windows-1252", QByteArray("Gr\xFC\xDF" "e \x80"), QStringLiteral("Grüße €")},
        {"FEFF vorn", QByteArray("\xEF\xBB\xBFxyz"), QStringLiteral("\uFEFFxyz")},
        {"FEFF zweimal vorn", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF/a.mp3"), QStringLiteral("\uFEFF\uFEFF/a.mp3")},
        {"FEFF allein", QByteArray("\xEF\xBB\xBF"), QStringLiteral("\uFEFF")},
        {"FEFF mitten", QByteArray("x\xEF\xBB\xBFy"), QStringLiteral("x\uFEFFy")},
        {"Bytes eines FEFF in Windows-1252", QByteArray("\xEF\xBB\xBF\xFF"), QStringLiteral("ï»¿ÿ")},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        // The choice is made for the whole value: UTF-8 only if all its bytes are valid, else each
        // byte as Windows-1252, so in the last row the trailing FF turns EF BB BF into "ï»¿".
        const QString text = Utf8OderCp1252Dekodieren(f.bytes);
        EXPECT_EQ(text.toStdU16String(), f.text.toStdU16String());
        // For valid UTF-8 input, encoding the result again must reproduce the stored bytes, which
        // fails if any U+FEFF was dropped.
        if (IstGültigesUtf8(f.bytes))
            EXPECT_EQ(text.toUtf8(), f.bytes) << "not what was stored";
    }
}

TEST(Funktionen, SchreibweiseZeichenweiseBehältDieLänge)
{
    // ß stays a single character, so the text keeps its six characters.
    EXPECT_EQ(ZeichenweiseGroß(QStringLiteral("straße")), QStringLiteral("STRAßE"));
    // Lowering character by character gives one character out for each character in, so the eight
    // of "İSTANBUL" stay eight.
    EXPECT_EQ(ZeichenweiseKlein(QStringLiteral("İSTANBUL")).size(), 8);
    EXPECT_EQ(WortanfängeGroßSchreiben(QStringLiteral("İSTANBUL GRÜßT"), false), QStringLiteral("İstanbul Grüßt"));
}

// The shipped data beside the program (a build tree, an unpacked archive)
// wins over an installed copy under ../share: a program started from there
// reads its own, never an older installation's, and keeps its files beside
// itself. Only without it is the program taken as installed. Seen by a
// small program over the same functions, copied to the place in question.
TEST(Funktionen, DatenNebenDemProgrammVorDenInstallierten)
{
    // The helper program is looked for relative to the test executable's own folder.
    const QString werkzeug = QCoreApplication::applicationDirPath() + "/../tools/datenordner";
    ASSERT_TRUE(QFileInfo::exists(werkzeug)) << werkzeug.toStdString();
    const struct {
        const char* name;
        bool daneben, installiert;
        const char* daten;    // the folder found, below the tree; its Ineturl.dat names it
        const char* programm; // where the program keeps its files
    } fälle[] = {{"beide", true, true, "bin/share/kalvero", "bin"},
                 {"nur daneben", true, false, "bin/share/kalvero", "bin"},
                 {"nur installiert", false, true, "share/kalvero", "XDG_DATA_HOME/Kalvero/Kalvero"},
                 {"keine", false, false, "bin/share/kalvero", "bin"}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        QTemporaryDir baum;
        // The program sees its folder with every link resolved.
        const QDir wurzel(QFileInfo(baum.path()).canonicalFilePath());
        ASSERT_TRUE(QDir().mkpath(baum.filePath("bin")));
        const QString programm = baum.filePath("bin/datenordner");
        ASSERT_TRUE(QFile::copy(werkzeug, programm));
        // The first candidate lies beside the copied program, the second is ../share/kalvero seen
        // from bin; each gets an Ineturl.dat holding its own relative name.
        for (const auto& [da, ordner] : {std::pair(fall.daneben, "bin/share/kalvero"), std::pair(fall.installiert, "share/kalvero")}) {
            if (!da)
                continue;
            ASSERT_TRUE(QDir().mkpath(baum.filePath(ordner)));
            QFile f(baum.filePath(QString(ordner) + "/Ineturl.dat"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ordner);
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // XDG_DATA_HOME points into the tree so the installed case puts its program folder there,
        // not in the real user's home.
        env.insert("XDG_DATA_HOME", baum.filePath("XDG_DATA_HOME"));
        p.setProcessEnvironment(env);
        p.start(programm, {});
        // Waits up to 30 seconds for the child to end.
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0);
        // The child prints two lines, "daten=" and "programm=", each followed by an absolute
        // folder.
        const QStringList zeilen = QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(zeilen.size(), 2);
        EXPECT_EQ(zeilen[0], "daten=" + wurzel.filePath(fall.daten));
        EXPECT_EQ(zeilen[1], "programm=" + wurzel.filePath(fall.programm));
        // mid(6) drops the six characters of "daten=".
        QFile gelesen(zeilen[0].mid(6) + "/Ineturl.dat");
        // Without either folder there is no Ineturl.dat to read; otherwise its content proves
        // which copy was chosen.
        if (fall.daneben || fall.installiert) {
            ASSERT_TRUE(gelesen.open(QIODevice::ReadOnly));
            EXPECT_EQ(gelesen.readAll(), fall.daten);
        }
    }
}
