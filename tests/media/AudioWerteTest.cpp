// Bitrate, duration and first frame of made files as medieninfo-dump reads
// them, against mutagen and TagLib where those two agree: Xing, Info and VBRI
// headers, tags at the end that are no audio, files cut short, and tags
// stacked at the start.

#include "support/Mp3Bauer.h"
#include "support/Mutagen.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>

using namespace Mp3Bauer;

namespace {

QByteArray Le32(quint32 n)
{
    QByteArray b(4, '\0');
    qToLittleEndian(n, b.data());
    return b;
}

// An APE tag of one item of `wert`: version 2000 with or without its
// header, or version 1000 (never one).
QByteArray ApeTag(const QByteArray& wert, bool mitKopf, int version = 2000)
{
    const QByteArray items = Le32(quint32(wert.size())) + Le32(0) + QByteArray("Title", 6) + wert;
    const auto rand = [&](bool kopf) {
        quint32 flags = mitKopf ? 0x80000000u : 0;
        if (kopf)
            flags |= 0x20000000u;
        return QByteArray("APETAGEX") + Le32(quint32(version)) + Le32(quint32(items.size() + 32)) + Le32(1) + Le32(flags)
               + QByteArray(8, '\0');
    };
    return (mitKopf ? rand(true) : QByteArray()) + items + rand(false);
}

QByteArray Lyrics3v2(const QByteArray& text)
{
    const QByteArray inhalt = "LYRICSBEGIN" + QByteArray("IND0000210") + "LYR" + QByteArray::number(text.size()).rightJustified(5, '0') + text;
    return inhalt + QByteArray::number(inhalt.size()).rightJustified(6, '0') + "LYRICS200";
}

QByteArray Lyrics3v1(const QByteArray& text) { return "LYRICSBEGIN" + text + "LYRICSEND"; }

QByteArray V1() { return Id3v1Block({.titel = "Titel"}); }

// 44.1 kHz layer III frames of 128, 192 and 256 kbit/s in turn: 192 kbit/s on average.
QByteArray Wechselnd(int anzahl)
{
    QByteArray d;
    for (int i = 0; i < anzahl; ++i) {
        Frame f;
        f.bitrate = i % 3 == 0 ? 128 : i % 3 == 1 ? 192 : 256;
        d.append(f.Bytes());
    }
    return d;
}

Frame Rate(int kbit)
{
    Frame f;
    f.bitrate = kbit;
    return f;
}

// A tag of `größe` bytes in all: zero padding, or a cover of bytes that
// look like frames.
QByteArray Tag(int version, int größe, bool syncs = false)
{
    Id3v2Tag t;
    t.version = version;
    t.fußzeile = version == 4;
    const int rand = version == 4 ? 20 : 10;
    if (syncs) {
        QByteArray bild = QByteArray("\0image/jpeg\0\x03\0", 14);
        const QByteArray frame = Rate(128).Bytes();
        while (bild.size() < größe - rand - 10)
            bild.append(frame);
        bild.truncate(größe - rand - 10);
        t.frames = {RohFrame("APIC", bild)};
    } else {
        t.frames = {TextFrame("TIT2", QStringLiteral("T"))};
        t.padding = größe - rand - 12;
    }
    const QByteArray b = t.Bytes();
    EXPECT_EQ(b.size(), größe);
    return b;
}

enum Leser { Keiner = 0, Mutagen = 1, TagLibLeser = 2, Beide = 3 };

struct Fall {
    const char* name;
    QByteArray daten;
    int bitrate;
    int dauer;
    qint64 position = 0;
    int gleich = Beide;  // the readers that give the same bitrate and duration
    int frames = -2;     // -2: not compared
};

std::vector<Fall> Fälle()
{
    std::vector<Fall> f;
    const Frame f128 = Rate(128), f64 = Rate(64);
    const int l128 = f128.Länge(), l64 = f64.Länge();
    const QByteArray cbr = Frames(f128, 2000); // 52.2 s

    // Constant rate behind an "Info" frame of a rate of its own (as ffmpeg writes it).
    f.push_back({"info at 64 over 128", XingFrame(f64, 2000, quint32(l64 + 2000 * l128), true) + cbr + V1(), 128, 52});
    // Both readers take the Info frame's rate where it counts no bytes.
    f.push_back({"info without byte count", XingFrame(f64, 2000, std::nullopt, true) + cbr, 128, 52, 0, Keiner});
    f.push_back({"info without frame count", XingFrame(f64, std::nullopt, std::nullopt, true) + cbr, 128, 52, 0, Keiner, 1996});

    // Tags at the end are no audio: a constant rate's duration and frame count.
    const QByteArray groß(100000, 'a');
    f.push_back({"ape with header before id3v1", cbr + ApeTag(groß, true) + V1(), 128, 52, 0, TagLibLeser, 1995});
    f.push_back({"ape v1 at the end", cbr + ApeTag(groß, false, 1000), 128, 52, 0, TagLibLeser, 1995});
    f.push_back({"ape without header behind id3v1", cbr + V1() + ApeTag(groß, false), 128, 52, 0, TagLibLeser, 1995});
    f.push_back({"lyrics3 v2 and id3v1", cbr + Lyrics3v2(groß.left(90000)) + V1(), 128, 52, 0, TagLibLeser, 1995});
    f.push_back({"lyrics3 v1 and id3v1", cbr + Lyrics3v1(groß.left(5100)) + V1(), 128, 52, 0, TagLibLeser, 1995});
    f.push_back({"lyrics3 v2, ape and id3v1", cbr + Lyrics3v2(groß.left(9000)) + ApeTag(groß, true) + V1(), 128, 52, 0, TagLibLeser, 1995});
    f.push_back({"ape, lyrics3 v2 and id3v1", cbr + ApeTag(groß, true) + Lyrics3v2(groß.left(9000)) + V1(), 128, 52, 0, Keiner, 1995});
    // An APE footer claiming more than the file holds is not taken.
    QByteArray falsch = ApeTag("x", false);
    falsch.replace(falsch.size() - 20, 4, Le32(50000000));
    f.push_back({"ape size beyond the file", cbr + falsch, 128, 52, 0, Keiner, 1996});

    // Variable rate: the header's byte count, else the bytes between the tags
    // (the readers then take the Xing frame's own rate).
    const QByteArray vbr = Wechselnd(600); // 15.7 s of 192 kbit/s on average
    const quint32 vbrBytes = quint32(l128 + vbr.size());
    f.push_back({"xing with byte count", Tag(3, 2048) + XingFrame(f128, 600, vbrBytes) + vbr + ApeTag(groß, true) + V1(), 192, 15, 2048});
    f.push_back({"xing without byte count, ape and id3v1", XingFrame(f128, 600, std::nullopt) + vbr + ApeTag(groß, true) + V1(), 192, 15, 0, Keiner});
    f.push_back({"xing without byte count, lyrics3", XingFrame(f128, 600, std::nullopt) + vbr + Lyrics3v2(groß.left(50000)), 192, 15, 0, Keiner});
    // A byte count of 1 is none (the readers give 0).
    f.push_back({"xing with implausible byte count", XingFrame(f128, 600, 1) + vbr + V1(), 192, 15, 0, Keiner});
    // Ten frames cannot hold 375 KB: the frames in the first 128 KiB tell.
    f.push_back({"xing with a frame count far too small", XingFrame(f128, 10, std::nullopt) + vbr, 191, 0, 0, Keiner});
    // In a short file the Xing frame's own bytes weigh: the average leaves them out.
    const QByteArray kurz = Wechselnd(30);
    f.push_back({"short xing with byte count", XingFrame(f128, 30, quint32(l128 + kurz.size())) + kurz, 192, 0, 0, Keiner, 30});
    f.push_back({"short xing without byte count", XingFrame(f128, 30, std::nullopt) + kurz + V1(), 192, 0, 0, Keiner, 30});

    // Cut short: the rate of what is there, the duration the header gives.
    const QByteArray ganz = XingFrame(f128, 600, vbrBytes) + vbr;
    f.push_back({"xing cut to a tenth", ganz.left(ganz.size() / 10), 192, 15, 0, Beide, 600});
    f.push_back({"xing cut in the second frame", ganz.left(l128 + 300), 192, 15});
    QByteArray hoch;
    for (int i = 0; i < 200; ++i)
        hoch.append(Rate(i % 2 ? 256 : 320).Bytes());
    // 3000 frames promised, 200 there (a tag behind them); the readers take the Xing frame's rate.
    f.push_back({"xing without byte count cut", XingFrame(f128, 3000, std::nullopt) + hoch.left(hoch.size() - 99) + V1(), 288, 78, 0, Keiner, 3000});
    // Cut at a frame's end: the last frame counts, (320 + 32) / 2 kbit/s.
    f.push_back({"xing without byte count cut behind a frame", XingFrame(f128, 3000, std::nullopt) + Rate(320).Bytes() + Rate(32).Bytes() + V1(),
                 176, 78, 0, Keiner, 3000});
    // TagLib takes no frame without a second one.
    f.push_back({"xing without byte count, nothing behind", XingFrame(f128, 3000, std::nullopt), 128, 78, 0, Mutagen});
    QByteArray vbri;
    for (int i = 0; i < 500; ++i)
        vbri.append(Rate(i % 2 ? 160 : 224).Bytes());
    const QByteArray vbriGanz = VbriFrame(f128, 500, quint32(l128 + vbri.size())) + vbri;
    // mutagen takes no VBRI header without a table.
    f.push_back({"vbri cut to a fifth", vbriGanz.left(vbriGanz.size() / 5), 192, 13, 0, TagLibLeser});

    // Tags stacked at the start, together beyond 100 KiB.
    const QByteArray audio = Frames(f128, 400); // 10.4 s
    f.push_back({"three tags of 40 KiB", Tag(3, 40960) + Tag(4, 40960) + Tag(3, 40960) + audio, 128, 10, 3 * 40960});
    f.push_back({"a tag of 2 MiB behind a small one", Tag(3, 1000) + Tag(3, 2 << 20) + audio, 128, 10, 1000 + (2 << 20)});
    QByteArray leer;
    for (int i = 0; i < 20000; ++i)
        leer.append(Tag(3, 22));
    f.push_back({"20000 small tags", leer + XingFrame(f128, 600, vbrBytes) + vbr, 192, 15, leer.size()});
    // Covers full of frame headers: only the frames behind the tags are audio
    // (TagLib looks into the second tag).
    const QByteArray zweiFalsche = Tag(3, 60000, true) + Tag(3, 60000, true);
    f.push_back({"tags holding frame headers", zweiFalsche + XingFrame(f128, 600, vbrBytes) + vbr, 192, 15, 120000, Mutagen});
    // A tag claiming more than the file holds hides what lies behind it.
    Id3v2Tag riesig;
    riesig.frames = {TextFrame("TIT2", QStringLiteral("T"))};
    riesig.größenFeld = QByteArray("\x7F\x7F\x7F\x7F", 4);
    f.push_back({"a tag beyond the file's end behind a small one", Tag(3, 1000) + riesig.Bytes() + audio, 0, 0, 0, Mutagen});
    return f;
}

struct Gelesen {
    int bitrate = 0;
    int dauer = 0;
    int frames = 0;
    qint64 position = 0;
};

std::vector<Gelesen> Dump(const QStringList& pfade)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/../tools/medieninfo-dump", pfade);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    std::vector<Gelesen> g;
    for (const QByteArray& zeile : p.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(zeile).object();
        if (!o.isEmpty())
            g.push_back({o["Header_Bitrate"].toInt(), o["Header_Dauer"].toInt(), o["Header_Frames"].toInt(),
                         qint64(o["Header_Position"].toDouble())});
    }
    return g;
}

} // namespace

