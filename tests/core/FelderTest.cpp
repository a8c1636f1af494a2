/*
 * Tests IndexFeldZurückgeben, which turns one field, or a format of %name% references, of one
 * index entry into text and reports the kind of that value. It also tests the user-format helpers
 * built on that call. Feldwert wraps the call so each test reads a single string. The fixture
 * FelderTest owns one index, and Neu adds an entry at a fixed path with artist Abba and title
 * Waterloo after a lambda has set that case's media info. The cases check locale grouping, the
 * display and sortable date forms, header fields, genre codes, tag presence, bad names and entry
 * numbers, and one-pass format filling.
 */
#include "support/ListenHilfen.h"
#include "core/Felder.h"

#include <QLocale>
#include <gtest/gtest.h>

// The value and kind are preset so the call must write them; a returned "unberührt" would show
// that the call left the value alone. A null art drops the kind.
QString Feldwert(const Index& idx, qint32 eintrag, const QString& feld, const QString& modus, qint16* art)
{
    QString wert = QStringLiteral("unberührt");
    qint16 a = -1;
    IndexFeldZurückgeben(idx, eintrag, feld, modus, wert, a);
    if (art)
        *art = a;
    return wert;
}

namespace {

class FelderTest : public ::testing::Test {
protected:
    Index idx;
    // Returns the entry number of the new entry; every entry gets the same path and song, so only
    // f differs between them.
    qint32 Neu(const std::function<void(MedienInfo&)>& f)
    {
        return Hinzu(idx, QStringLiteral("/musik/a/lied.mp3"), Lied(QStringLiteral("Abba"), QStringLiteral("Waterloo")), f);
    }
};

TEST_F(FelderTest, SizeIsGroupedByTheLocaleAndEmptyWhenUnknown)
{
    // setDefault changes the locale for the whole process, so the old default is kept here and put
    // back at the end; otherwise later tests would format with US English.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The value is above the 32-bit range, so this checks that grouping works on a 64-bit size.
    const qint32 gross = Neu([](MedienInfo& m) { m.Datei_Größe = 5'123'456'789LL; });
    const qint32 null = Neu([](MedienInfo& m) { m.Datei_Größe = 0; });
    const qint32 fehlt = Neu([](MedienInfo& m) { m.Datei_Größe = -1; });
    qint16 art = 0;
    // German groups with dots: 5123456789 gives 5.123.456.789.
    EXPECT_EQ(Feldwert(idx, gross, QStringLiteral("Größe"), QStringLiteral("1"), &art), QStringLiteral("5.123.456.789"));
    EXPECT_EQ(art, WertZahl);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The same entry under US English gives commas, so the locale is read at each call and not
    // stored with the entry.
    EXPECT_EQ(Feldwert(idx, gross, QStringLiteral("Größe")), QStringLiteral("5,123,456,789"));
    // A size of 0, like an unknown size of -1, gives empty text, while the kind is still reported.
    EXPECT_EQ(Feldwert(idx, null, QStringLiteral("Größe"), QStringLiteral("1"), &art), QString());
    EXPECT_EQ(art, WertZahl) << "the kind is set without a value";
    EXPECT_EQ(Feldwert(idx, fehlt, QStringLiteral("Größe")), QString());
    QLocale::setDefault(vorher);
}

TEST_F(FelderTest, DatesHaveADisplayAndASortableForm)
{
    const qint32 e = Neu([](MedienInfo& m) {
        m.Datei_HinzugefügtAm = QStringLiteral("05.03.2001");
        // Day, month and hour have one digit here, so the results below show the padding: 5.3.2001
        // 7:08:09 becomes 05.03.2001 07:08:09.
        m.Datei_AngefordertGespieltAm = QStringLiteral("5.3.2001 7:08:09");
    });
    const qint32 kaputt = Neu([](MedienInfo& m) {
        m.Datei_HinzugefügtAm = QStringLiteral("-");
        // The 31st of February is no valid date, so this text must come back as it is.
        m.Datei_AngefordertGespieltAm = QStringLiteral("31.02.2001 10:00:00");
    });
    qint16 art = 0;
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("Hinzufüge-Datum"), QStringLiteral("1"), &art), QStringLiteral("05.03.2001"));
    EXPECT_EQ(art, WertDatum);
    // An empty mode gives the sortable form, year first: 05.03.2001 becomes 2001|03|05.
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("Hinzufüge-Datum"), QString()), QStringLiteral("2001|03|05"));
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("Abspiel-Datum"), QStringLiteral("1"), &art), QStringLiteral("05.03.2001 07:08:09"));
    EXPECT_EQ(art, WertDatumZeit);
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("Abspiel-Datum"), QString()), QStringLiteral("2001|03|05 07:08:09"));
    // Any mode other than "1" or empty gives an empty value, but the kind is still set.
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("Hinzufüge-Datum"), QStringLiteral("x"), &art), QString());
    EXPECT_EQ(art, WertDatum) << "another mode gives no value but the kind";
    // Texts that are no date come back unchanged in both forms.
    EXPECT_EQ(Feldwert(idx, kaputt, QStringLiteral("Hinzufüge-Datum"), QString()), QStringLiteral("-"));
    EXPECT_EQ(Feldwert(idx, kaputt, QStringLiteral("Abspiel-Datum")), QStringLiteral("31.02.2001 10:00:00"));
}

