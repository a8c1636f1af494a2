// Tags as other taggers write them: several frames of one text id, a date
// in the other version's frame, a widespread player's 2.2 frames (its sort
// frames among them) and its 2.3 tags with 2.2 ids, UTF-8 with stray bytes,
// compressed frames. Made byte for byte, read by the record reader and by
// medieninfo-dump, written after a title change and a typed year, read back
// by mutagen and by TagLib.

#include "core/Einstellungen.h"
#include "media/Id3v2Lesen.h"
#include "media/TagSchreiben.h"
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
#include <gtest/gtest.h>

#include <optional>


#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

using namespace Mp3Bauer;

namespace {

using testhilfe::MutagenPython;

// Each file's frames as mutagen reads them without converting: the frames
// of one id merged, "ID=value|value", sorted; then its year ("TDRC=...").
const char* const kLesen = R"(
import sys
from mutagen.id3 import ID3
for pfad in sys.argv[1:]:
    t = ID3(pfad, translate=False)
    z = sorted('%s=%s' % (f.FrameID, '|'.join(str(x) for x in f.text)) for f in t.values() if hasattr(f, 'text'))
    j = ID3(pfad).get('TDRC')
    print(' '.join(z) + ' ; TDRC=' + (str(j) if j else ''))
)";

QStringList Mutagen(const QString& python, const QStringList& pfade)
{
    QProcess pr;
    pr.start(python, QStringList{QStringLiteral("-c"), QString::fromUtf8(kLesen)} + pfade);
    EXPECT_TRUE(pr.waitForFinished(60000));
    EXPECT_EQ(pr.exitCode(), 0) << pr.readAllStandardError().toStdString();
    return QString::fromUtf8(pr.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// TagLib's title, artist, album, track and year.
QString TagLibLesen(const QString& pfad)
{
    TagLib::MPEG::File f(QFile::encodeName(pfad).constData(), false);
    if (!f.hasID3v2Tag())
        return QStringLiteral("kein Tag");
    const TagLib::Tag* t = f.ID3v2Tag();
    const auto q = [](const TagLib::String& s) { return QString::fromStdWString(s.toWString()); };
    return QStringLiteral("%1;%2;%3;%4;%5").arg(q(t->title()), q(t->artist()), q(t->album())).arg(t->track()).arg(t->year());
}

// A test tool run as a process: its exit code, output and error output.
struct Lauf {
    int code = -1;
    QByteArray aus, fehler;
};
Lauf Werkzeug(const char* name, const QStringList& argumente)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/../tools/" + name, argumente);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << name;
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// The record medieninfo-dump prints for the file.
QJsonObject Dump(const QString& pfad)
{
    const Lauf l = Werkzeug("medieninfo-dump", {pfad});
    EXPECT_EQ(l.code, 0);
    return QJsonDocument::fromJson(l.aus).object();
}

// tag-write's exit code and the record it prints.
std::pair<int, QJsonObject> TitelSchreiben(const QString& pfad)
{
    const Lauf l = Werkzeug("tag-write", {pfad, "v2", "Mp3_ID3v2_Titel=Neu"});
    EXPECT_EQ(l.code, 0) << l.fehler.toStdString();
    return {l.code, QJsonDocument::fromJson(l.aus).object()};
}

QByteArray Frames23(std::vector<Id3v2Frame> f) { return Id3v2Tag{.frames = std::move(f)}.Bytes().mid(10); }

// The tag at the start of the file, and what lies behind it.
std::pair<QByteArray, QByteArray> Teilen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = f.readAll();
    const auto kopf = Id3v2KopfLesen(d);
    if (!kopf)
        return {{}, d};
    return {d.left(kopf->GesamtGröße()), d.mid(kopf->GesamtGröße())};
}

class FeldFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ordner.isValid());
        einstellungen().TAGsBytesSuchen = 102400;
        einstellungen().TAGsProzentHinzufügen = 25;
        einstellungen().TAGsSoftwareFeldSchreiben = 0;
        python = MutagenPython();
        if (python.isEmpty())
            GTEST_SKIP() << "python3-mutagen is not installed";
        if (!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/../tools/medieninfo-dump"))
            GTEST_SKIP() << "medieninfo-dump not built";
    }
    QTemporaryDir ordner;
    QString python;
    const QByteArray audio = Frames(Frame(), 30);
};

// zlib's stream of the bytes: qCompress without the size it puts in front.
QByteArray Zlib(const QByteArray& d) { return qCompress(d).mid(4); }

// The frame compressed as `version` holds it: 2.3 with the size in front
// (0x80), 2.4 with the data length indicator (0x09); the size it claims and
// its stream the real ones unless given.
Id3v2Frame Gepackt(Id3v2Frame f, int version, std::optional<quint32> größe = {}, std::optional<QByteArray> strom = {})
{
    const quint32 n = größe.value_or(quint32(f.daten.size()));
    f.daten = (version == 4 ? Syncsafe(n) : BigEndian32(n)) + strom.value_or(Zlib(f.daten));
    f.format = version == 4 ? 0x09 : 0x80;
    return f;
}

QStringList Liste(std::initializer_list<const char*> l)
{
    QStringList s;
    for (const char* t : l)
        s << QString::fromUtf8(t);
    return s;
}

} // namespace

// Several frames of one text id are one field of several values, in their
// order. A title change keeps each of them as it stands; a changed field of
// several values is one frame of those values joined as 2.3 joins them; a
// field of one value typed with " / " is that text.
TEST_F(FeldFrames, SeveralFramesOfOneIdAreOneFieldOfSeveralValues)
{
    const struct Fall {
        const char* name;
        int version;
        std::vector<Id3v2Frame> frames;
        const char* interpret, *titel, *album, *spur; // the record's fields
        const char* nachTitel;                        // mutagen after the title "Neu"
        const char* taglibTitel;
        const char* interpretNeu;                     // typed over the artist
        const char* nachInterpret;                    // mutagen then
    } fälle[] = {
        {"zwei", 3, {TextFrame("TIT2", "Alt"), TextFrame("TPE1", "piman"), TextFrame("TPE1", "jzig", Kodierung::Utf16Bom)},
         "piman / jzig", "Alt", "", "",
         "TIT2=Neu TPE1=piman|jzig ; TDRC=", "Neu;piman;;0;0",
         "piman / jzig / Ōtake", "TIT2=Neu TPE1=piman/jzig/Ōtake ; TDRC="},
        {"zwei in 2.2", 2, {TextFrame("TT2", "Alt"), TextFrame("TP1", "piman"), TextFrame("TP1", "jzig", Kodierung::Utf16Bom)},
         "piman / jzig", "Alt", "", "",
         "TIT2=Neu TPE1=piman|jzig ; TDRC=", "Neu;piman;;0;0",
         "piman / jzig / Ōtake", "TIT2=Neu TPE1=piman/jzig/Ōtake ; TDRC="},
        {"sieben in 2.3", 3,
         {TextFrame("TPE1", Liste({"artist1", "artist2"}), Kodierung::Latin1), TextFrame("TIT2", "Alt"),
          TextFrame("TPE1", "artist3"), TextFrame("TPE1", Liste({"artist4", "artist5"}), Kodierung::Utf16Bom),
          TextFrame("TPE1", Liste({"artist6", "artist7"}), Kodierung::Latin1)},
         "artist1 / artist2 / artist3 / artist4 / artist5 / artist6 / artist7", "Alt", "", "",
         "TIT2=Neu TPE1=artist1|artist2|artist3|artist4|artist5|artist6|artist7 ; TDRC=", "Neu;artist1 artist2;;0;0",
         "artist1 / artist7", "TIT2=Neu TPE1=artist1/artist7 ; TDRC="},
        {"sieben in 2.4", 4,
         {TextFrame("TPE1", Liste({"artist1", "artist2"}), Kodierung::Utf8), TextFrame("TIT2", "Alt"),
          TextFrame("TPE1", "artist3", Kodierung::Utf8), TextFrame("TPE1", Liste({"artist4", "artist5"}), Kodierung::Utf16BE),
          TextFrame("TPE1", Liste({"artist6", "artist7"}), Kodierung::Latin1)},
         "artist1 / artist2 / artist3 / artist4 / artist5 / artist6 / artist7", "Alt", "", "",
         "TIT2=Neu TPE1=artist1/artist2|artist3|artist4/artist5|artist6/artist7 ; TDRC=", "Neu;artist1/artist2;;0;0",
         "artist7", "TIT2=Neu TPE1=artist7 ; TDRC="},
        {"dreimal", 3,
         {TextFrame("TIT2", "t1"), TextFrame("TALB", "a1"), TextFrame("TRCK", "1"), TextFrame("TIT2", "t2"),
          TextFrame("TALB", "a2"), TextFrame("TRCK", "2"), TextFrame("TIT2", "t3"), TextFrame("TALB", "a3"),
          TextFrame("TRCK", "3"), TextFrame("TPE1", "Band")},
         "Band", "t1 / t2 / t3", "a1 / a2 / a3", "1 / 2 / 3",
         "TALB=a1|a2|a3 TIT2=Neu TPE1=Band TRCK=1|2|3 ; TDRC=", "Neu;Band;a1;1;0",
         "Band / Chor", "TALB=a1|a2|a3 TIT2=Neu TPE1=Band / Chor TRCK=1|2|3 ; TDRC="},
    };
    QStringList titelDateien, interpretDateien;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QByteArray tag = Id3v2Tag{.version = fall.version, .frames = fall.frames, .padding = 64}.Bytes();
        const QString pfad = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + ".mp3", tag + audio);

        MedienInfo m;
        ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
        EXPECT_EQ(m.Mp3_ID3v2_Interpret, QString::fromUtf8(fall.interpret));
        EXPECT_EQ(m.Mp3_ID3v2_Titel, QString::fromUtf8(fall.titel));
        EXPECT_EQ(m.Mp3_ID3v2_Album, QString::fromUtf8(fall.album));
        EXPECT_EQ(m.Mp3_ID3v2_Titelnummer, QString::fromUtf8(fall.spur));
        const QJsonObject dump = Dump(pfad);
        EXPECT_EQ(dump["Mp3_ID3v2_Interpret"].toString(), QString::fromUtf8(fall.interpret));
        EXPECT_EQ(dump["Mp3_ID3v2_Titel"].toString(), QString::fromUtf8(fall.titel));

        m.Mp3_ID3v2_Titel = QStringLiteral("Neu");
        QString fehler;
        ASSERT_TRUE(Mp3TAGSpeichernV2(pfad, m, fehler)) << fehler.toStdString();
        const auto [neu, rest] = Teilen(pfad);
        EXPECT_EQ(rest, audio);
        // The frames other than the title stand in the file as they were
        // (a 2.2 tag's in their 2.3 form).
        for (Id3v2Frame f : fall.frames) {
            if (f.id == "TP1")
                f.id = "TPE1";
            if (fall.version < 4 && f.id != "TIT2" && f.id != "TT2")
                EXPECT_TRUE(neu.contains(Frames23({f}))) << f.id.toStdString() << " " << f.daten.toHex().toStdString();
        }
        EXPECT_EQ(neu.count("TIT2"), 1);
        EXPECT_EQ(TagLibLesen(pfad).toStdString(), fall.taglibTitel);
        titelDateien << pfad;

        // The artist typed: one frame of its values.
        const QString zweiter = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + "-interpret.mp3", tag + audio);
        ASSERT_TRUE(Mp3TAGLesenV2(zweiter, m, 102400));
        m.Mp3_ID3v2_Titel = QStringLiteral("Neu");
        m.Mp3_ID3v2_Interpret = QString::fromUtf8(fall.interpretNeu);
        ASSERT_TRUE(Mp3TAGSpeichernV2(zweiter, m, fehler)) << fehler.toStdString();
        const auto [getippt, audio2] = Teilen(zweiter);
        EXPECT_EQ(audio2, audio);
        EXPECT_EQ(getippt.count("TPE1"), 1);
        ASSERT_TRUE(Mp3TAGLesenV2(zweiter, m, 102400));
        // A 2.3 reader takes the one value of values joined by "/"; a
        // single value typed with " / " is that text.
        const bool mehrere = QString::fromUtf8(fall.interpret).contains(" / ");
        EXPECT_EQ(m.Mp3_ID3v2_Interpret, mehrere ? QString::fromUtf8(fall.interpretNeu).replace(" / ", "/") : QString::fromUtf8(fall.interpretNeu));
        interpretDateien << zweiter;
    }
    const QStringList titel = Mutagen(python, titelDateien), interpret = Mutagen(python, interpretDateien);
    ASSERT_EQ(titel.size(), qsizetype(std::size(fälle)));
    ASSERT_EQ(interpret.size(), qsizetype(std::size(fälle)));
    for (size_t i = 0; i < std::size(fälle); ++i) {
        SCOPED_TRACE(fälle[i].name);
        EXPECT_EQ(titel[qsizetype(i)].toStdString(), fälle[i].nachTitel);
        EXPECT_EQ(interpret[qsizetype(i)].toStdString(), fälle[i].nachInterpret);
    }
}

