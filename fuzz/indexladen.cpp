// Loads bytes as an index file with the loader's thresholds so low that a
// small file takes the way a large one takes (its lines split in pieces at
// once, records made by one thread and filled by others, each with a text
// table of its own; now and then the file read in pieces): its entries must
// be those its lines give read one after the other. The thresholds vary with
// the input, so that pieces begin everywhere.

#include "core/Einstellungen.h"
#include "core/IndexDatei.h"
#include "core/IndexZeile.h"
#include "core/Meldungen.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_datei;

void aufräumen() { QFile::remove(g_datei); }

void einrichten()
{
    g_datei = QDir::tempPath() + QStringLiteral("/kalvero_fuzz_indexladen_%1.kvx").arg(::getpid());
    std::atexit(aufräumen);
    einstellungen() = StandardEinstellungen();
    // A file of the old format is taken; every other question is declined
    // (a file seen being written is not waited for).
    DienstSetzen<MeldungsDienst>([](const Meldung& m) {
        if (m.knöpfe == Knöpfe::OK)
            return Antwort::OK;
        return m.text.contains(QStringLiteral("älteren Dateiformat")) ? Antwort::Ja : Antwort::Nein;
    });
}

// Whether `idx` holds the entries of `datei` as one thread reads them, line
// by line; only a file of the current format is compared (no zero byte, no
// byte order mark, a version line first).
bool wieZeileFürZeile(QByteArrayView datei, const Index& idx)
{
    if (!datei.startsWith("#TAG:kv") || datei.contains('\0'))
        return true;
    qsizetype weiter = 0;
    const qsizetype erste = ZeileAbgrenzen(datei, ÜblichesZeilenende(datei), weiter);
    if (VersionErkennen(datei.first(erste)).code < 0)
        return true;
    TextSpeicher texte;
    qint32 e = 0;
    for (const QByteArrayView& zeile : ZeilenTeilen(datei.sliced(weiter))) {
        if (!IstEintragszeile(zeile))
            continue;
        QString pfad;
        MedienInfo m;
        EintragszeileLesen(zeile, texte, pfad, m);
        if (++e > idx.lngIndexAnzahl || idx.strIndexPfad[size_t(e)] != pfad || !(idx.IndexDaten[size_t(e)] == m)
            || idx.intSuchErgebnis[size_t(e)] != 1)
            return false;
    }
    return e == idx.lngIndexAnzahl;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe)
{
    static const bool eingerichtet = (einrichten(), true);
    (void)eingerichtet;
    quint32 h = 2166136261u;
    for (size_t i = 0; i < größe; ++i)
        h = (h ^ daten[i]) * 16777619u;
    // Now and then the input over and over: records are made ahead of the
    // split only for more entries than an index has room for at first.
    QByteArray inhalt = QByteArray::fromRawData(reinterpret_cast<const char*>(daten), qsizetype(größe));
    if (h % 64 == 0 && größe > 0 && größe <= 2048)
        inhalt = inhalt.repeated(qsizetype(60000 / größe));
    {
        QFile f(g_datei);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(inhalt) != inhalt.size())
            std::abort();
    }
    IndexLadenStufen klein;
    klein.parallelAb = 1 + int(h % 3);
    klein.füllStück = 1 + int(h / 3 % 5);
    klein.teilMindestens = qsizetype(8) << (h / 15 % 5);
    // Read in pieces now and then: it takes two threads more.
    klein.lesenAb = h / 1200 % 4 == 0 ? 0 : klein.lesenAb;
    klein.lesenStück = size_t(256) << (h / 75 % 4);
    klein.teile = 2 + int(h / 300 % 3);

    Index idx;
    IndexLadenStufenSetzen(klein);
    if (DateiLaden(idx, g_datei) && !wieZeileFürZeile(inhalt, idx))
        std::abort();
    return 0;
}
