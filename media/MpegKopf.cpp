/*
 * Reads MPEG audio frame headers and derives a stream's bitrate, duration and frame count from
 * them. MpegKopfLesen decodes four header bytes. MpegRahmenSuchen scans a byte window for the
 * first header that a second header confirms, and reads any Xing/Info/VBRI header inside that
 * frame. When the window ends too soon, MpegRahmenSuchen returns MehrDaten so the caller can
 * supply more bytes. For a truncated Xing stream, MpegFramesZählenNötig, MpegZählenAb and
 * MpegFramesZählen fill the counted fields before MpegWerteBerechnen turns the result into values.
 * MpegKopfÜbernehmen copies those values into a MedienInfo, and the bit-text helpers at the end
 * work independently.
 */
#include "media/MpegKopf.h"

#include "media/MedienDatei.h"

#include <QtEndian>
#include <cmath>
#include <limits>

namespace {

// kbit/s by bitrate index; rows: MPEG-1 layer I, II, III, MPEG-2/2.5 layer I, layer II/III.
constexpr int kBitraten[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
// Rows are MPEG-1, MPEG-2 and MPEG-2.5; columns follow the two sample-rate bits, whose value 3 is
// rejected before lookup.
constexpr int kFrequenzen[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

// Version, layer and sample rate: what must stay the same from frame to frame.
constexpr quint32 kStromMaske = 0xFFFE0C00u;

// Longest frame a free-format stream may have that we still follow.
constexpr qint64 kFreiesFormatMax = 8192;

quint32 be32(const char* p)
{
    return qFromBigEndian<quint32>(p);
}

int BitratenZeile(int version, int layer)
{
    return version == 1 ? layer - 1 : (layer == 1 ? 3 : 4);
}

} // namespace

int MpegKopf::SamplesProFrame() const
{
    if (layer == 1)
        return 384;
    // Only MPEG-2 and MPEG-2.5 layer III halve the frame to 576 samples.
    if (layer == 2 || version == 1)
        return 1152;
    return 576;
}

int MpegKopf::FrameLänge() const
{
    if (bitrate <= 0 || frequenz <= 0)
        return 0;
    const int pad = padding ? 1 : 0;
    if (layer == 1)
        return (12 * bitrate * 1000 / frequenz + pad) * 4;
    // Integer division throughout; e.g. MPEG-1 layer III at 128 kbit/s and 44100 Hz: 144 * 128000
    // / 44100 = 417, or 418 padded.
    return SamplesProFrame() / 8 * bitrate * 1000 / frequenz + pad;
}

double MpegKopf::MittlereFrameLänge() const
{
    if (bitrate <= 0 || frequenz <= 0)
        return 0;
    // The fractional average without padding (417.96 for the example above) keeps a frame count of
    // a long stream from drifting.
    return SamplesProFrame() / 8.0 * bitrate * 1000.0 / frequenz;
}

int MpegKopf::MindestBitrate() const
{
    // Index 1 is the lowest nonzero rate and index 14 the highest; a header with layer 0, as
    // default-constructed, yields 0.
    return layer < 1 ? 0 : kBitraten[BitratenZeile(version, layer)][1];
}

int MpegKopf::HöchstBitrate() const
{
    return layer < 1 ? 0 : kBitraten[BitratenZeile(version, layer)][14];
}

int MpegKopf::XingOffset() const
{
    const bool mono = modus == 3;
    // Four header bytes plus the side information: 32 or 17 bytes for MPEG-1, 17 or 9 otherwise;
    // e.g. MPEG-1 stereo gives 36.
    if (version == 1)
        return 4 + (mono ? 17 : 32);
    return 4 + (mono ? 9 : 17);
}

QString MpegKopf::ModusText() const
{
    static const char* const texte[4] = {"Stereo", "Joint Stereo", "Dual Channel", "Single Channel"};
    return QString::fromLatin1(texte[modus & 3]);
}

QString MpegKopf::EmphasisText() const
{
    static const char* const texte[4] = {"Nein", "50/15", "Reserviert", "CCITT J 17"};
    return QString::fromLatin1(texte[emphasis & 3]);
}

std::optional<MpegKopf> MpegKopfLesen(QByteArrayView b)
{
    if (b.size() < 4)
        return std::nullopt;
    const quint32 h = be32(b.data());
    // All eleven sync bits must be set.
    if ((h & 0xFFE00000u) != 0xFFE00000u)
        return std::nullopt;
    MpegKopf k;
    k.roh = h;
    // Version bits value 1 is reserved and rejects the header.
    switch ((h >> 19) & 3) {
    case 0: k.version = 25; break;
    case 2: k.version = 2; break;
    case 3: k.version = 1; break;
    default: return std::nullopt;
    }
    const int layerBits = (h >> 17) & 3;
    if (layerBits == 0)
        return std::nullopt;
    // Layer bits 3, 2, 1 mean layers I, II, III.
    k.layer = 4 - layerBits;
    // A protection bit of 0 means a 16-bit CRC follows the header.
    k.crc = ((h >> 16) & 1) == 0;
    const int bitIndex = (h >> 12) & 15;
    const int freqIndex = (h >> 10) & 3;
    if (bitIndex == 15 || freqIndex == 3)
        return std::nullopt;
    k.bitrate = kBitraten[BitratenZeile(k.version, k.layer)][bitIndex];
    k.frequenz = kFrequenzen[k.version == 1 ? 0 : (k.version == 2 ? 1 : 2)][freqIndex];
    k.padding = (h >> 9) & 1;
    k.privat = (h >> 8) & 1;
    k.modus = (h >> 6) & 3;
    k.copyright = (h >> 3) & 1;
    k.original = (h >> 2) & 1;
    k.emphasis = h & 3;
    return k;
}

namespace {

// Xing/Info or VBRI in the first frame (`frame` = its bytes as far as read).
void VbrKopfLesen(QByteArrayView frame, MpegErgebnis& e)
{
    // Counts of 0 become -1 (none); a frame count above the qint32 range is likewise dropped.
    const auto frameZahl = [](quint32 n) -> qint64 { return n > 0 && n <= quint32(std::numeric_limits<qint32>::max()) ? qint64(n) : -1; };
    const auto byteZahl = [](quint32 n) -> qint64 { return n > 0 ? qint64(n) : -1; };
    // A CRC puts two more bytes in front of the side information.
    for (int off : {e.kopf.XingOffset(), e.kopf.XingOffset() + 2}) {
        // The offset two bytes further is tried only for a CRC-protected frame.
        if (off == e.kopf.XingOffset() + 2 && !e.kopf.crc)
            break;
        if (frame.size() < off + 8)
            continue;
        const QByteArrayView id = frame.sliced(off, 4);
        const bool xing = id == QByteArrayView("Xing");
        if (!xing && id != QByteArrayView("Info"))
            continue;
        e.xing = xing;
        e.info = !xing;
        const quint32 flags = be32(frame.data() + off + 4);
        int feld = off + 8;
        // Flag bit 0 announces the frame count; its four bytes are skipped even when not readable
        // so the byte count, flag bit 1, is read at its right place.
        if (flags & 1) {
            if (frame.size() >= feld + 4)
                e.vbrFrames = frameZahl(be32(frame.data() + feld));
            feld += 4;
        }
        if ((flags & 2) && frame.size() >= feld + 4)
            e.vbrBytes = byteZahl(be32(frame.data() + feld));
        // The first Xing/Info id ends the search; VBRI is then not looked for.
        return;
    }
    // VBRI sits at a fixed 36 bytes, with its byte count at +10 and its frame count at +14; it
    // also sets xing, since it marks variable bitrate.
    constexpr int vbri = 4 + 32;
    if (frame.size() >= vbri + 18 && frame.sliced(vbri, 4) == QByteArrayView("VBRI")) {
        e.xing = true;
        e.vbri = true;
        e.vbrBytes = byteZahl(be32(frame.data() + vbri + 10));
        e.vbrFrames = frameZahl(be32(frame.data() + vbri + 14));
    }
}

} // namespace

MpegErgebnis MpegRahmenSuchen(QByteArrayView daten, qint64 basis, qint64 von, qint64 bis, qint64 audioEnde)
{
    MpegErgebnis e;
    const qint64 datenEnde = basis + daten.size();
    const auto* d = reinterpret_cast<const unsigned char*>(daten.data());
    // Returns a copy of the result marked MehrDaten, with the offset the caller should resume at.
    const auto mehr = [&](qint64 ab) {
        e.status = MpegErgebnis::MehrDaten;
        e.weiterAb = ab;
        return e;
    };
    von = std::max(von, basis);
    bis = std::min(bis, audioEnde);
    for (qint64 p = von; p < bis; ++p) {
        if (p + 4 > datenEnde)
            return p + 4 <= audioEnde ? mehr(p) : e;
        const qint64 i = p - basis;
        // A cheap check of the first sync bits before the full decode.
        if (d[i] != 0xFF || (d[i + 1] & 0xE0) != 0xE0)
            continue;
        const auto k = MpegKopfLesen(daten.sliced(i, 4));
        if (!k)
            continue;
        bool bestätigt = false;
        int folgeBitrate = 0;
        if (k->bitrate == 0) {
            // Free format: the next header of the same stream must follow within reach.
            const qint64 ende = std::min(p + kFreiesFormatMax, audioEnde - 4);
            // The whole window must be in `daten`, else a missing confirmation could be an
            // artifact of the buffer.
            if (ende > datenEnde - 4)
                return mehr(p);
            for (qint64 q = p + 4; q <= ende && !bestätigt; ++q) {
                const qint64 j = q - basis;
                if (d[j] != 0xFF)
                    continue;
                const auto n = MpegKopfLesen(daten.sliced(j, 4));
                // Only another free-format header of the same version, layer and sample rate
                // confirms the frame.
                bestätigt = n && n->bitrate == 0 && (n->roh & kStromMaske) == (k->roh & kStromMaske);
            }
        } else {
            const qint64 nächster = p + k->FrameLänge();
            // A frame ending exactly at audioEnde needs no successor; one ending between
            // audioEnde-3 and audioEnde stays unconfirmed.
            if (nächster == audioEnde) {
                bestätigt = true;
            } else if (nächster + 4 <= audioEnde) {
                if (nächster + 4 > datenEnde)
                    return mehr(p);
                const auto n = MpegKopfLesen(daten.sliced(nächster - basis, 4));
                bestätigt = n && (n->roh & kStromMaske) == (k->roh & kStromMaske);
                if (bestätigt)
                    folgeBitrate = n->bitrate;
            }
        }
        if (!bestätigt)
            continue;
        e.status = MpegErgebnis::Gefunden;
        e.position = p;
        e.kopf = *k;
        e.folgeBitrate = folgeBitrate;
        // Free-format frames have no computable length, so no VBR header is read from them.
        if (k->bitrate > 0) {
            // The VBR header is read only from bytes of this frame that are actually in `daten`.
            const qint64 länge = std::min<qint64>(k->FrameLänge(), datenEnde - p);
            VbrKopfLesen(daten.sliced(i, länge), e);
        }
        return e;
    }
    return e;
}

namespace {

// The bitrate of a Xing or VBRI stream of `sekunden`: the average over the
// bytes its header counts, else over the bytes up to `audioEnde`, else (a
// file cut short, or a frame count far too small) over the frames counted; 0
// when those are needed but not counted yet.
double VbrBitrate(const MpegErgebnis& e, qint64 audioEnde, double sekunden)
{
    const MpegKopf& k = e.kopf;
    // The frame count of a Xing header leaves its own frame out.
    const qint64 eigene = e.vbri ? 0 : k.FrameLänge();
    const auto rate = [&](double bytes) { return bytes * 8.0 / sekunden / 1000.0; };
    // An average must lie within the rates a frame can have.
    const auto plausibel = [&](double r) { return r >= k.MindestBitrate() - 0.5 && r < k.HöchstBitrate() + 0.5; };
    // E.g. vbrBytes 4,000,417 minus a 417-byte first frame over 250 s gives 4,000,000 * 8 / 250 /
    // 1000 = 128 kbit/s.
    if (e.vbrBytes > eigene && plausibel(rate(double(e.vbrBytes - eigene))))
        return rate(double(e.vbrBytes - eigene));
    const double zwischen = rate(double(std::max<qint64>(0, audioEnde - e.position - eigene)));
    if (plausibel(zwischen))
        return zwischen;
    if (e.gezählteFrames > 0)
        return e.gezählteBytes * 8.0 / (double(e.gezählteFrames) * k.SamplesProFrame() / k.frequenz) / 1000.0;
    return 0;
}

} // namespace

bool MpegFramesZählenNötig(const MpegErgebnis& e, qint64 audioEnde)
{
    const MpegKopf& k = e.kopf;
    // Counting applies only to a found Xing/VBRI frame with a frame count, not free format, and
    // not yet counted.
    if (e.status != MpegErgebnis::Gefunden || !e.xing || e.vbrFrames <= 0 || k.bitrate <= 0 || k.frequenz <= 0
        || e.gezählteFrames > 0)
        return false;
    // True exactly when neither the header's byte count nor the file's bytes give a plausible
    // rate.
    return VbrBitrate(e, audioEnde, double(e.vbrFrames) * k.SamplesProFrame() / k.frequenz) <= 0;
}

qint64 MpegZählenAb(const MpegErgebnis& e)
{
    return e.position + e.kopf.FrameLänge();
}

void MpegFramesZählen(QByteArrayView daten, qint64 basis, qint64 von, MpegErgebnis& e)
{
    e.gezählteFrames = 0;
    e.gezählteBytes = 0;
    // The end is the data's end or kMpegZählweite past `von`, whichever comes first.
    const qint64 ende = basis + std::min<qint64>(daten.size(), kMpegZählweite + (von - basis));
    for (qint64 p = std::max(von, basis); p + 4 <= ende;) {
        const auto k = MpegKopfLesen(daten.sliced(p - basis, 4));
        // Counting stops at the first byte that is not a header of this stream, at a zero-length
        // (free-format) frame, or at a frame reaching past the end, so only whole frames count.
        if (!k || (k->roh & kStromMaske) != (e.kopf.roh & kStromMaske) || k->FrameLänge() <= 0
            || p + k->FrameLänge() > ende)
            return;
        ++e.gezählteFrames;
        e.gezählteBytes += k->FrameLänge();
        p += k->FrameLänge();
    }
}

MpegWerte MpegWerteBerechnen(const MpegErgebnis& e, qint64 audioEnde)
{
    MpegWerte w;
    const MpegKopf& k = e.kopf;
    // Not found or free format: the defaults, bitrate 0, duration 0, frames -1.
    if (e.status != MpegErgebnis::Gefunden || k.bitrate <= 0 || k.frequenz <= 0)
        return w; // free format: duration 0, frames unknown
    const double audioBytes = double(std::max<qint64>(0, audioEnde - e.position));
    const auto begrenzt = [](double x) { return qint32(std::clamp(x, 0.0, double(std::numeric_limits<qint32>::max()))); };
    // The audio of an "Info" file has the rate of the frames behind it.
    MpegKopf audio = k;
    if (e.info && e.folgeBitrate > 0)
        audio.bitrate = e.folgeBitrate;
    if (e.vbrFrames > 0) {
        // E.g. 10000 frames * 1152 / 44100 = 261.2 s, so dauer is 261.
        const double sekunden = double(e.vbrFrames) * k.SamplesProFrame() / k.frequenz;
        w.frames = qint32(e.vbrFrames);
        w.dauer = begrenzt(std::floor(sekunden));
        w.bitrate = audio.bitrate;
        // Never 0: with nothing counted the first frame's rate stands.
        if (const double r = e.xing ? VbrBitrate(e, audioEnde, sekunden) : 0; r > 0)
            w.bitrate = std::max(1, begrenzt(std::round(r)));
        return w;
    }
    w.bitrate = audio.bitrate;
    // Constant bitrate: e.g. 4,000,000 bytes at 128 kbit/s give 250 s.
    w.dauer = begrenzt(std::floor(audioBytes * 8.0 / audio.bitrate / 1000.0));
    // Divides by the unpadded average length so padded frames do not skew the count.
    w.frames = begrenzt(std::round(audioBytes / audio.MittlereFrameLänge()));
    return w;
}

void MpegKopfÜbernehmen(const MpegErgebnis& e, qint64 audioEnde, MedienInfo& m)
{
    if (e.status != MpegErgebnis::Gefunden)
        return;
    const MpegKopf& k = e.kopf;
    const MpegWerte w = MpegWerteBerechnen(e, audioEnde);
    // Offsets beyond the qint32 range are stored as its maximum.
    m.Header_Position = qint32(std::min<qint64>(e.position, std::numeric_limits<qint32>::max()));
    m.Header_VBR = e.xing;
    m.Header_Version = qint16(k.version);
    m.Header_Layer = qint16(k.layer);
    m.Header_Modus = k.ModusText();
    m.Header_Emphasis = k.EmphasisText();
    m.Header_Frequenz = k.frequenz;
    m.Header_Bitrate = w.bitrate;
    m.Header_Dauer = w.dauer;
    m.Header_Frames = w.frames;
    m.Header_Original = k.original;
    m.Header_Copyright = k.copyright;
    m.Header_Padding = k.padding;
    m.Header_Privat = k.privat;
    m.Header_CRC = k.crc;
}

MedienInfo Mp3HeaderLesen(const QString& strDatei, const MedienInfo& udtAlt)
{
    MedienInfo m = udtAlt;
    MedienDatei datei(strDatei);
    // An unopened file returns the old record unchanged.
    if (!datei.Offen())
        return m;
    const qint64 audioEnde = datei.AudioEnde();
    // The first frame is searched from the position Id3v2Finden(0).ende() reports up to the audio
    // end.
    MpegKopfÜbernehmen(datei.ErstenFrameSuchen(datei.Id3v2Finden(0).ende(), audioEnde), audioEnde, m);
    return m;
}

// --- bit texts --------------------------------------------------------------

double BinärZuDouble(QStringView bits)
{
    double summe = 0;
    for (QChar c : bits)
        summe = summe * 2 + (c == QLatin1Char('1') ? 1 : 0);
    return summe;
}

std::optional<qint32> BinärZuZahl(QStringView bits)
{
    const double wert = std::round(BinärZuDouble(bits));
    // The value is never negative, so only the upper limit 2^31 is checked.
    if (wert >= 2147483648.0)
        return std::nullopt;
    return qint32(wert);
}

QString BytesZuBinär(const quint8 bytes[4])
{
    QString s;
    for (int i = 0; i < 4; ++i)
        for (int bit = 7; bit >= 0; --bit) {
            const bool eins = (bytes[i] >> bit) & 1;
            // A '0' is appended only after the first '1', dropping leading zeros; e.g. bytes {0,
            // 0, 1, 2} give "100000010".
            if (eins)
                s += QLatin1Char('1');
            else if (!s.isEmpty())
                s += QLatin1Char('0');
        }
    return s;
}

QString ZahlZuBinär(double zahl, int intBytes)
{
    QString s;
    if (intBytes < 1)
        return s;
    // The fraction is dropped first; e.g. 5.7 with one byte gives "00000101".
    double rest = std::floor(zahl);
    for (int k = intBytes * 8 - 1; k >= 0; --k) {
        const double p = std::ldexp(1.0, k);
        if (std::floor(rest / p) == 1) {
            s += QLatin1Char('1');
            rest -= p;
        } else {
            s += QLatin1Char('0');
        }
    }
    return s;
}

QString JaNeinText(const QVariant& wert)
{
    if (!wert.isValid() || wert.isNull())
        return QStringLiteral("Nein");
    // Bool is checked first; otherwise true would convert to 1, match neither -1 nor 0, and come
    // back as the text "true".
    if (wert.typeId() == QMetaType::Bool)
        return wert.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    bool zahl = false;
    const double d = wert.toDouble(&zahl);
    // A numeric -1 counts as yes and 0 as no; any other value is returned as its own text.
    if (zahl && d == -1)
        return QStringLiteral("Ja");
    if (zahl && d == 0)
        return QStringLiteral("Nein");
    const QString text = wert.toString();
    return text.isEmpty() ? QStringLiteral("Nein") : text;
}