// The year is that of the tag's date frame, TYER or TDRC, in either
// version; where both stand, the one of the tag's own version. A title
// change keeps every date frame; a typed year is the tag's only date frame.
TEST_F(FeldFrames, TheYearOfEitherDateFrameAndATypedYearIsTheOnlyOne)
{
    const Id3v2Frame andere = TextFrame("TXXX", Liste({"Quelle", "Platte"}), Kodierung::Latin1);
    const struct Fall {
        const char* name;
        int version;
        std::vector<Id3v2Frame> frames;
        const char* jahr;
        const char* nachTitel;  // mutagen after a title change
        int taglibTitel;        // TagLib's year then
    } fälle[] = {
        {"tdrc", 3, {TextFrame("TDRC", "1981")}, "1981", "TDRC=1981 TIT2=Neu TXXX=Platte ; TDRC=1981", 1981},
        {"tdrc mit tag", 3, {TextFrame("TDRC", "1981-05-01T10:20", Kodierung::Utf16Bom)}, "1981",
         "TDRC=1981-05-01 10:20 TIT2=Neu TXXX=Platte ; TDRC=1981-05-01 10:20", 1981},
        {"zwei tdrc", 3, {TextFrame("TDRC", "1981"), TextFrame("TDRC", "1982-03")}, "1981 / 1982",
         "TDRC=1981|1982-03 TIT2=Neu TXXX=Platte ; TDRC=1981,1982-03", 1981},
        {"tyer und tdrc", 3, {TextFrame("TDRC", "1985"), TextFrame("TYER", "1981")}, "1981",
         "TDRC=1985 TIT2=Neu TXXX=Platte TYER=1981 ; TDRC=1985", 1985},
        {"tyer tdat time", 3, {TextFrame("TYER", "1981"), TextFrame("TDAT", "0105"), TextFrame("TIME", "1234")}, "1981",
         "TDAT=0105 TIME=1234 TIT2=Neu TXXX=Platte TYER=1981 ; TDRC=1981-05-01 12:34:00", 1981},
        {"tyer in 2.4", 4, {TextFrame("TYER", "1981")}, "1981", "TIT2=Neu TXXX=Platte TYER=1981 ; TDRC=1981", 1981},
        // A TYER of size 0 holds no year (and goes with a write).
        {"leerer tyer und tdrc", 3, {TextFrame("TDRC", "1985"), RohFrame("TYER", {})}, "1985", "TDRC=1985 TIT2=Neu TXXX=Platte ; TDRC=1985", 1985},
    };
    QStringList titelDateien, jahrDateien;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        std::vector<Id3v2Frame> frames{TextFrame("TIT2", "Alt"), andere};
        frames.insert(frames.begin() + 1, fall.frames.begin(), fall.frames.end());
        const QByteArray tag = Id3v2Tag{.version = fall.version, .frames = frames, .padding = 32}.Bytes();
        for (bool jahrTippen : {false, true}) {
            const QString pfad = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + (jahrTippen ? "-jahr.mp3" : "-titel.mp3"),
                                                tag + audio);
            MedienInfo m;
            ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
            EXPECT_EQ(m.Mp3_ID3v2_Jahr.toStdString(), fall.jahr);
            EXPECT_EQ(Dump(pfad)["Mp3_ID3v2_Jahr"].toString().toStdString(), fall.jahr);
            if (jahrTippen)
                m.Mp3_ID3v2_Jahr = QStringLiteral("2005");
            else
                m.Mp3_ID3v2_Titel = QStringLiteral("Neu");
            QString fehler;
            ASSERT_TRUE(Mp3TAGSpeichernV2(pfad, m, fehler)) << fehler.toStdString();
            const auto [neu, rest] = Teilen(pfad);
            EXPECT_EQ(rest, audio);
            EXPECT_TRUE(neu.contains(Frames23({andere})));
            if (!jahrTippen && fall.version == 3)
                for (const Id3v2Frame& f : fall.frames)
                    EXPECT_EQ(neu.contains(Frames23({f})), !f.daten.isEmpty()) << f.id.toStdString();
            EXPECT_EQ(TagLibLesen(pfad).section(';', 4).toInt(), jahrTippen ? 2005 : fall.taglibTitel);
            ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
            EXPECT_EQ(m.Mp3_ID3v2_Jahr.toStdString(), jahrTippen ? "2005" : fall.jahr);
            (jahrTippen ? jahrDateien : titelDateien) << pfad;
        }
    }
    const QStringList titel = Mutagen(python, titelDateien), jahr = Mutagen(python, jahrDateien);
    ASSERT_EQ(titel.size(), qsizetype(std::size(fälle)));
    ASSERT_EQ(jahr.size(), qsizetype(std::size(fälle)));
    for (size_t i = 0; i < std::size(fälle); ++i) {
        SCOPED_TRACE(fälle[i].name);
        EXPECT_EQ(titel[qsizetype(i)].toStdString(), fälle[i].nachTitel);
        EXPECT_EQ(jahr[qsizetype(i)].toStdString(), "TIT2=Alt TXXX=Platte TYER=2005 ; TDRC=2005");
    }
}

namespace {

// Every frame of each file as mutagen reads it without converting, sorted
// by its key: texts "key=value|value", a picture "key=mime,type,data".
const char* const kAlleFrames = R"(
import sys
from mutagen.id3 import ID3
for pfad in sys.argv[1:]:
    z = []
    for f in ID3(pfad, translate=False).values():
        if hasattr(f, 'text'):
            z.append('%s=%s' % (f.HashKey, '|'.join(str(x) for x in f.text)))
        elif f.FrameID == 'APIC':
            z.append('%s=%s,%d,%s' % (f.HashKey, f.mime, f.type, f.data.hex()))
        else:
            z.append(f.HashKey)
    print(' '.join(sorted(z)))
)";

// The ids of a 2.3 tag's frames, in their order.
QByteArrayList FrameIds(const QByteArray& tag)
{
    QByteArrayList ids;
    for (qsizetype pos = 10; pos + 10 <= tag.size() && tag[pos] != 0;) {
        ids << tag.mid(pos, 4);
        pos += 10 + qFromBigEndian<quint32>(tag.constData() + pos + 4);
    }
    return ids;
}

// The first frame of the id as TagLib reads it.
QString TagLibFrame(TagLib::ID3v2::Tag* t, const char* id)
{
    const auto& karte = t->frameListMap();
    const auto it = karte.find(id);
    return it == karte.end() || it->second.isEmpty() ? QStringLiteral("fehlt")
                                                     : QString::fromStdWString(it->second.front()->toString().toWString());
}

} // namespace

