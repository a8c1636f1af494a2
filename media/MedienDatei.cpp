#include "media/MedienDatei.h"

#include "core/Funktionen.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Enough for a small tag and the first frames of most files.
constexpr qint64 kKopfBlock = 8 * 1024;
constexpr qint64 kFrameBlock = 4 * 1024;
// How far behind the tag the first frame is looked for.
constexpr qint64 kFrameSuchweite = 102400;
// Lyrics3 v1 holds at most 5100 bytes between its markers.
constexpr qint64 kLyrics3v1Max = 11 + 5100 + 9;
// Read at the end: an ID3v1 block and the end of a tag in front of it.
constexpr qint64 kSchluss = 128 + 32;
// Tags at the end taken off at most: a file of nothing but tags still costs a few reads.
constexpr int kEndTagsMax = 16;

quint32 le32(const char* p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 | quint32(quint8(p[3])) << 24;
}

// The length of a tag that ends at the end of `schluss` (the bytes in front of
// the end: 128 or more where an ID3v1 block may end there, else 32 or fewer),
// which lies `ende` bytes into the file; 0 when there is none. Lyrics3 v1 has
// no length: -1 then.
qint64 EndTagLänge(QByteArrayView schluss, qint64 ende)
{
    const qint64 n = schluss.size();
    if (n >= 128 && schluss.sliced(n - 128).startsWith("TAG"))
        return 128;
    if (n >= 32 && schluss.sliced(n - 32).startsWith("APETAGEX")) {
        const char* fuß = schluss.data() + n - 32;
        const qint64 größe = le32(fuß + 12); // items and footer
        const quint32 flags = le32(fuß + 20);
        if (flags & (1u << 29)) // a header, not a footer
            return 0;
        const qint64 länge = größe + ((flags & (1u << 31)) ? 32 : 0);
        return größe >= 32 && länge <= ende ? länge : 0;
    }
    if (n >= 15 && schluss.sliced(n - 9) == QByteArrayView("LYRICS200")) {
        qint64 größe = 0;
        for (char c : schluss.sliced(n - 15, 6)) {
            if (c < '0' || c > '9')
                return 0;
            größe = größe * 10 + (c - '0');
        }
        return größe >= 11 && größe + 15 <= ende ? größe + 15 : 0;
    }
    if (n >= 9 && schluss.sliced(n - 9) == QByteArrayView("LYRICSEND"))
        return -1;
    return 0;
}

} // namespace

MedienDatei::MedienDatei(const QString& pfad, bool schreiben)
{
    m_leseFehler = ENOENT;
    if (pfad.isEmpty())
        return;
    // Only a regular file: a FIFO would block the open, a device the reads.
    struct stat st;
    errno = 0;
    const int fd = ReguläreDateiÖffnen(pfad, &st, schreiben);
    if (fd < 0) {
        m_leseFehler = errno ? errno : EIO;
        return;
    }
    m_leseFehler = 0;
    m_fd = fd;
    m_länge = st.st_size;
    m_mtime = st.st_mtime;
    m_stand = DateiStandVon(st);
    m_modus = st.st_mode;
}

MedienDatei::~MedienDatei()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 MedienDatei::lesen(char* ziel, qint64 pos, qint64 n)
{
    qint64 gelesen = 0;
    while (gelesen < n) {
        const ssize_t r = ::pread(m_fd, ziel + gelesen, size_t(n - gelesen), off_t(pos + gelesen));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            // Every byte asked for lies inside the length seen at the open.
            if (m_leseFehler == 0)
                m_leseFehler = r < 0 ? errno : ESTALE;
            break;
        }
        gelesen += r;
    }
    if (m_abdruckFühren && gelesen > 0) {
        m_abdruck.Hinzufügen(ziel, gelesen);
        m_bereiche.emplace_back(pos, gelesen);
    }
    return gelesen;
}

bool MedienDatei::Unverändert()
{
    struct stat st;
    if (m_fd < 0)
        return false;
    if (::fstat(m_fd, &st) != 0) {
        if (m_leseFehler == 0)
            m_leseFehler = errno;
        return false;
    }
    const DateiStand jetzt = DateiStandVon(st);
    if (jetzt.größe != m_stand.größe || jetzt.geändertNs != m_stand.geändertNs) {
        if (m_leseFehler == 0)
            m_leseFehler = ESTALE;
        return false;
    }
    return true;
}

QByteArrayView MedienDatei::Lesen(qint64 pos, qint64 n)
{
    if (m_fd < 0 || pos < 0 || pos >= m_länge || n <= 0)
        return {};
    n = std::min(n, m_länge - pos);
    if (pos >= m_pufferAb && pos + n <= m_pufferAb + m_pufferLänge)
        return QByteArrayView(m_puffer.constData() + (pos - m_pufferAb), n);
    if (m_puffer.size() < n)
        m_puffer.resize(n);
    m_pufferAb = pos;
    m_pufferLänge = lesen(m_puffer.data(), pos, n);
    return QByteArrayView(m_puffer.constData(), m_pufferLänge);
}

QByteArray MedienDatei::Einlesen(qint64 pos, qint64 n)
{
    if (m_fd < 0 || pos < 0 || pos >= m_länge || n <= 0)
        return {};
    n = std::min(n, m_länge - pos);
    // What the head block holds already needs no second read.
    if (pos >= m_pufferAb && pos + n <= m_pufferAb + m_pufferLänge)
        return QByteArray(m_puffer.constData() + (pos - m_pufferAb), qsizetype(n));
    QByteArray b(qsizetype(n), Qt::Uninitialized);
    b.truncate(qsizetype(lesen(b.data(), pos, b.size())));
    return b;
}

