#pragma once
// MPEG audio frame headers: decoding the four header bytes, finding the first
// real frame of a stream and reading a Xing/Info or VBRI header behind it.
// The parsers work on byte spans and never touch a file; Mp3HeaderLesen is
// the file-level entry point.

#include "core/MedienInfo.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <optional>

// The fields of one four-byte frame header.
struct MpegKopf {
    quint32 roh = 0;
    int version = 0;      // 1, 2 or 25 (MPEG-2.5)
    int layer = 0;        // 1..3
    bool crc = false;     // protected by a CRC (protection bit 0)
    int bitrate = 0;      // kbit/s; 0 = free format
    int frequenz = 0;     // Hz
    bool padding = false;
    bool privat = false;
    int modus = 0;        // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    bool copyright = false;
    bool original = false;
    int emphasis = 0;     // 0..3

    int SamplesProFrame() const;
    // Bytes of this frame, padding included; 0 for free format.
    int FrameLänge() const;
    // Frame length without padding as an average (for frame counts).
    double MittlereFrameLänge() const;
    // Where a Xing/Info header starts: behind the side information.
    int XingOffset() const;
    // Lowest and highest bitrate of this version and layer (kbit/s).
    int MindestBitrate() const;
    int HöchstBitrate() const;
    QString ModusText() const;
    QString EmphasisText() const;
};

// Decodes four header bytes; nothing when they are no valid header (no sync,
// reserved version or layer, bitrate index 15, sample-rate index 3).
std::optional<MpegKopf> MpegKopfLesen(QByteArrayView vierBytes);

// What the search behind a frame found.
struct MpegErgebnis {
    enum Status { Gefunden, Keiner, MehrDaten };
    Status status = Keiner;
    qint64 position = -1;   // file offset of the first frame
    qint64 weiterAb = -1;   // MehrDaten: bytes up to here were not enough
    MpegKopf kopf;
    // Xing/Info/VBRI header in the first frame.
    bool xing = false;      // "Xing" or VBRI: variable bitrate
    bool vbri = false;      // the header is VBRI
    bool info = false;      // "Info": a constant-bitrate file with a frame count
    qint64 vbrFrames = -1;  // frame count of that header, -1 when it gives none
    qint64 vbrBytes = -1;   // byte count of that header, -1 when it gives none
    // Bitrate of the frame behind the first; 0 when none was seen. An "Info"
    // frame may have a rate of its own, the audio's is this one.
    int folgeBitrate = 0;
    // Whole frames counted behind a Xing frame where the file holds fewer
    // bytes than its frame count needs (MpegFramesZählenNötig).
    qint64 gezählteFrames = 0;
    qint64 gezählteBytes = 0;
};

// Searches the first frame whose start lies in [von, bis) and which is
// confirmed by a following header of the same version, layer and sample rate
// at its computed length (or which ends exactly at `audioEnde`). `daten` holds
// the file's bytes from offset `basis`; all positions are file offsets.
// MehrDaten when `daten` ended before a decision could be made while the file
// has more bytes below `audioEnde`.
MpegErgebnis MpegRahmenSuchen(QByteArrayView daten, qint64 basis, qint64 von, qint64 bis, qint64 audioEnde);

// How far behind a Xing frame the frames of a file cut short are counted.
constexpr qint64 kMpegZählweite = 128 * 1024;
// Whether the bitrate of a Xing stream must come from the frames the file
// holds: its header gives no plausible byte count and the bytes up to
// `audioEnde` do not fit its frame count (too few: a file cut short).
bool MpegFramesZählenNötig(const MpegErgebnis& e, qint64 audioEnde);
// Where counting starts: behind the Xing frame.
qint64 MpegZählenAb(const MpegErgebnis& e);
// Counts the whole frames of the stream of `e` in `daten` (the file's bytes
// from `basis`) from `von` on, up to the first byte that starts none, into
// e.gezählteFrames and e.gezählteBytes, no further than kMpegZählweite.
void MpegFramesZählen(QByteArrayView daten, qint64 basis, qint64 von, MpegErgebnis& e);

// Bitrate, duration and frame count of a stream whose first frame `e` found
// and whose audio ends at `audioEnde`.
struct MpegWerte {
    int bitrate = 0;     // kbit/s
    int dauer = 0;       // whole seconds
    qint32 frames = -1;  // -1 = unknown
};
MpegWerte MpegWerteBerechnen(const MpegErgebnis& e, qint64 audioEnde);

// Writes the header fields of a found frame into the record.
void MpegKopfÜbernehmen(const MpegErgebnis& e, qint64 audioEnde, MedienInfo& info);

// The record with the header fields read from the file; `udtAlt` stays as it
// is. When no frame is found the header fields keep their values.
MedienInfo Mp3HeaderLesen(const QString& strDatei, const MedienInfo& udtAlt);

// --- bit texts ("0"/"1", most significant first) ---------------------------
// Value of a bit text; nothing when it does not fit 32 bits signed.
std::optional<qint32> BinärZuZahl(QStringView strBits);
double BinärZuDouble(QStringView strBits);
// Bit text of four bytes without leading zeros (four zero bytes give "").
QString BytesZuBinär(const quint8 bytes[4]);
// Exactly intBytes * 8 bits; "" for intBytes < 1.
QString ZahlZuBinär(double varZahl, int intBytes);
// "Ja" for true, "Nein" for false and empty values, else the value as text.
QString JaNeinText(const QVariant& varWert);