// A widespread player writes 2.2 tags with sort frames of its own, and
// older versions of it wrote 2.3 tags whose frames carry the 2.2 ids padded
// to four bytes. Both are read as the 2.2 frames they are; a title change
// writes every frame in its 2.3 form and keeps all of them; the removal of
// the tag leaves the audio as it was.
TEST_F(FeldFrames, APlayersVersion22FramesTakeTheir23Form)
{
    const QByteArray bild("\xFF\xD8\xFF\x00\xE0\x10", 6);
    const struct SpielerFrame {
        // The 2.2 body and, where it differs (the picture), the 2.3 one,
        // which a padded frame carries as other readers take it.
        QByteArray id22, id23, körper22, körper23;
    } frames[] = {
        {"TT2", "TIT2", TextFrame("", "Alt").daten, {}},
        {"TP1", "TPE1", TextFrame("", "Interpretin", Kodierung::Utf16Bom).daten, {}},
        {"TAL", "TALB", TextFrame("", "Album").daten, {}},
        {"TYE", "TYER", TextFrame("", "1999").daten, {}},
        {"TRK", "TRCK", TextFrame("", "3/12").daten, {}},
        {"TCO", "TCON", TextFrame("", "Rock").daten, {}},
        {"COM", "COMM", KommentarFrame("Kommentar").daten, {}},
        {"TST", "TSOT", TextFrame("", "Titel, Der").daten, {}},
        {"TSA", "TSOA", TextFrame("", "Album, Das").daten, {}},
        {"TSP", "TSOP", TextFrame("", "Interpretin, Die").daten, {}},
        {"TS2", "TSO2", TextFrame("", "Alle, Die").daten, {}},
        {"TSC", "TSOC", TextFrame("", "Komponist, Der").daten, {}},
        {"TCP", "TCMP", TextFrame("", "1").daten, {}},
        {"GP1", "GRP1", TextFrame("", "Gruppe").daten, {}},
        {"MVN", "MVNM", TextFrame("", "Satz").daten, {}},
        {"MVI", "MVIN", TextFrame("", "2/4").daten, {}},
        {"TXX", "TXXX", TextFrame("", Liste({"Quelle", "Platte"}), Kodierung::Latin1).daten, {}},
        {"PIC", "APIC", QByteArray("\0JPG\3Cover\0", 11) + bild, QByteArray("\0image/jpeg\0\3Cover\0", 19) + bild},
        {"RVA", "RVAD", QByteArray("\3\x10\1\0\1\0\0\0\0\0", 10), {}},
    };
    const auto körper23 = [](const SpielerFrame& f) { return f.körper23.isEmpty() ? f.körper22 : f.körper23; };
    const struct Fall {
        const char* name;
        int version;
        QByteArray polster; // behind the 2.2 id in a 2.3 tag
    } fälle[] = {
        {"2.2", 2, {}},
        {"2.3 mit Nullbyte", 3, QByteArray(1, '\0')},
        {"2.3 mit Leerzeichen", 3, " "},
    };
    const std::string mutagenNachher =
        "APIC:Cover=image/jpeg,3,ffd8ff00e010 COMM::eng=Kommentar GRP1=Gruppe MVIN=2/4 MVNM=Satz RVAD TALB=Album TCMP=1 TCON=Rock TIT2=Neu "
        "TPE1=Interpretin TRCK=3/12 TSO2=Alle, Die TSOA=Album, Das TSOC=Komponist, Der TSOP=Interpretin, Die "
        "TSOT=Titel, Der TXXX:Quelle=Platte TYER=1999";

    QStringList geschrieben;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Id3v2Tag alt{.version = fall.version, .padding = 64};
        for (const SpielerFrame& f : frames)
            alt.frames.push_back(fall.version == 2 ? RohFrame(f.id22, f.körper22) : RohFrame(f.id22 + fall.polster, körper23(f)));
        const QByteArray datei = alt.Bytes() + audio;
        const QString pfad = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + ".mp3", datei);

        MedienInfo m;
        ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
        EXPECT_EQ(m.Mp3_ID3v2_Titel, "Alt");
        EXPECT_EQ(m.Mp3_ID3v2_Interpret, "Interpretin");
        EXPECT_EQ(m.Mp3_ID3v2_Album, "Album");
        EXPECT_EQ(m.Mp3_ID3v2_Jahr, "1999");
        EXPECT_EQ(m.Mp3_ID3v2_Titelnummer, "3/12");
        EXPECT_EQ(m.Mp3_ID3v2_Musikrichtung, "Rock");
        EXPECT_EQ(m.Mp3_ID3v2_Kommentar, "Kommentar");
        const QJsonObject dump = Dump(pfad);
        EXPECT_EQ(dump["Mp3_ID3v2_Titel"].toString(), "Alt");
        EXPECT_EQ(dump["Mp3_ID3v2_Interpret"].toString(), "Interpretin");
        EXPECT_EQ(dump["Mp3_ID3v2_Jahr"].toString(), "1999");

        const auto [code, nachher] = TitelSchreiben(pfad);
        if (code != 0)
            continue;
        EXPECT_EQ(nachher["Mp3_ID3v2_Titel"].toString(), "Neu");
        EXPECT_EQ(nachher["Mp3_ID3v2_Interpret"].toString(), "Interpretin");
        EXPECT_EQ(nachher["Mp3_ID3v2_Jahr"].toString(), "1999");
        const auto [neu, rest] = Teilen(pfad);
        EXPECT_EQ(rest, audio);
        ASSERT_GT(neu.size(), 10);
        EXPECT_EQ(neu[3], 3);
        // Every frame but the title stands in its 2.3 form, each once, no
        // 2.2 id is left.
        const QByteArrayList ids = FrameIds(neu);
        for (const SpielerFrame& f : frames) {
            if (f.id23 != "TIT2")
                EXPECT_TRUE(neu.contains(Frames23({RohFrame(f.id23, körper23(f))}))) << f.id23.toStdString();
            EXPECT_EQ(ids.count(f.id23), 1) << f.id23.toStdString();
        }
        EXPECT_EQ(ids.size(), qsizetype(std::size(frames)) + (ids.contains("PRIV") ? 1 : 0)) << ids.join(',').toStdString();

        TagLib::MPEG::File t(QFile::encodeName(pfad).constData(), false);
        ASSERT_TRUE(t.hasID3v2Tag());
        TagLib::ID3v2::Tag* tag = t.ID3v2Tag();
        EXPECT_EQ(TagLibLesen(pfad), "Neu;Interpretin;Album;3;1999");
        EXPECT_EQ(TagLibFrame(tag, "TSOT"), "Titel, Der");
        EXPECT_EQ(TagLibFrame(tag, "TSOA"), "Album, Das");
        EXPECT_EQ(TagLibFrame(tag, "TSOP"), "Interpretin, Die");
        EXPECT_EQ(TagLibFrame(tag, "TSO2"), "Alle, Die");
        EXPECT_EQ(TagLibFrame(tag, "TSOC"), "Komponist, Der");
        EXPECT_EQ(TagLibFrame(tag, "TCMP"), "1");
        EXPECT_NE(TagLibFrame(tag, "RVAD"), "fehlt");
        const auto bilder = tag->frameListMap()["APIC"];
        ASSERT_EQ(bilder.size(), 1u);
        const auto* apic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(bilder.front());
        ASSERT_NE(apic, nullptr);
        EXPECT_EQ(apic->mimeType(), "image/jpeg");
        EXPECT_EQ(apic->type(), TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        EXPECT_EQ(apic->picture(), TagLib::ByteVector(bild.constData(), unsigned(bild.size())));
        geschrieben << pfad;

        // Removing the tag leaves the audio byte for byte.
        const QString ohne = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + "-ohne.mp3", datei);
        ASSERT_EQ(Werkzeug("tag-remove", {ohne, "v2"}).code, 0);
        QFile f(ohne);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), audio);
    }
    const QStringList gelesen = testhilfe::Python(python, kAlleFrames, geschrieben);
    ASSERT_EQ(gelesen.size(), qsizetype(std::size(fälle)));
    for (size_t i = 0; i < std::size(fälle); ++i)
        EXPECT_EQ(gelesen[qsizetype(i)].toStdString(), mutagenNachher) << fälle[i].name;
}

// A title typed before such a tag was read stands behind the old padded
// one: both are the title's values, and the next typed title is its only
// frame.
TEST_F(FeldFrames, ATitleBesideAPaddedOneIsOneFieldUntilTypedAgain)
{
    const Id3v2Tag alt{.frames = {RohFrame(QByteArray("TT2\0", 4), TextFrame("", "Alt").daten),
                                  RohFrame("TP1 ", TextFrame("", "Interpretin").daten), TextFrame("TIT2", "Getippt")},
                       .padding = 16};
    const QString pfad = DateiSchreiben(ordner, "getippt.mp3", alt.Bytes() + audio);
    EXPECT_EQ(Dump(pfad)["Mp3_ID3v2_Titel"].toString(), "Alt / Getippt");
    const auto [code, nachher] = TitelSchreiben(pfad);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(nachher["Mp3_ID3v2_Titel"].toString(), "Neu");
    const auto [neu, rest] = Teilen(pfad);
    EXPECT_EQ(rest, audio);
    QByteArrayList ids = FrameIds(neu);
    ids.removeAll("PRIV");
    EXPECT_EQ(ids, QByteArrayList({"TPE1", "TIT2"}));
    EXPECT_EQ(TagLibLesen(pfad), "Neu;Interpretin;;0;0");
    EXPECT_EQ(testhilfe::Python(python, kAlleFrames, {pfad}), QStringList{"TIT2=Neu TPE1=Interpretin"});
}