TEST_F(FelderTest, BitrateDurationFrequencyAndFrames)
{
    const qint32 vbr = Neu([](MedienInfo& m) {
        m.Header_Bitrate = 192;
        m.Header_VBR = true;
        // 3725 s is 1 h 2 min 5 s, shown as 1:02:05 at 615.
        m.Header_Dauer = 3725;
        m.Header_Frequenz = 44100;
        m.Header_Modus = QStringLiteral("Joint Stereo");
        m.Header_Frames = 1234;
    });
    const qint32 cbr = Neu([](MedienInfo& m) {
        m.Header_Bitrate = 128;
        // 125 s has no hour part, so it is shown as 02:05 with two-digit minutes.
        m.Header_Dauer = 125;
        m.Header_Frequenz = 22050;
        // A frame count of -1 gives empty text at 624.
        m.Header_Frames = -1;
    });
    const qint32 leer = Neu([](MedienInfo& m) {
        m.Header_Bitrate = 0;
        m.Header_Dauer = 0;
    });
    // A duration of -1 gives empty text, while a duration of 0 at 618 gives 00:00.
    const qint32 unbekannt = Neu([](MedienInfo& m) { m.Header_Dauer = -1; });
    qint16 art = 0;
    // The VBR flag adds " VBR", otherwise " CBR" is added; a bitrate of 0 gives no text at all.
    EXPECT_EQ(Feldwert(idx, vbr, QStringLiteral("Bitrate"), QStringLiteral("1"), &art), QStringLiteral("192 VBR"));
    EXPECT_EQ(art, WertText);
    EXPECT_EQ(Feldwert(idx, cbr, QStringLiteral("Bitrate")), QStringLiteral("128 CBR"));
    EXPECT_EQ(Feldwert(idx, leer, QStringLiteral("Bitrate")), QString());
    EXPECT_EQ(Feldwert(idx, vbr, QStringLiteral("Dauer"), QStringLiteral("1"), &art), QStringLiteral("1:02:05"));
    EXPECT_EQ(art, WertDauer);
    EXPECT_EQ(Feldwert(idx, cbr, QStringLiteral("Dauer")), QStringLiteral("02:05"));
    EXPECT_EQ(Feldwert(idx, leer, QStringLiteral("Dauer")), QStringLiteral("00:00"));
    EXPECT_EQ(Feldwert(idx, unbekannt, QStringLiteral("Dauer"), QStringLiteral("1"), &art), QString());
    EXPECT_EQ(art, WertDauer);
    // The channel mode is added after a comma only when it is set, as the cbr entry shows.
    EXPECT_EQ(Feldwert(idx, vbr, QStringLiteral("Frequenz")), QStringLiteral("44100 Hz, Joint Stereo"));
    EXPECT_EQ(Feldwert(idx, cbr, QStringLiteral("Frequenz")), QStringLiteral("22050 Hz"));
    EXPECT_EQ(Feldwert(idx, vbr, QStringLiteral("Frames")), QStringLiteral("1234"));
    EXPECT_EQ(Feldwert(idx, cbr, QStringLiteral("Frames")), QString());
}