TEST(AudioWerte, BitrateUndDauerWieDieAnderenLeser)
{
    if (!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/../tools/medieninfo-dump"))
        GTEST_SKIP() << "medieninfo-dump not built";
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const std::vector<Fall> fälle = Fälle();
    QStringList pfade;
    for (size_t i = 0; i < fälle.size(); ++i)
        pfade << DateiSchreiben(ordner, QStringLiteral("f%1.mp3").arg(i), fälle[i].daten);
    const std::vector<Gelesen> wir = Dump(pfade);
    ASSERT_EQ(wir.size(), fälle.size());
    const QString python = testhilfe::MutagenPython();
    const QStringList mutagen = python.isEmpty() ? QStringList() : testhilfe::Python(python, R"(
import sys, mutagen.mp3
for p in sys.argv[1:]:
    try:
        i = mutagen.mp3.MP3(p).info
        print(i.bitrate, i.length)
    except Exception:
        print("- -")
)", pfade);

    for (size_t i = 0; i < fälle.size(); ++i) {
        const Fall& fall = fälle[i];
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(wir[i].bitrate, fall.bitrate);
        EXPECT_EQ(wir[i].dauer, fall.dauer);
        EXPECT_EQ(wir[i].position, fall.position);
        if (fall.frames != -2)
            EXPECT_EQ(wir[i].frames, fall.frames);
        if ((fall.gleich & Mutagen) && i < size_t(mutagen.size())) {
            const QStringList m = mutagen[i].split(' ');
            EXPECT_EQ(std::lround(m.value(0).toDouble() / 1000), fall.bitrate) << "mutagen";
            EXPECT_EQ(int(m.value(1).toDouble()), fall.dauer) << "mutagen";
        }
        if (fall.gleich & TagLibLeser) {
            TagLib::MPEG::File t(QFile::encodeName(pfade[i]).constData(), true, TagLib::AudioProperties::Accurate);
            EXPECT_TRUE(t.isValid() && t.audioProperties()) << "TagLib";
            if (!t.isValid() || !t.audioProperties())
                continue;
            EXPECT_EQ(t.audioProperties()->bitrate(), fall.bitrate) << "TagLib";
            EXPECT_EQ(t.audioProperties()->lengthInMilliseconds() / 1000, fall.dauer) << "TagLib";
            EXPECT_EQ(t.firstFrameOffset(), fall.position) << "TagLib";
        }
    }
}