// UTF-8 from other programs with stray bytes: the well-formed sequences as
// UTF-8, each stray byte alone as Windows-1252. Unchanged, the field keeps
// its frame (in the UTF-16 a 2.3 tag holds); typed, it is the program's own.
TEST_F(FeldFrames, Utf8WithStrayBytesReadsEachOfThemAsWindows1252)
{
    const struct Fall {
        const char* name;
        int version;
        QByteArray titel; // the title's bytes behind encoding 3
        const char* gelesen;
    } fälle[] = {
        {"ff vorn", 4, "\xFFran d\xC3\xAD" "a", "ÿran día"},
        {"ff vorn in 2.3", 3, "\xFFran d\xC3\xAD" "a", "ÿran día"},
        {"emoji neben ungültigen", 4, "\xF0\x9F\x8E\xB5 \xE6\x97 \xC0\xAF \xED\xA0\x80 \xF0\x9F\x8E\xB5", "🎵 æ— À¯ í\u00A0€ 🎵"},
    };
    QStringList jahrDateien;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QString gelesen = QString::fromUtf8(fall.gelesen);
        const QByteArray tag = Id3v2Tag{.version = fall.version,
                                        .frames = {RohFrame("TIT2", '\3' + fall.titel), TextFrame("TPE1", "Band"),
                                                   TextFrame("TALB", QStringLiteral("Café"), Kodierung::Utf8)},
                                        .padding = 64}
                                   .Bytes();
        const auto datei = [&](const char* art) {
            return DateiSchreiben(ordner, QString::fromUtf8(fall.name) + QString::fromUtf8(art), tag + audio);
        };
        const QString jahr = datei("-jahr.mp3"), titel = datei("-titel.mp3"), ohne = datei("-ohne.mp3");
        MedienInfo m;
        ASSERT_TRUE(Mp3TAGLesenV2(jahr, m, 102400));
        EXPECT_EQ(m.Mp3_ID3v2_Titel, gelesen);
        EXPECT_EQ(m.Mp3_ID3v2_Album, QStringLiteral("Café"));
        EXPECT_EQ(Dump(jahr)["Mp3_ID3v2_Titel"].toString(), gelesen);

        const Lauf j = Werkzeug("tag-write", {jahr, "v2", "Mp3_ID3v2_Jahr=1999"});
        ASSERT_EQ(j.code, 0) << j.fehler.toStdString();
        const auto [neu, rest] = Teilen(jahr);
        EXPECT_EQ(rest, audio);
        EXPECT_TRUE(neu.contains(Frames23({TextFrame("TIT2", gelesen, Kodierung::Utf16Bom)})));
        EXPECT_EQ(TagLibLesen(jahr), gelesen + ";Band;Café;0;1999");
        jahrDateien << jahr;

        const Lauf t = Werkzeug("tag-write", {titel, "v2", "Mp3_ID3v2_Titel=Neu"});
        ASSERT_EQ(t.code, 0) << t.fehler.toStdString();
        EXPECT_EQ(Teilen(titel).first.count("TIT2"), 1);
        EXPECT_EQ(Teilen(titel).second, audio);
        EXPECT_EQ(TagLibLesen(titel), "Neu;Band;Café;0;0");

        EXPECT_EQ(Werkzeug("tag-remove", {ohne, "v2"}).code, 0);
        EXPECT_EQ(Teilen(ohne), std::pair(QByteArray(), audio));
    }
    const QStringList jahr = Mutagen(python, jahrDateien);
    ASSERT_EQ(jahr.size(), qsizetype(std::size(fälle)));
    for (size_t i = 0; i < std::size(fälle); ++i)
        EXPECT_EQ(jahr[qsizetype(i)], "TALB=Café TIT2=" + QString::fromUtf8(fälle[i].gelesen) + " TPE1=Band TYER=1999 ; TDRC=1999");
}

// Compressed frames (2.3: the size in front; 2.4: the data length
// indicator, unsynchronised or not) read as TagLib and mutagen read them.
// Unchanged they stay as they stand, compressed (a 2.4 frame in its 2.3
// form); a typed field is the program's own frame, the only one of its id.
TEST_F(FeldFrames, CompressedFramesAreReadAndKeptUntilTheirFieldIsTyped)
{
    const Id3v2Frame titel = TextFrame("TIT2", "Alter Titel 1003");
    // Its stream ends in FF: unsynchronisation has work to do.
    ASSERT_TRUE(Zlib(titel.daten).endsWith('\xFF'));
    const QString interpret = QStringLiteral("Interpret Ōtake");
    const Id3v2Frame album = TextFrame("TALB", "Album"), andere = TextFrame("TXXX", Liste({"Quelle", "Platte"}), Kodierung::Latin1);
    const struct Fall {
        const char* name;
        int version;
        bool unsynchronisiert;
        Kodierung kodierung;  // of the artist
        bool bleibtGepackt;   // the artist's frame in the 2.3 tag
    } fälle[] = {
        {"2.3", 3, false, Kodierung::Utf16Bom, true},
        {"2.3 unsynchronisiert", 3, true, Kodierung::Utf16Bom, true},
        {"2.4", 4, false, Kodierung::Utf16Bom, true},
        {"2.4 unsynchronisiert", 4, true, Kodierung::Utf16Bom, true},
        // 2.3 holds no UTF-8: the frame becomes UTF-16, uncompressed.
        {"2.4 utf-8", 4, false, Kodierung::Utf8, false},
    };
    QStringList titelDateien, jahrDateien;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Id3v2Frame tpe1 = TextFrame("TPE1", interpret, fall.kodierung);
        const QByteArray tag = Id3v2Tag{.version = fall.version,
                                        .frames = {Gepackt(tpe1, fall.version), album, Gepackt(andere, fall.version),
                                                   Gepackt(titel, fall.version)},
                                        .padding = 40,
                                        .unsynchronisiert = fall.unsynchronisiert}
                                   .Bytes();
        const QByteArray interpret23 = Frames23({fall.bleibtGepackt ? Gepackt(tpe1, 3) : TextFrame("TPE1", interpret, Kodierung::Utf16Bom)});
        for (const char* änderung : {"Mp3_ID3v2_Titel=Neu", "Mp3_ID3v2_Jahr=1999"}) {
            const bool jahr = QByteArrayView(änderung).startsWith("Mp3_ID3v2_Jahr");
            SCOPED_TRACE(änderung);
            const QString pfad = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + (jahr ? "-jahr.mp3" : "-titel.mp3"), tag + audio);
            MedienInfo m;
            ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
            EXPECT_EQ(m.Mp3_ID3v2_Titel, "Alter Titel 1003");
            EXPECT_EQ(m.Mp3_ID3v2_Interpret, interpret);
            const QJsonObject dump = Dump(pfad);
            EXPECT_EQ(dump["Mp3_ID3v2_Titel"].toString(), "Alter Titel 1003");
            EXPECT_EQ(dump["Mp3_ID3v2_Interpret"].toString(), interpret);

            const Lauf l = Werkzeug("tag-write", {pfad, "v2", änderung});
            ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
            const auto [neu, rest] = Teilen(pfad);
            EXPECT_EQ(rest, audio);
            EXPECT_EQ(neu.count("TIT2"), 1);
            EXPECT_EQ(neu.count("TPE1"), 1);
            EXPECT_TRUE(neu.contains(interpret23));
            EXPECT_EQ(neu.contains(Frames23({Gepackt(titel, 3)})), jahr);
            EXPECT_TRUE(neu.contains(Frames23({album})));
            EXPECT_TRUE(neu.contains(Frames23({Gepackt(andere, 3)})));
            EXPECT_EQ(TagLibLesen(pfad), jahr ? "Alter Titel 1003;" + interpret + ";Album;0;1999" : "Neu;" + interpret + ";Album;0;0");
            (jahr ? jahrDateien : titelDateien) << pfad;
        }
        const QString ohne = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + "-ohne.mp3", tag + audio);
        EXPECT_EQ(Werkzeug("tag-remove", {ohne, "v2"}).code, 0);
        EXPECT_EQ(Teilen(ohne), std::pair(QByteArray(), audio));
    }
    const QStringList nachTitel = Mutagen(python, titelDateien), nachJahr = Mutagen(python, jahrDateien);
    ASSERT_EQ(nachTitel.size(), qsizetype(std::size(fälle)));
    ASSERT_EQ(nachJahr.size(), qsizetype(std::size(fälle)));
    for (size_t i = 0; i < std::size(fälle); ++i) {
        SCOPED_TRACE(fälle[i].name);
        EXPECT_EQ(nachTitel[qsizetype(i)], "TALB=Album TIT2=Neu TPE1=" + interpret + " TXXX=Platte ; TDRC=");
        EXPECT_EQ(nachJahr[qsizetype(i)], "TALB=Album TIT2=Alter Titel 1003 TPE1=" + interpret + " TXXX=Platte TYER=1999 ; TDRC=1999");
    }
}