TEST_F(FelderTest, GenreCodesAndTheSecondTagsGenre)
{
    // Each call adds a new entry, so the genre cases do not affect one another.
    const auto genre = [&](int byte) {
        const qint32 e = Neu([byte](MedienInfo& m) { GenreByteSetzen(m, byte); });
        return Feldwert(idx, e, QStringLiteral("Genre"));
    };
    EXPECT_EQ(genre(0), QStringLiteral("Blues"));
    // The name for byte 144 is taken from strGenres[145], one place past the byte.
    EXPECT_EQ(genre(144), standardwerte().strGenres[145]);
    EXPECT_FALSE(genre(144).isEmpty());
    // Bytes from 145 up to 255 and -1 give empty text, so 144 is the last byte that has a name
    // here.
    EXPECT_EQ(genre(145), QString());
    EXPECT_EQ(genre(255), QString());
    EXPECT_EQ(genre(-1), QString()) << "an empty genre field";

    const auto v2 = [&](const QString& tcon) {
        const qint32 e = Neu([&](MedienInfo& m) {
            m.Mp3_ID3v2_Vorhanden = 1;
            m.Mp3_ID3v2_Musikrichtung = tcon;
        });
        return Feldwert(idx, e, QStringLiteral("Genre-ID3v2"));
    };
    // A number in brackets alone is shown by name; a number followed by text, as in (17)Rock,
    // shows only the text.
    EXPECT_EQ(v2(QStringLiteral("(13)")), QStringLiteral("Pop"));
    EXPECT_EQ(v2(QStringLiteral("(17)Rock")), QStringLiteral("Rock"));
    EXPECT_EQ(v2(QStringLiteral("Pop")), QStringLiteral("Pop"));
    // Several genres each by name, as read or as an older record holds them.
    const std::pair<const char*, const char*> mehrere[] = {
        {"(52) / (53)", "Electronic / Pop-Folk"}, {"(52)(53)", "Electronic / Pop-Folk"},
        {"(52)Eurodance", "Eurodance"}, {"(17)(13)Pop", "Pop"},
        {"(4)(147)", "Disco / (147)"}, {"Rock / (13)", "Rock / Pop"},
        {"(17)rock", "rock"},
    };
    // The cases: numbers written together or with slashes both give "Electronic / Pop-Folk". Text
    // after the numbers replaces them all, so "(17)(13)Pop" gives "Pop". A number without a name,
    // 147, stays in brackets. The text keeps its case, so "(17)rock" gives "rock".
    for (const auto& [tcon, gezeigt] : mehrere)
        EXPECT_EQ(v2(QString::fromUtf8(tcon)), QString::fromUtf8(gezeigt)) << tcon;
}

