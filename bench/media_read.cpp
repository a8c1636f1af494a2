// Reads N made MP3 files (each an ID3v2 tag, 100 KB of audio frames and an
// ID3v1 block) with MedienInfosLesen and with TagLib, warm, and prints
//   figure ours_files_per_s, taglib_files_per_s, ours_vs_taglib;
// then a file whose tag holds 20 title frames compressed from 64 MiB each:
//   figure read_compressed_20x64mib_ms (one reading, the best of three).
// Usage: bench_media_read [N]   (default 10000)

#include "MachDateien.h"

#include "core/Einstellungen.h"
#include "core/Index.h"
#include "core/Standardwerte.h"
#include "media/MedienInfosLesen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>

namespace {

using bench::Syncsafe;
using bench::TextFrame;

// Builds one test MP3 file: an ID3v2.3 header with a syncsafe size, six text frames plus 512 bytes
// of zero padding, repeated 417-byte audio frames, then a 128-byte ID3v1 block whose title is
// "Titel" and whose last byte, the genre, is 17.
QByteArray Datei(int nummer)
{
    QByteArray frames = TextFrame("TIT2", "Titel Nummer " + QByteArray::number(nummer)) + TextFrame("TPE1", "Ein Interpret")
                      + TextFrame("TALB", "Ein Album") + TextFrame("TYER", "2001") + TextFrame("TRCK", QByteArray::number(nummer % 20 + 1))
                      + TextFrame("TCON", "Rock") + QByteArray(512, '\0');
    QByteArray d = QByteArray("ID3\x03\x00\x00", 6) + Syncsafe(quint32(frames.size())) + frames;
    // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes a frame.
    QByteArray frame("\xFF\xFB\x90\x64", 4);
    frame.append(QByteArray(413, '\x55'));
    // Whole frames are appended, so the file can exceed the size limit by up to one frame.
    while (d.size() < 100 * 1024 + frames.size())
        d.append(frame);
    QByteArray v1(128, '\0');
    v1.replace(0, 8, "TAGTitel");
    v1[127] = 17;
    return d + v1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 from atoi; the count is at least 1.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir ordner;
    if (!ordner.isValid())
        return 1;
    QStringList pfade;
    for (int i = 0; i < n; ++i) {
        const QString pfad = ordner.filePath(QStringLiteral("%1.mp3").arg(i));
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(Datei(i)) < 0)
            return 1;
        pfade << pfad;
    }

    // The index's file types come from the defaults, so StandardwerteSetzen must run before either
    // reader is used.
    StandardwerteSetzen();
    Index index;
    index.strDateiTypen = standardwerte().strStandardDateiTypen;
    index.strDateiTypArten = standardwerte().strStandardDateiTypArten;
    const auto unsere = [&] {
        qint64 summe = 0;
        for (const QString& p : pfade) {
            const MedienInfo m = MedienInfosLesen(index, p, LeereMedienInfo(), QStringLiteral("11"), false,
                                                  QStringLiteral("1"), QStringLiteral("1"));
            // The bitrate and both title lengths are summed. The sum keeps the work from being
            // skipped and lets the two readers be compared.
            summe += m.Header_Bitrate + m.Mp3_ID3v2_Titel.size() + m.Mp3_ID3v1_Titel.size();
        }
        return summe;
    };
    const auto taglib = [&] {
        qint64 summe = 0;
        for (const QString& p : pfade) {
            TagLib::MPEG::File f(QFile::encodeName(p).constData(), true, TagLib::AudioProperties::Average);
            if (f.audioProperties())
                summe += f.audioProperties()->bitrate();
            if (f.ID3v2Tag())
                summe += f.ID3v2Tag()->title().size();
            if (f.ID3v1Tag())
                summe += f.ID3v1Tag()->title().size();
        }
        return summe;
    };
    // Warm: every file is in the page cache before the clocks run.
    const qint64 prüfUns = unsere();
    const qint64 prüfTaglib = taglib();
    // A difference is only noted; the timings are still printed.
    if (prüfUns != prüfTaglib)
        std::fprintf(stderr, "note: the readers disagree (%lld vs %lld)\n", (long long)prüfUns, (long long)prüfTaglib);

    QElapsedTimer uhr;
    uhr.start();
    unsere();
    const double unsereSekunden = uhr.nsecsElapsed() / 1e9;
    uhr.restart();
    taglib();
    const double taglibSekunden = uhr.nsecsElapsed() / 1e9;

    // For example, 10000 files read in 0.5 s give 20000 files/s.
    const double unsereRate = n / unsereSekunden;
    const double taglibRate = n / taglibSekunden;
    std::printf("figure ours_files_per_s %.0f files/s\n", unsereRate);
    std::printf("figure taglib_files_per_s %.0f files/s\n", taglibRate);
    std::printf("figure ours_vs_taglib %.2f ratio\n", unsereRate / taglibRate);

    // A hostile tag: 20 title frames, each a stream that unpacks to 64 MiB.
    // Its reading unpacks no more than one tag's budget.
    const QByteArray körper = QByteArray(1, '\0') + QByteArray((64 << 20) - 1, 'a');
    // The frame header holds the ID, four size bytes filled in below, and flag bytes 0x00 0x80
    // (ID3v2.3 compression). It is followed by the four-byte size of the unpacked data.
    QByteArray gepackt = QByteArray("TIT2") + QByteArray(4, '\0') + QByteArray("\0\x80", 2) + QByteArray(4, '\0');
    qToBigEndian<quint32>(quint32(körper.size()), gepackt.data() + 10);
    // qCompress puts its own four-byte length in front; mid(4) drops it and leaves the zlib
    // stream.
    gepackt += qCompress(körper).mid(4);
    // The frame size excludes the 10-byte frame header but includes the unpacked-size field.
    qToBigEndian<quint32>(quint32(gepackt.size() - 10), gepackt.data() + 4);
    QByteArray frames;
    for (int i = 0; i < 20; ++i)
        frames += gepackt;
    const QString hostil = ordner.filePath(QStringLiteral("gepackt.mp3"));
    QFile h(hostil);
    // The made file follows without its 10-byte tag header, so its frames, audio and ID3v1 block
    // come after the hostile tag.
    if (!h.open(QIODevice::WriteOnly) || h.write(QByteArray("ID3\x03\x00\x00", 6) + Syncsafe(quint32(frames.size())) + frames) < 0
        || h.write(Datei(0).mid(10)) < 0)
        return 1;
    h.close();
    double besteMs = 1e9;
    // Only the fastest of the three readings is kept.
    for (int i = 0; i < 3; ++i) {
        uhr.restart();
        MedienInfosLesen(index, hostil, LeereMedienInfo(), QStringLiteral("11"), false, QStringLiteral("1"), QStringLiteral("1"));
        besteMs = std::min(besteMs, uhr.nsecsElapsed() / 1e6);
    }
    std::printf("figure read_compressed_20x64mib_ms %.1f ms\n", besteMs);
    return 0;
}