// A compressed frame that cannot be read (a broken stream, a size that no
// stream of its length can give): the reading goes on behind it and shows
// the field empty. It is kept as it stands (a 2.4 one in 2.3 layout): a
// write of another field keeps it as its field's only frame, and every
// reader sees after it what it saw before; a write of its own field is
// refused saying which frame, the file stays as it was; the tag can still
// be removed.
TEST_F(FeldFrames, ACompressedFrameThatCannotBeReadIsKeptAndRefusesOnlyItsOwnField)
{
    const Id3v2Frame titel = TextFrame("TIT2", "Alter Titel");
    QByteArray kaputt = Zlib(titel.daten);
    kaputt[kaputt.size() / 2] = char(kaputt[kaputt.size() / 2] ^ 0x55);
    const struct Fall {
        const char* name;
        int version;
        std::optional<quint32> größe;
        std::optional<QByteArray> strom;
    } fälle[] = {
        {"2.3 kaputter Strom", 3, {}, kaputt},
        {"2.3 abgeschnittener Strom", 3, {}, Zlib(titel.daten).chopped(4)},
        {"2.3 2 GiB", 3, 0x80000000u, {}},
        {"2.4 256 MiB", 4, 0x0FFFFFFFu, {}},
        {"2.4 kein zlib", 4, 100, QByteArray("zlib")},
    };
    QStringList vorher, nachher;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Id3v2Frame frame = Gepackt(titel, fall.version, fall.größe, fall.strom);
        const QByteArray d
            = Id3v2Tag{.version = fall.version, .frames = {frame, TextFrame("TPE1", "Interpret")}, .padding = 100}.Bytes() + audio;
        const QString pfad = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + ".mp3", d);
        MedienInfo m;
        ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
        EXPECT_EQ(m.Mp3_ID3v2_Titel, "");
        EXPECT_EQ(m.Mp3_ID3v2_Interpret, "Interpret");
        const QJsonObject dump = Dump(pfad);
        EXPECT_EQ(dump["Mp3_ID3v2_Titel"].toString(), "");
        EXPECT_EQ(dump["Mp3_ID3v2_Interpret"].toString(), "Interpret");

        const Lauf l = Werkzeug("tag-write", {pfad, "v2", "Mp3_ID3v2_Titel=Neu"});
        EXPECT_EQ(l.code, 2);
        EXPECT_TRUE(l.fehler.endsWith("Der ID3v2-TAG der Datei '" + pfad.toUtf8()
                                      + "' konnte nicht gespeichert werden.\nDie Felder des vorhandenen ID3v2-TAGs können "
                                        "nicht gelesen werden. Das Feld 'TIT2' ist beschädigt. (Fehler 22).\n"))
            << l.fehler.toStdString();
        EXPECT_EQ(Teilen(pfad), std::pair(d.left(d.size() - audio.size()), audio));

        const QString jahr = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + "-jahr.mp3", d);
        vorher << DateiSchreiben(ordner, QString::fromUtf8(fall.name) + "-vorher.mp3", d);
        const Lauf j = Werkzeug("tag-write", {jahr, "v2", "Mp3_ID3v2_Jahr=1999"});
        ASSERT_EQ(j.code, 0) << j.fehler.toStdString();
        const auto [neu, rest] = Teilen(jahr);
        EXPECT_EQ(rest, audio);
        EXPECT_TRUE(neu.contains(Frames23({Gepackt(titel, 3, fall.größe, fall.strom)})));
        EXPECT_EQ(neu.count("TIT2"), 1) << "the title's frame stays its only one";
        // TagLib too sees what it saw before (the title where it ignores
        // the size claimed), and the year.
        const QString taglibVorher = TagLibLesen(vorher.back());
        ASSERT_TRUE(taglibVorher.endsWith(";Interpret;;0;0")) << taglibVorher.toStdString();
        EXPECT_EQ(TagLibLesen(jahr), taglibVorher.chopped(1) + "1999");
        ASSERT_TRUE(Mp3TAGLesenV2(jahr, m, 102400));
        EXPECT_EQ(m.Mp3_ID3v2_Titel, "");
        EXPECT_EQ(m.Mp3_ID3v2_Jahr, "1999");
        nachher << jahr;

        EXPECT_EQ(Werkzeug("tag-remove", {pfad, "v2"}).code, 0);
        EXPECT_EQ(Teilen(pfad), std::pair(QByteArray(), audio));
    }
    // A 2.4 tag's TYER that cannot be read stays beside the TDRC's 2.3 form.
    const Id3v2Tag mitTyer{.version = 4, .frames = {Gepackt(TextFrame("TYER", "1984"), 4, {}, kaputt), TextFrame("TDRC", "1985")}};
    const QString tyer = DateiSchreiben(ordner, "tyer.mp3", mitTyer.Bytes() + audio);
    ASSERT_EQ(Werkzeug("tag-write", {tyer, "v2", "Mp3_ID3v2_Titel=Neu"}).code, 0);
    EXPECT_TRUE(Teilen(tyer).first.contains(Frames23({Gepackt(TextFrame("TYER", "1984"), 3, {}, kaputt)})));
    // mutagen sees what it saw before (the title where it ignores the
    // size claimed), and the year.
    const QStringList davor = Mutagen(python, vorher), danach = Mutagen(python, nachher);
    ASSERT_EQ(danach.size(), qsizetype(std::size(fälle)));
    ASSERT_EQ(davor.size(), qsizetype(std::size(fälle)));
    for (qsizetype i = 0; i < danach.size(); ++i) {
        EXPECT_TRUE(davor[i].endsWith("TPE1=Interpret ; TDRC=")) << davor[i].toStdString();
        EXPECT_EQ(danach[i], QString(davor[i]).replace(" ; TDRC=", " TYER=1999 ; TDRC=1999"));
    }
}

// A compressed comment without a description is one for the writer too: a
// typed comment takes the place of the one it replaces, in front of it, so
// that every reader takes the typed one.
TEST_F(FeldFrames, ATypedCommentStaysInFrontOfACompressedOne)
{
    for (const int version : {3, 4}) {
        SCOPED_TRACE(version);
        const Id3v2Frame zweiter = KommentarFrame(QStringLiteral("Zweiter"));
        const QString pfad = DateiSchreiben(
            ordner, QStringLiteral("k%1.mp3").arg(version),
            Id3v2Tag{.version = version, .frames = {KommentarFrame(QStringLiteral("Erster")), Gepackt(zweiter, version), TextFrame("TIT2", "T")}}
                    .Bytes()
                + audio);
        const Lauf l = Werkzeug("tag-write", {pfad, "v2", "Mp3_ID3v2_Kommentar=Neu"});
        ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
        MedienInfo m;
        ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
        EXPECT_EQ(m.Mp3_ID3v2_Kommentar, "Neu");
        TagLib::MPEG::File f(QFile::encodeName(pfad).constData(), false);
        ASSERT_TRUE(f.hasID3v2Tag());
        EXPECT_EQ(QString::fromStdWString(f.ID3v2Tag()->comment().toWString()), "Neu");
        EXPECT_TRUE(Teilen(pfad).first.contains(Frames23({Gepackt(zweiter, 3)})));
        EXPECT_EQ(Teilen(pfad).second, audio);
    }
}

// A text typed with " / " in it is one value as typed, into a 2.3 or 2.4
// tag or a file without one; only a field read as several values whose
// text still shows their joint is split into them. Written by tag-write as
// a process, read back by mutagen and TagLib.
TEST_F(FeldFrames, ATypedSlashIsTextUnlessTheFieldWasReadAsSeveralValues)
{
    const QStringList alle{"Mp3_ID3v2_Titel=Live / Unplugged", "Mp3_ID3v2_Interpret=AC / DC", "Mp3_ID3v2_Album=A / B"};
    const QStringList titel{"Mp3_ID3v2_Titel=Live / Unplugged"};
    const auto tag = [](int version, std::vector<Id3v2Frame> frames) {
        return Id3v2Tag{.version = version, .frames = std::move(frames), .padding = 64}.Bytes();
    };
    const Kodierung utf8 = Kodierung::Utf8;
    const struct Fall {
        const char* name;
        QByteArray tag;
        QStringList getippt;
        const char* mutagen;
        const char* taglib;
    } fälle[] = {
        {"2.3", tag(3, {TextFrame("TIT2", "Alt"), TextFrame("TPE1", "Band"), TextFrame("TALB", "Platte")}), alle,
         "TALB=A / B TIT2=Live / Unplugged TPE1=AC / DC ; TDRC=", "Live / Unplugged;AC / DC;A / B;0;0"},
        {"2.4", tag(4, {TextFrame("TIT2", "Alt", utf8), TextFrame("TPE1", "Band", utf8), TextFrame("TALB", "Platte", utf8)}), alle,
         "TALB=A / B TIT2=Live / Unplugged TPE1=AC / DC ; TDRC=", "Live / Unplugged;AC / DC;A / B;0;0"},
        {"ohne Tag", {}, alle, "TALB=A / B TIT2=Live / Unplugged TPE1=AC / DC ; TDRC=", "Live / Unplugged;AC / DC;A / B;0;0"},
        {"2.3 mit Schrägstrich", tag(3, {TextFrame("TIT2", "Alt"), TextFrame("TPE1", "AC/DC")}), alle,
         "TALB=A / B TIT2=Live / Unplugged TPE1=AC / DC ; TDRC=", "Live / Unplugged;AC / DC;A / B;0;0"},
        // Several artists stay several values: unchanged their frames, in
        // other case one frame of them as 2.3 joins them.
        {"2.3 zwei Interpreten", tag(3, {TextFrame("TIT2", "Alt"), TextFrame("TPE1", "Anna"), TextFrame("TPE1", "Bert")}), titel,
         "TIT2=Live / Unplugged TPE1=Anna|Bert ; TDRC=", "Live / Unplugged;Anna;;0;0"},
        {"2.4 Liste", tag(4, {TextFrame("TIT2", "Alt", utf8), TextFrame("TPE1", Liste({"Anna", "Bert"}), utf8)}),
         titel + QStringList{"Mp3_ID3v2_Interpret=ANNA / BERT"}, "TIT2=Live / Unplugged TPE1=ANNA/BERT ; TDRC=",
         "Live / Unplugged;ANNA/BERT;;0;0"},
        // A genre of several references is a field of several values too.
        {"2.3 zwei Genres", tag(3, {TextFrame("TIT2", "Alt"), TextFrame("TCON", "(52)(53)")}),
         titel + QStringList{"Mp3_ID3v2_Musikrichtung=(52) / (17)"}, "TCON=(52)(17) TIT2=Live / Unplugged ; TDRC=",
         "Live / Unplugged;;;0;0"},
        {"2.3 zwei Titel", tag(3, {TextFrame("TIT2", "Live"), TextFrame("TIT2", "Unplugged")}),
         {"Mp3_ID3v2_Titel=LIVE / UNPLUGGED", "Mp3_ID3v2_Album=A / B"}, "TALB=A / B TIT2=LIVE/UNPLUGGED ; TDRC=",
         "LIVE/UNPLUGGED;;A / B;0;0"},
    };
    QStringList dateien;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QString pfad = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + ".mp3", fall.tag + audio);
        const Lauf l = Werkzeug("tag-write", QStringList{pfad, "v2"} + fall.getippt);
        ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
        EXPECT_EQ(Teilen(pfad).second, audio);
        EXPECT_EQ(TagLibLesen(pfad).toStdString(), fall.taglib);
        dateien << pfad;
    }
    const QStringList gelesen = Mutagen(python, dateien);
    ASSERT_EQ(gelesen.size(), qsizetype(std::size(fälle)));
    for (size_t i = 0; i < std::size(fälle); ++i)
        EXPECT_EQ(gelesen[qsizetype(i)].toStdString(), fälle[i].mutagen) << fälle[i].name;
}