QByteArrayView MedienDatei::Schluss()
{
    if (!m_schlussGelesen) {
        m_schlussGelesen = true;
        const qint64 n = std::min<qint64>(m_länge, kSchluss);
        if (m_fd >= 0 && n > 0) {
            m_schluss.resize(n);
            if (lesen(m_schluss.data(), m_länge - n, n) != n)
                m_schluss.clear();
        }
    }
    return m_schluss;
}

QByteArrayView MedienDatei::Id3v1Block()
{
    const QByteArrayView s = Schluss();
    if (s.size() < 128 || !s.sliced(s.size() - 128).startsWith("TAG"))
        return {};
    return s.sliced(s.size() - 128);
}

qint64 MedienDatei::AudioEnde()
{
    if (m_audioEnde >= 0)
        return m_audioEnde;
    qint64 ende = m_länge;
    const QByteArrayView gelesen = Schluss();
    // An ID3v1 block right in front of another is none; so the bytes of the
    // audio in front of the usual one are never read.
    bool v1Möglich = true;
    for (int i = 0; i < kEndTagsMax && ende > 0 && m_fd >= 0; ++i) {
        const qint64 n = std::min<qint64>(ende, v1Möglich ? kSchluss : 32);
        const qint64 ab = ende - n - (m_länge - gelesen.size());
        QByteArray weiter;
        if (ab < 0)
            weiter = Einlesen(ende - n, n);
        const QByteArrayView schluss = ab >= 0 ? gelesen.sliced(ab, n) : QByteArrayView(weiter);
        if (schluss.size() != n)
            break;
        qint64 länge = EndTagLänge(schluss, ende);
        if (länge < 0) {
            // Lyrics3 v1: its start marker lies at most 5100 bytes in front.
            const qint64 m = std::min(ende, kLyrics3v1Max);
            const QByteArray block = Einlesen(ende - m, m);
            const qint64 beginn = block.size() == m ? block.lastIndexOf("LYRICSBEGIN") : -1;
            länge = beginn >= 0 ? m - beginn : 0;
        }
        if (länge <= 0)
            break;
        v1Möglich = schluss.size() < 128 || !schluss.sliced(schluss.size() - 128).startsWith("TAG");
        ende -= länge;
    }
    m_audioEnde = ende;
    return ende;
}

Id3v2Fund MedienDatei::Id3v2Finden(qint64 lngBytes)
{
    Id3v2Fund fund;
    if (m_fd < 0)
        return fund;
    // "ID3" must start in front of this limit; its header may reach 9 bytes beyond.
    const qint64 grenze = lngBytes > 0 ? std::min(lngBytes, m_länge) : m_länge;
    const qint64 nötig = std::min(grenze + 9, m_länge);
    for (qint64 n = kKopfBlock;; n *= 4) {
        const qint64 gewollt = std::min(n, nötig);
        const QByteArrayView v = Lesen(0, gewollt);
        if (const auto k = Id3v2KopfLesen(v)) {
            fund.position = 0;
            fund.kopf = *k;
            return fund;
        }
        const qint64 suchEnde = std::min<qint64>(grenze, v.size());
        const MpegErgebnis mp = MpegRahmenSuchen(v, 0, 0, suchEnde, m_länge);
        const qint64 bis = mp.status == MpegErgebnis::Gefunden ? mp.position
                         : mp.status == MpegErgebnis::MehrDaten ? mp.weiterAb
                                                                 : suchEnde;
        const qint64 p = Id3v2KopfSuchen(v, bis);
        if (p >= 0) {
            fund.position = p;
            fund.kopf = *Id3v2KopfLesen(v.sliced(p, 10));
            return fund;
        }
        if (mp.status == MpegErgebnis::Gefunden || v.size() >= nötig || v.size() < gewollt)
            return fund;
    }
}

MpegErgebnis MedienDatei::ErstenFrameSuchen(qint64 start, qint64 audioEnde)
{
    MpegErgebnis e;
    // Tags stacked at the start are skipped whole by their sizes, however
    // many: their headers read in blocks of several, none of their bytes.
    while (m_fd >= 0 && start + 10 <= audioEnde && Id3v2KopfLesen(Lesen(start, 10))) {
        const QByteArrayView v = Lesen(start, std::min(kKopfBlock, audioEnde - start));
        qint64 p = 0;
        while (p + 10 <= v.size()) {
            const auto kopf = Id3v2KopfLesen(v.sliced(p, 10));
            if (!kopf)
                break;
            p += kopf->GesamtGröße();
        }
        if (p == 0)
            break;
        start += p;
    }
    if (m_fd < 0 || start >= audioEnde)
        return e;
    const qint64 bis = start + kFrameSuchweite + 1;
    qint64 n = kFrameBlock;
    for (;;) {
        const QByteArrayView v = Lesen(start, std::min(n, audioEnde - start));
        e = MpegRahmenSuchen(v, start, start, bis, audioEnde);
        if (e.status != MpegErgebnis::MehrDaten || qint64(v.size()) < std::min(n, audioEnde - start))
            break;
        n = std::max(n * 4, e.weiterAb - start + 8192 + 8);
    }
    if (MpegFramesZählenNötig(e, audioEnde)) {
        const qint64 ab = MpegZählenAb(e);
        MpegFramesZählen(Lesen(ab, std::min(audioEnde - ab, kMpegZählweite)), ab, ab, e);
    }
    return e;
}