TEST_F(FelderTest, TagFieldsNeedTheirTagAndTracksArePadded)
{
    // ID3v1 presence is 2 and the v2 presence is not set, so every tag field checked at 668 is
    // empty even though the track and the v2 artist hold text.
    const qint32 ohne = Neu([](MedienInfo& m) {
        m.Mp3_ID3v1_Vorhanden = 2;
        m.Mp3_ID3v1_Titelnummer = QStringLiteral("7");
        m.Mp3_ID3v2_Interpret = QStringLiteral("V2");
    });
    for (const char* feld : {"Interpret", "Titel", "Album", "Jahr", "Track", "Genre", "Kommentar", "Interpret-ID3v2"})
        EXPECT_EQ(Feldwert(idx, ohne, QString::fromUtf8(feld)), QString()) << feld;
    // The standard search text does not look at the presence codes.
    EXPECT_EQ(Feldwert(idx, ohne, QStringLiteral("(Standardsuche)")),
              QStringLiteral("V2  Abba Waterloo  /musik/a/lied.mp3"));

    const auto track = [&](const QString& t) {
        const qint32 e = Neu([&](MedienInfo& m) { m.Mp3_ID3v1_Titelnummer = t; });
        qint16 art = 0;
        const QString w = Feldwert(idx, e, QStringLiteral("Titelnummer"), QStringLiteral("1"), &art);
        EXPECT_EQ(art, WertZahl);
        return w;
    };
    // A one-digit track gets a leading zero (7 gives 07); two digits, "3/12" and empty text stay
    // as they are.
    EXPECT_EQ(track(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(track(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(track(QStringLiteral("3/12")), QStringLiteral("3/12"));
    EXPECT_EQ(track(QString()), QString());

    const qint32 v2 = Neu([](MedienInfo& m) {
        m.Mp3_ID3v2_Vorhanden = 1;
        // The stored version starts with the dot, and the field puts 2 in front of it: ".3.0"
        // gives "2.3.0".
        m.Mp3_ID3v2_Version = QStringLiteral(".3.0");
    });
    EXPECT_EQ(Feldwert(idx, v2, QStringLiteral("ID3v2-TAG-Version")), QStringLiteral("2.3.0"));
    // The path /musik/a/lied.mp3 is split into folder, file name and extension, and the extension
    // keeps its dot.
    EXPECT_EQ(Feldwert(idx, v2, QStringLiteral("Pfad")), QStringLiteral("/musik/a"));
    EXPECT_EQ(Feldwert(idx, v2, QStringLiteral("Dateiname")), QStringLiteral("lied.mp3"));
    EXPECT_EQ(Feldwert(idx, v2, QStringLiteral("Datei-Endung")), QStringLiteral(".mp3"));
    EXPECT_EQ(Feldwert(idx, v2, QStringLiteral("Nummer")), QString::number(v2));
}

TEST_F(FelderTest, UnknownNamesAndBadEntryNumbers)
{
    const qint32 e = Neu({});
    QString wert = QStringLiteral("x");
    qint16 art = 3;
    // An unknown name returns false and still clears the value to empty and the kind to 0.
    EXPECT_FALSE(IndexFeldZurückgeben(idx, e, QStringLiteral("Foo"), QStringLiteral("1"), wert, art));
    EXPECT_EQ(wert, QString());
    EXPECT_EQ(art, 0);
    // Field names are matched by case, so "interpret" is unknown.
    EXPECT_FALSE(IndexFeldZurückgeben(idx, e, QStringLiteral("interpret"), QStringLiteral("1"), wert, art));
    // An entry number outside the index gives nothing, and no crash.
    EXPECT_TRUE(IndexFeldZurückgeben(idx, 0, QStringLiteral("Titel"), QStringLiteral("1"), wert, art));
    EXPECT_EQ(wert, QString());
    EXPECT_TRUE(IndexFeldZurückgeben(idx, e + 100, QStringLiteral("%Titel%"), QStringLiteral("1"), wert, art));
    EXPECT_EQ(wert, QString());
}

TEST_F(FelderTest, UserFormatsAreFilledInOnePass)
{
    const qint32 e = Neu([](MedienInfo& m) {
        m.Datei_HinzugefügtAm = QStringLiteral("05.03.2001");
        // The album text is itself written as references, to show below that field texts are not
        // filled a second time.
        m.Mp3_ID3v1_Album = QStringLiteral("%Titel% %Album%");
    });
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("%Interpret% - %Titel%")), QStringLiteral("Abba - Waterloo"));
    // Dates come in the form asked for.
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("%Hinzufüge-Datum%"), QString(), nullptr), QStringLiteral("2001|03|05"));
    // A field text holding references is copied, never filled again.
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("%Album%!%Album%")), QStringLiteral("%Titel% %Album%!%Titel% %Album%"));
    // Unknown names and lone signs stay; a sign may start the next reference.
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("%100% %Titel% %")), QStringLiteral("%100% Waterloo %"));
    // The user column inside a format is no field (it would call itself).
    idx.strSpaltenNutzerformat = QStringLiteral("[%Benutzerdefiniert%|%Titel%]");
    // The user column is filled from strSpaltenNutzerformat; the %Benutzerdefiniert% inside it
    // stays as literal text, and only %Titel% is filled.
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("Benutzerdefiniert")), QStringLiteral("[%Benutzerdefiniert%|Waterloo]"));
    idx.strSpaltenNutzerformat.clear();
    qint16 art = 9;
    QString wert;
    // With no user format set, the user column gives empty text but still returns true.
    EXPECT_TRUE(IndexFeldZurückgeben(idx, e, QStringLiteral("Benutzerdefiniert"), QStringLiteral("1"), wert, art));
    EXPECT_EQ(wert, QString());
    // The column title is the format with its % signs removed.
    EXPECT_EQ(NutzerformatTitel(QStringLiteral("%Interpret% - %Titel%")), QStringLiteral("Interpret - Titel"));

    // The display form reaches formats and the user column; a filter sees each field text.
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("%Hinzufüge-Datum%")), QStringLiteral("05.03.2001"));
    idx.strSpaltenNutzerformat = QStringLiteral("%Hinzufüge-Datum%");
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("Benutzerdefiniert")), QStringLiteral("05.03.2001"));
    // With an empty mode, the user column passes the sortable date form on to its format.
    EXPECT_EQ(Feldwert(idx, e, QStringLiteral("Benutzerdefiniert"), QString(), nullptr), QStringLiteral("2001|03|05"));
    // Each field text goes through the lambda once, so the album text is wrapped whole and the
    // references inside it stay unfilled.
    EXPECT_EQ(DateinamenFormatieren(idx, QStringLiteral("[%Titel%|%Album%]"), e, FeldModus::Anzeige,
                                    [](const QString& w) { return QStringLiteral("<") + w + QStringLiteral(">"); }),
              QStringLiteral("[<Waterloo>|<%Titel% %Album%>]"));
}

} // namespace