// A genre's references stay references: a save of the title alone writes
// them side by side in 2.3's one text, the names behind them joined with
// "/"; mutagen and TagLib read every genre they read before (a name within
// that text), every other frame and the audio stay as they were.
TEST_F(FeldFrames, GenreReferencesStayReferencesWhenTheTitleIsSaved)
{
    const std::pair<const char*, const char*> fälle[] = { // a 2.4 frame's strings with "|" between them, and 2.3's text
        {"(17)|(18)", "(17)(18)"}, {"Rock|Pop|52", "(52)Rock/Pop"}, {"17|(18)|Britpop", "(17)(18)Britpop"}, {"(RX)|CR|Eigenes", "(RX)(CR)Eigenes"},
        {"(52)Eurodance|Pop", "(52)Eurodance/Pop"}, {"Rock|Pop", "Rock/Pop"}, {"(17)(18)", "(17)(18)"}};
    const std::vector<Id3v2Frame> andere{TextFrame("TIT2", "Alt"), TextFrame("TPE1", "Band"), RohFrame("PRIV", QByteArray("Eigner\0\1\2", 9))};
    const auto genres = [&](const QString& pfad) {
        TagLib::MPEG::File f(QFile::encodeName(pfad).constData(), false);
        return testhilfe::Python(python, "import sys\nfrom mutagen.id3 import ID3\nprint('|'.join(ID3(sys.argv[1])['TCON'].genres))", {pfad})
                   .value(0).split('|')
             + QString::fromStdWString(f.properties()["GENRE"].toString("|").toWString()).split('|');
    };
    for (const auto& [werte, geschrieben] : fälle) {
        SCOPED_TRACE(werte);
        std::vector<Id3v2Frame> frames{TextFrame("TCON", QString(werte).split('|'), Kodierung::Latin1)};
        frames.insert(frames.end(), andere.begin(), andere.end());
        const QString pfad = DateiSchreiben(ordner, QString::fromUtf8(geschrieben).replace('/', '-') + ".mp3",
                                            Id3v2Tag{.version = QString(werte).contains('|') ? 4 : 3, .frames = frames, .padding = 64}.Bytes() + audio);
        const QStringList vorher = genres(pfad);
        EXPECT_EQ(TitelSchreiben(pfad).first, 0);
        const QStringList nachher = genres(pfad);
        for (const QString& g : vorher)
            EXPECT_TRUE(std::ranges::any_of(nachher, [&](const QString& n) { return n.split('/').contains(g); })) << g.toStdString();
        const auto [tag, rest] = Teilen(pfad);
        EXPECT_EQ(tag.count("TCON"), 1);
        EXPECT_EQ(tag.count(Frames23({TextFrame("TCON", QString::fromUtf8(geschrieben))})), 1);
        for (const Id3v2Frame& f : andere)
            EXPECT_EQ(tag.count(Frames23({f})), f.id != "TIT2") << f.id.constData();
        EXPECT_EQ(rest, audio);
    }
}

// Taggers leave frames of size 0 (an empty PRIV, an empty MCDI), which 2.3
// and 2.4 forbid, and frames whose id is none (a "Date"): TagLib stops
// reading a tag at either. After a write both readers read every field
// typed; the empty frames are gone, every other kept frame stands byte for
// byte.
TEST_F(FeldFrames, FramesOfSizeZeroOrWithoutAProperIdHideNoTypedField)
{
    const Id3v2Frame priv = RohFrame("PRIV", {}), mcdi = RohFrame("MCDI", {}), datum = RohFrame("Date", QByteArray("\0" "2001", 5));
    const Id3v2Frame txxx = TextFrame("TXXX", Liste({"Quelle", "Platte"}), Kodierung::Latin1);
    const Id3v2Frame bild = RohFrame("APIC", QByteArray("\0image/png\0\3\0\x89PNG", 17));
    const struct Fall {
        const char* name;
        std::vector<Id3v2Frame> vorn; // in front of the old title and artist
    } fälle[] = {
        {"priv", {priv, txxx}}, {"mcdi", {mcdi, bild}}, {"date", {datum, txxx}}, {"alle", {priv, datum, mcdi, txxx, bild}},
    };
    QStringList dateien;
    for (const int version : {3, 4})
        for (const Fall& fall : fälle) {
            SCOPED_TRACE(testing::Message() << fall.name << " " << version);
            std::vector<Id3v2Frame> frames = fall.vorn;
            frames.push_back(TextFrame("TIT2", "Alt"));
            frames.push_back(TextFrame("TPE1", "Band"));
            const QString pfad = DateiSchreiben(ordner, QStringLiteral("%1-%2.mp3").arg(fall.name).arg(version),
                                                Id3v2Tag{.version = version, .frames = frames, .padding = 64}.Bytes() + audio);
            const Lauf l = Werkzeug("tag-write", {pfad, "v2", "Mp3_ID3v2_Titel=Neuer Titel", "Mp3_ID3v2_Interpret=Neue Band",
                                                  "Mp3_ID3v2_Jahr=2024"});
            ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
            EXPECT_EQ(TagLibLesen(pfad), "Neuer Titel;Neue Band;;0;2024");
            const auto [neu, rest] = Teilen(pfad);
            EXPECT_EQ(rest, audio);
            for (const Id3v2Frame& f : fall.vorn)
                EXPECT_EQ(neu.count(Frames23({f})), f.daten.isEmpty() ? 0 : 1) << f.id.constData();
            dateien << pfad;
        }
    const QStringList gelesen = Mutagen(python, dateien);
    ASSERT_EQ(gelesen.size(), qsizetype(2 * std::size(fälle)));
    for (const QString& g : gelesen) {
        EXPECT_TRUE(g.contains("TIT2=Neuer Titel TPE1=Neue Band")) << g.toStdString();
        EXPECT_TRUE(g.endsWith("; TDRC=2024")) << g.toStdString();
    }
}

namespace {

// A test tool run as a process whose address space is bounded to 2 GiB (an
// unbounded reading fails there, not in the machine): its exit code and its
// peak resident memory in KiB. Started by a small python process: a child
// of this one would count this one's memory, which it copies, as its own.
struct Verbrauch {
    int code = -1;
    long spitzeKiB = 0;
};
Verbrauch Gemessen(const QString& python, const char* name, const QStringList& argumente)
{
    // A tool that would take more than 2 GiB fails instead of taking the
    // machine; AddressSanitizer's shadow needs terabytes of address space.
#if defined(__SANITIZE_ADDRESS__)
    const QString grenze = QStringLiteral("0");
    // Freed memory held back for its checks would count as the peak.
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("ASAN_OPTIONS"),
                    umgebung.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"));
#else
    const QString grenze = QString::number(2LL << 30);
#endif
    const char* const skript = R"(
import resource, subprocess, sys
def grenze():
    if int(sys.argv[1]):
        resource.setrlimit(resource.RLIMIT_AS, (int(sys.argv[1]), int(sys.argv[1])))
r = subprocess.run(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=grenze)
print(r.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
)";
    QProcess p;
#if defined(__SANITIZE_ADDRESS__)
    p.setProcessEnvironment(umgebung);
#endif
    p.start(python, QStringList{QStringLiteral("-c"), QString::fromUtf8(skript), grenze,
                                QCoreApplication::applicationDirPath() + "/../tools/" + name}
                        + argumente);
    EXPECT_TRUE(p.waitForFinished(120000));
    const QList<QByteArray> teile = p.readAllStandardOutput().trimmed().split(' ');
    if (teile.size() != 2)
        return {};
    return {teile[0].toInt(), teile[1].toLong()};
}

// A text of `n` characters that deflate cannot pack much: letters drawn
// from the Latin ranges of Unicode.
QString Zufallstext(qsizetype n)
{
    QString t(n, Qt::Uninitialized);
    quint32 x = 12345;
    for (qsizetype i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        t[i] = QChar(char16_t(0x41 + (x >> 16) % 0x20E));
    }
    // No control characters among them: the reader would take them out.
    return t;
}

} // namespace

// The compressed frames of one tag unpack to a bounded number of bytes
// together, however many there are and whatever they unpack to: a tag of
// 20 or 200 title frames of 64 MiB each reads in a bounded memory, shows
// the title empty and the rest of the tag; a write of another field keeps
// the frames byte for byte (a 2.3 tag), or is refused where the 2.3 form of
// a 2.4 tag's frames would need their content; a write of the title is
// refused saying why.
TEST_F(FeldFrames, CompressedFramesUnpackWithinOneBudgetPerTag)
{
    const QByteArray groß = QByteArray(1, '\0') + QByteArray((64 << 20) - 1, 'a');
    const QByteArray strom = Zlib(groß);
    const QByteArray mittel = QByteArray(1, '\0') + QByteArray((1 << 20) - 1, 'a');
    const qint64 budget = 8 << 20; // what a tag's reading may unpack, with room
    const QString titelText = QString((1 << 20) - 1, QLatin1Char('a'));
    const struct Fall {
        const char* name;
        int version, anzahl;
        bool gelesen;            // the frames of 1 MiB that all fit, else those of 64 MiB
        const char* jahrFehler;  // the refusal of a year write; none: written
        const char* titelFehler; // that of a title write
    } fälle[] = {
        {"2.3 zwanzig", 3, 20, false, nullptr,
         "Die Felder des vorhandenen ID3v2-TAGs können nicht gelesen werden. Das Feld 'TIT2' ist zu groß, um entpackt zu werden."},
        {"2.3 zweihundert", 3, 200, false, nullptr,
         "Die Felder des vorhandenen ID3v2-TAGs können nicht gelesen werden. Das Feld 'TIT2' ist zu groß, um entpackt zu werden."},
        {"2.4 zwanzig", 4, 20, false,
         "Der vorhandene ID3v2.4-TAG enthält das Feld 'TIT2', das zu groß ist, um es zu entpacken und in die Version 2.3 zu übertragen.",
         "Der vorhandene ID3v2.4-TAG enthält das Feld 'TIT2', das zu groß ist, um es zu entpacken und in die Version 2.3 zu übertragen."},
        // Two of 1 MiB are read and shown, and the title can be typed.
        {"2.3 zwei im Rahmen", 3, 2, true, nullptr, nullptr},
        {"2.4 zwei im Rahmen", 4, 2, true, nullptr, nullptr},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Id3v2Tag t{.version = fall.version, .frames = {TextFrame("TPE1", "Interpret")}, .padding = 100};
        const Id3v2Frame titel = fall.gelesen ? Gepackt(RohFrame("TIT2", mittel), fall.version)
                                              : Gepackt(RohFrame("TIT2", groß), fall.version, {}, strom);
        for (int i = 0; i < fall.anzahl; ++i)
            t.frames.push_back(titel);
        t.frames.push_back(TextFrame("TALB", "Album"));
        const QByteArray tag = t.Bytes(), d = tag + audio;
        const QString pfad = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + ".mp3", d);
        QStringList titelWerte;
        for (int i = 0; fall.gelesen && i < fall.anzahl; ++i)
            titelWerte << titelText;
        const QString titelGelesen = titelWerte.join(" / ");

        // In this process: what the reading unpacks, the record's and the writer's.
        const qint64 vorher = Id3v2EntpackteBytes();
        MedienInfo m;
        ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
        EXPECT_TRUE(m.Mp3_ID3v2_Titel == titelGelesen);
        EXPECT_EQ(m.Mp3_ID3v2_Interpret, "Interpret");
        EXPECT_EQ(m.Mp3_ID3v2_Album, "Album");
        EXPECT_LT(Id3v2EntpackteBytes() - vorher, budget);
        const qint64 gelesen = Id3v2EntpackteBytes();
        const Id3v2Ergebnis e = Id3v2Lesen(tag, false);
        EXPECT_LT(Id3v2EntpackteBytes() - gelesen, budget);
        EXPECT_TRUE(e.framesGelesen);
        EXPECT_EQ(e.unlesbar[12], fall.gelesen ? "" : "TIT2");
        EXPECT_EQ(e.unlesbarZuGroß[12], !fall.gelesen);

        // As processes: the peak memory against that of the same tools on a
        // file whose tag of the same size holds nothing compressed.
        const QByteArray schlicht = Id3v2Tag{.version = fall.version,
                                             .frames = {TextFrame("TPE1", "Interpret"), RohFrame("PRIV", QByteArray(tag.size() - 200, 'p'))},
                                             .padding = 100}
                                        .Bytes()
                                  + audio;
        const QString vergleich = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + "-schlicht.mp3", schlicht);
        const Verbrauch dumpSchlicht = Gemessen(python, "medieninfo-dump", {vergleich});
        const Verbrauch dump = Gemessen(python, "medieninfo-dump", {pfad});
        ASSERT_EQ(dumpSchlicht.code, 0);
        EXPECT_EQ(dump.code, 0);
        EXPECT_LT(dump.spitzeKiB - dumpSchlicht.spitzeKiB, 100 * 1024) << dump.spitzeKiB << " " << dumpSchlicht.spitzeKiB;
        const Verbrauch schreibenSchlicht = Gemessen(python, "tag-write", {vergleich, "v2", "Mp3_ID3v2_Jahr=1999"});
        ASSERT_EQ(schreibenSchlicht.code, 0);
        const QString jahr = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + "-jahr.mp3", d);
        const Verbrauch schreiben = Gemessen(python, "tag-write", {jahr, "v2", "Mp3_ID3v2_Jahr=1999"});
        EXPECT_EQ(schreiben.code, fall.jahrFehler ? 2 : 0);
        EXPECT_LT(schreiben.spitzeKiB - schreibenSchlicht.spitzeKiB, 100 * 1024)
            << schreiben.spitzeKiB << " " << schreibenSchlicht.spitzeKiB;

        if (fall.jahrFehler) {
            const Lauf l = Werkzeug("tag-write", {jahr, "v2", "Mp3_ID3v2_Jahr=1999"});
            EXPECT_EQ(l.code, 2);
            EXPECT_TRUE(l.fehler.contains(fall.jahrFehler)) << l.fehler.toStdString();
            EXPECT_EQ(Teilen(jahr), std::pair(tag, audio));
        } else {
            // Every title frame stands as it stood, one behind the other.
            const auto [neu, rest] = Teilen(jahr);
            EXPECT_EQ(rest, audio);
            QByteArray titelFrames;
            const QByteArray titel23 = Frames23({fall.gelesen ? Gepackt(RohFrame("TIT2", mittel), 3)
                                                             : Gepackt(RohFrame("TIT2", groß), 3, {}, strom)});
            for (int i = 0; i < fall.anzahl; ++i)
                titelFrames += titel23;
            EXPECT_TRUE(neu.contains(titelFrames));
            EXPECT_EQ(neu.count(titel23), fall.anzahl);
            ASSERT_TRUE(Mp3TAGLesenV2(jahr, m, 102400));
            EXPECT_EQ(m.Mp3_ID3v2_Jahr, "1999");
            EXPECT_EQ(m.Mp3_ID3v2_Album, "Album");
            EXPECT_TRUE(m.Mp3_ID3v2_Titel == titelGelesen);
        }

        const Lauf l = Werkzeug("tag-write", {pfad, "v2", "Mp3_ID3v2_Titel=Neu"});
        if (fall.titelFehler) {
            EXPECT_EQ(l.code, 2);
            EXPECT_TRUE(l.fehler.contains(fall.titelFehler)) << l.fehler.toStdString();
            EXPECT_EQ(Teilen(pfad), std::pair(tag, audio));
        } else {
            ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
            EXPECT_EQ(Teilen(pfad).second, audio);
            EXPECT_EQ(TagLibLesen(pfad), "Neu;Interpret;Album;0;0");
        }
    }
}

// Whether the fields' compressed frames fit the budget is decided for all
// of them at once, not by their order, which a rewrite changes (the
// program's own frames stand in its order): a title and an album that do
// not fit together are both shown empty, before a write and after it, and
// each stays as it stood; a kept frame in an encoding 2.3 does not know is
// unpacked for its 2.3 form from a share of its own.
TEST_F(FeldFrames, TheBudgetDecidesForAllFramesAtOnce)
{
    const auto gepackt = [](const char* id, char zeichen, int mib) {
        const QByteArray körper = QByteArray(1, '\0') + QByteArray((mib << 20) - 1, zeichen);
        return Gepackt(RohFrame(id, körper), 3);
    };
    const Id3v2Frame titel = gepackt("TIT2", 'a', 2), album = gepackt("TALB", 'b', 2);
    const Id3v2Frame andere = Gepackt(TextFrame("TXXX", Liste({"Quelle", "Plätte"}), Kodierung::Utf8), 3);
    const QByteArray tag = Id3v2Tag{.frames = {titel, album, andere, TextFrame("TPE1", "Band")}, .padding = 64}.Bytes();
    const QString pfad = DateiSchreiben(ordner, "beide.mp3", tag + audio);
    for (const char* jahr : {"1999", "2000"}) {
        SCOPED_TRACE(jahr);
        const QJsonObject vorher = Dump(pfad);
        EXPECT_EQ(vorher["Mp3_ID3v2_Titel"].toString(), "");
        EXPECT_EQ(vorher["Mp3_ID3v2_Album"].toString(), "");
        EXPECT_EQ(vorher["Mp3_ID3v2_Interpret"].toString(), "Band");
        const Lauf l = Werkzeug("tag-write", {pfad, "v2", QStringLiteral("Mp3_ID3v2_Jahr=") + jahr});
        ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
        const QJsonObject nachher = QJsonDocument::fromJson(l.aus).object();
        EXPECT_EQ(nachher["Mp3_ID3v2_Titel"].toString(), "");
        EXPECT_EQ(nachher["Mp3_ID3v2_Album"].toString(), "");
        EXPECT_EQ(nachher["Mp3_ID3v2_Jahr"].toString(), jahr);
        const auto [neu, rest] = Teilen(pfad);
        EXPECT_EQ(rest, audio);
        EXPECT_TRUE(neu.contains(Frames23({titel})));
        EXPECT_TRUE(neu.contains(Frames23({album})));
        EXPECT_TRUE(neu.contains(Frames23({TextFrame("TXXX", Liste({"Quelle", "Plätte"}), Kodierung::Utf16Bom)})));
    }
}

// Within the budget a stream of any size is read: a comment of 120,000
// characters (lyrics, a log), compressed to more than 64 KiB, is shown and
// kept by a title write; mutagen and TagLib read it after the write.
TEST_F(FeldFrames, ALongCompressedCommentIsReadAndKept)
{
    const QString text = Zufallstext(120000);
    const Id3v2Frame kommentar = KommentarFrame(text, QString(), Kodierung::Utf16Bom);
    ASSERT_GT(Zlib(kommentar.daten).size(), 64 * 1024);
    const Id3v2Frame andere = TextFrame("TXXX", Liste({"Quelle", "Platte"}), Kodierung::Latin1);
    QStringList geschrieben;
    for (const int version : {3, 4}) {
        SCOPED_TRACE(version);
        const Id3v2Frame gepackt = Gepackt(kommentar, version);
        const QString pfad = DateiSchreiben(ordner, QStringLiteral("lang%1.mp3").arg(version),
                                            Id3v2Tag{.version = version,
                                                     .frames = {TextFrame("TIT2", "Alt"), gepackt, andere, TextFrame("TPE1", "Band")},
                                                     .padding = 64}
                                                    .Bytes()
                                                + audio);
        MedienInfo m;
        ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
        EXPECT_TRUE(m.Mp3_ID3v2_Kommentar == text);
        EXPECT_TRUE(Dump(pfad)["Mp3_ID3v2_Kommentar"].toString() == text);

        const auto [code, nachher] = TitelSchreiben(pfad);
        ASSERT_EQ(code, 0);
        EXPECT_TRUE(nachher["Mp3_ID3v2_Kommentar"].toString() == text);
        EXPECT_EQ(nachher["Mp3_ID3v2_Titel"].toString(), "Neu");
        const auto [neu, rest] = Teilen(pfad);
        EXPECT_EQ(rest, audio);
        // Unchanged, it stays compressed as it stood.
        EXPECT_TRUE(neu.contains(Frames23({Gepackt(kommentar, 3)})));
        EXPECT_TRUE(neu.contains(Frames23({andere})));
        EXPECT_EQ(TagLibLesen(pfad), "Neu;Band;;0;0");
        TagLib::MPEG::File f(QFile::encodeName(pfad).constData(), false);
        ASSERT_TRUE(f.hasID3v2Tag());
        EXPECT_TRUE(QString::fromStdWString(f.ID3v2Tag()->comment().toWString()) == text);
        geschrieben << pfad;
    }
    const char* const skript = R"(
import sys
from mutagen.id3 import ID3
for pfad in sys.argv[2:]:
    t = ID3(pfad)
    erwartet = open(sys.argv[1], encoding='utf-8').read()
    print(t['COMM::eng'].text[0] == erwartet, t['TIT2'].text[0], t['TPE1'].text[0], t['TXXX:Quelle'].text[0])
)";
    QFile soll(ordner.filePath("text.txt"));
    ASSERT_TRUE(soll.open(QIODevice::WriteOnly));
    soll.write(text.toUtf8());
    soll.close();
    EXPECT_EQ(testhilfe::Python(python, skript, QStringList{soll.fileName()} + geschrieben),
              QStringList({"True Neu Band Platte", "True Neu Band Platte"}));
}

// A kept compressed frame of a field the program does not show needs no
// unpacking on a write where its form stays: a 2.3 tag's text frames in the
// encodings 2.3 knows are looked at by their first bytes only. Twenty such
// frames of 64 MiB each cost a write (as a process) no more memory than a
// tag of the same size without them.
TEST_F(FeldFrames, KeptCompressedFramesAreNotUnpackedByAWrite)
{
    const QByteArray groß = QByteArray(1, '\0') + QByteArray((64 << 20) - 1, 'b');
    Id3v2Frame tpe2 = Gepackt(RohFrame("TPE2", groß), 3, {}, Zlib(groß));
    Id3v2Tag t{.frames = {TextFrame("TIT2", "Alt")}, .padding = 64};
    for (int i = 0; i < 20; ++i)
        t.frames.push_back(tpe2);
    const QByteArray tag = t.Bytes();
    const QString pfad = DateiSchreiben(ordner, "tpe2.mp3", tag + audio);
    MedienInfo m;
    ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
    m.Mp3_ID3v2_Jahr = QStringLiteral("1999");
    const qint64 vorher = Id3v2EntpackteBytes();
    QString fehler;
    ASSERT_TRUE(Mp3TAGSpeichernV2(pfad, m, fehler)) << fehler.toStdString();
    EXPECT_LT(Id3v2EntpackteBytes() - vorher, 20 * 64);
    const auto [neu, rest] = Teilen(pfad);
    EXPECT_EQ(rest, audio);
    EXPECT_EQ(neu.count(Frames23({tpe2})), 20);
    EXPECT_EQ(TagLibLesen(pfad), "Alt;;;0;1999");

    const QString prozess = DateiSchreiben(ordner, "tpe2-prozess.mp3", tag + audio);
    const QString schlicht = DateiSchreiben(
        ordner, "tpe2-schlicht.mp3",
        Id3v2Tag{.frames = {TextFrame("TIT2", "Alt"), RohFrame("PRIV", QByteArray(tag.size() - 100, 'p'))}, .padding = 64}.Bytes() + audio);
    const Verbrauch ohne = Gemessen(python, "tag-write", {schlicht, "v2", "Mp3_ID3v2_Jahr=1999"});
    const Verbrauch mit = Gemessen(python, "tag-write", {prozess, "v2", "Mp3_ID3v2_Jahr=1999"});
    ASSERT_EQ(ohne.code, 0);
    EXPECT_EQ(mit.code, 0);
    EXPECT_LT(mit.spitzeKiB - ohne.spitzeKiB, 16 * 1024) << mit.spitzeKiB << " " << ohne.spitzeKiB;
    EXPECT_EQ(Teilen(prozess).first.count(Frames23({tpe2})), 20);
}

// A 2.4 tag with 2.2 ids padded to four bytes is read as a 2.3 tag with
// them is: the frames they stand for. A rewrite shows every reader what the
// program showed before: no kept frame turns into another.
TEST_F(FeldFrames, PaddedVersion22IdsInA24TagAreTheirFrames)
{
    const Id3v2Tag alt{.version = 4,
                       .frames = {RohFrame(QByteArray("TT2\0", 4), TextFrame("", "Alt").daten),
                                  RohFrame("TP1 ", TextFrame("", QStringLiteral("Interpretin"), Kodierung::Utf8).daten),
                                  RohFrame(QByteArray("COM\0", 4), KommentarFrame(QStringLiteral("Kommentar")).daten),
                                  TextFrame("TALB", "Album")},
                       .padding = 64};
    const QString pfad = DateiSchreiben(ordner, "v24.mp3", alt.Bytes() + audio);
    MedienInfo m;
    ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
    EXPECT_EQ(m.Mp3_ID3v2_Titel, "Alt");
    EXPECT_EQ(m.Mp3_ID3v2_Interpret, "Interpretin");
    EXPECT_EQ(m.Mp3_ID3v2_Kommentar, "Kommentar");
    EXPECT_EQ(m.Mp3_ID3v2_WeitereFrames, "");
    const QJsonObject dump = Dump(pfad);
    EXPECT_EQ(dump["Mp3_ID3v2_Kommentar"].toString(), "Kommentar");

    const auto [code, nachher] = TitelSchreiben(pfad);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(nachher["Mp3_ID3v2_Titel"].toString(), "Neu");
    EXPECT_EQ(nachher["Mp3_ID3v2_Interpret"].toString(), "Interpretin");
    EXPECT_EQ(nachher["Mp3_ID3v2_Kommentar"].toString(), "Kommentar");
    const auto [neu, rest] = Teilen(pfad);
    EXPECT_EQ(rest, audio);
    QByteArrayList ids = FrameIds(neu);
    ids.removeAll("PRIV");
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, QByteArrayList({"COMM", "TALB", "TIT2", "TPE1"}));
    EXPECT_EQ(TagLibLesen(pfad), "Neu;Interpretin;Album;0;0");
    EXPECT_EQ(testhilfe::Python(python, kAlleFrames, {pfad}),
              QStringList{"COMM::eng=Kommentar TALB=Album TIT2=Neu TPE1=Interpretin"});
}

// An empty value among several frames of one field is no value: the field
// shows the others without a joint, and a case change of what it shows (as
// a batch makes) writes no joint either.
TEST_F(FeldFrames, AnEmptyFrameAmongSeveralOfOneIdAddsNoJoint)
{
    const struct Fall {
        const char* name;
        int version;
        std::vector<Id3v2Frame> frames;
    } fälle[] = {
        {"leer dahinter", 3, {TextFrame("TPE1", "band"), RohFrame("TPE1", QByteArray(1, '\0')), TextFrame("TIT2", "Alt")}},
        {"leer davor", 3, {RohFrame("TPE1", QByteArray(1, '\0')), TextFrame("TIT2", "Alt"), TextFrame("TPE1", "band")}},
        {"leer in 2.4", 4, {TextFrame("TPE1", "band", Kodierung::Utf8), RohFrame("TPE1", QByteArray(1, '\3')), TextFrame("TIT2", "Alt")}},
    };
    QStringList geschrieben;
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QString pfad = DateiSchreiben(ordner, QString::fromUtf8(fall.name) + ".mp3",
                                            Id3v2Tag{.version = fall.version, .frames = fall.frames, .padding = 64}.Bytes() + audio);
        MedienInfo m;
        ASSERT_TRUE(Mp3TAGLesenV2(pfad, m, 102400));
        EXPECT_EQ(m.Mp3_ID3v2_Interpret, "band");
        const QString gezeigt = Dump(pfad)["Mp3_ID3v2_Interpret"].toString();
        EXPECT_EQ(gezeigt, "band");
        const Lauf l = Werkzeug("tag-write", {pfad, "v2", "Mp3_ID3v2_Interpret=" + gezeigt.toUpper()});
        ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
        EXPECT_EQ(Teilen(pfad).second, audio);
        EXPECT_EQ(TagLibLesen(pfad), "Alt;BAND;;0;0");
        geschrieben << pfad;
    }
    EXPECT_EQ(Mutagen(python, geschrieben), QStringList(qsizetype(std::size(fälle)), "TIT2=Alt TPE1=BAND ; TDRC="));
}

// A compressed 2.3 frame with the grouping flag carries behind its header
// the size, then the group byte, then the stream (the order of the flags).
// Read for a field, looked at as a comment, and unpacked where 2.3 needs
// another encoding (the group byte kept in front); kept by a write.
TEST_F(FeldFrames, ACompressedFrameWithAGroupByteIsRead)
{
    // Read the other way round, the size would be one no stream this short
    // can give.
    const QString langerTitel(1000, QLatin1Char('x'));
    const auto gruppiert = [](const Id3v2Frame& f) {
        Id3v2Frame g = f;
        g.daten = BigEndian32(quint32(f.daten.size())) + '\xFF' + Zlib(f.daten);
        g.format = 0xA0;
        return g;
    };
    const Id3v2Frame titel = gruppiert(TextFrame("TIT2", langerTitel));
    const Id3v2Frame kommentar = gruppiert(KommentarFrame(QStringLiteral("Gruppe")));
    const QStringList txxxWerte{QStringLiteral("Quelle"), QStringLiteral("Plätte") + langerTitel};
    const Id3v2Frame txxx = gruppiert(TextFrame("TXXX", txxxWerte, Kodierung::Utf8));
    const QByteArray titelKörper = TextFrame("TIT2", langerTitel).daten;
    ASSERT_GT((quint64(titelKörper.size()) << 8) | 0xFF, 1032 * quint64(Zlib(titelKörper).size()) + 1024);
    const QByteArray tag = Id3v2Tag{.frames = {titel, kommentar, txxx, TextFrame("TPE1", "Band")}, .padding = 64}.Bytes();
    const Id3v2Ergebnis e = Id3v2Lesen(tag);
    EXPECT_EQ(e.felder[12], langerTitel);
    EXPECT_EQ(e.felder[8], "Gruppe");
    // 2.3 holds no UTF-8: uncompressed, the group byte in front, UTF-16.
    const QByteArray txxx23 = QByteArray(1, '\xFF') + TextFrame("", txxxWerte, Kodierung::Utf16Bom).daten;
    Id3v2Frame erwartet = RohFrame("TXXX", txxx23);
    erwartet.format = 0x20;
    EXPECT_EQ(e.weitereFrames, Frames23({erwartet}));
    const QByteArray kommentarFrame = Frames23({kommentar});
    EXPECT_TRUE(Id3v2OhneBeschreibung(kommentarFrame));

    const QString pfad = DateiSchreiben(ordner, "gruppe.mp3", tag + audio);
    const Lauf l = Werkzeug("tag-write", {pfad, "v2", "Mp3_ID3v2_Jahr=1999"});
    ASSERT_EQ(l.code, 0) << l.fehler.toStdString();
    const QJsonObject nachher = QJsonDocument::fromJson(l.aus).object();
    EXPECT_EQ(nachher["Mp3_ID3v2_Titel"].toString(), langerTitel);
    EXPECT_EQ(nachher["Mp3_ID3v2_Kommentar"].toString(), "Gruppe");
    const auto [neu, rest] = Teilen(pfad);
    EXPECT_EQ(rest, audio);
    EXPECT_TRUE(neu.contains(Frames23({titel})));
    EXPECT_TRUE(neu.contains(kommentarFrame));
    EXPECT_TRUE(neu.contains(Frames23({erwartet})));
}
