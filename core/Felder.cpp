/*
 * Turns field names into Feld values and gives each field's text for one index entry, as well as
 * filling user formats made of "%name%" references. FeldErmitteln looks a name up in a hash built
 * once from kFelder. FeldWert takes the entry's MedienInfo and path from the Index, tries the
 * plain tag table kTagFelder first and then the switch. DateinamenFormatTeile scans a format and
 * asks FeldWert for each known reference; the Benutzerdefiniert and Format fields call back into
 * it through DateinamenFormatieren. Date texts go through DatumLesen and DatumForm, which give
 * display or sortable form by mode.
 */
#include "core/Felder.h"

#include "core/Funktionen.h"
#include "core/Standardwerte.h"

#include <QHash>
#include <QLocale>

namespace {

// One name-to-field pair; several names may share a field, as "Track" and "Titelnummer" do.
struct FeldName {
    const char* name;
    Feld feld;
};

// Unbekannt and Format have no name here: Format is given by FeldErmitteln to any unlisted name
// beginning with "%".
const FeldName kFelder[] = {
    {"(Standardsuche)", Feld::Standardsuche}, {"Nummer", Feld::Nummer}, {"Pfad", Feld::Pfad},
    {"Dateiname", Feld::Dateiname}, {"Interpret", Feld::Interpret}, {"Titel", Feld::Titel},
    {"Album", Feld::Album}, {"Jahr", Feld::Jahr}, {"Track", Feld::Track}, {"Titelnummer", Feld::Track},
    {"Genre", Feld::Genre}, {"Kommentar", Feld::Kommentar}, {"Größe", Feld::Größe},
    {"Bitrate", Feld::Bitrate}, {"Dauer", Feld::Dauer}, {"Frequenz", Feld::Frequenz},
    {"Frames", Feld::Frames}, {"Wechselmedium", Feld::Wechselmedium},
    {"Hinzufüge-Datum", Feld::HinzufügeDatum}, {"Datei-Endung", Feld::DateiEndung},
    {"Abspiel-Datum", Feld::AbspielDatum}, {"Abspiel-Häufigkeit", Feld::AbspielHäufigkeit},
    {"Pfad+Dateiname", Feld::PfadDateiname}, {"Benutzerdefiniert", Feld::Benutzerdefiniert},
    {"Interpret-ID3v2", Feld::InterpretV2}, {"Titel-ID3v2", Feld::TitelV2}, {"Album-ID3v2", Feld::AlbumV2},
    {"Jahr-ID3v2", Feld::JahrV2}, {"Track-ID3v2", Feld::TrackV2}, {"Genre-ID3v2", Feld::GenreV2},
    {"Kommentar-ID3v2", Feld::KommentarV2}, {"ID3v2-TAG-Version", Feld::ID3v2Version},
    {"ID3v2-TAG-Größe", Feld::ID3v2Größe},
};

// The fields that are one tag text, given when their tag is present.
struct TagFeld {
    Feld feld;
    // A member pointer into MedienInfo, read with m.*t.text, so one loop serves all ten text
    // fields.
    QString MedienInfo::*text;
    // Chooses which presence flag, ID3v1 or ID3v2, must be 1 before the text is given.
    bool v2;
};
const TagFeld kTagFelder[] = {
    {Feld::Interpret, &MedienInfo::Mp3_ID3v1_Interpret, false}, {Feld::Titel, &MedienInfo::Mp3_ID3v1_Titel, false},
    {Feld::Album, &MedienInfo::Mp3_ID3v1_Album, false},         {Feld::Jahr, &MedienInfo::Mp3_ID3v1_Jahr, false},
    {Feld::Kommentar, &MedienInfo::Mp3_ID3v1_Kommentar, false}, {Feld::InterpretV2, &MedienInfo::Mp3_ID3v2_Interpret, true},
    {Feld::TitelV2, &MedienInfo::Mp3_ID3v2_Titel, true},        {Feld::AlbumV2, &MedienInfo::Mp3_ID3v2_Album, true},
    {Feld::JahrV2, &MedienInfo::Mp3_ID3v2_Jahr, true},          {Feld::KommentarV2, &MedienInfo::Mp3_ID3v2_Kommentar, true},
};

// The hash is built on the first call only; C++ guarantees the static's initializer runs once,
// also with concurrent callers.
const QHash<QString, Feld>& feldTabelle()
{
    static const QHash<QString, Feld> t = [] {
        QHash<QString, Feld> h;
        for (const FeldName& f : kFelder)
            h.insert(QString::fromUtf8(f.name), f.feld);
        return h;
    }();
    return t;
}

// "##,##0": thousands grouped by the user's locale, no decimals.
QString Gruppiert(qint64 zahl) { return QLocale().toString(zahl); }

// Pads texts of up to two characters with leading zeros: "7" gives "07", "123" stays.
QString TrackForm(const QString& t) { return t.size() <= 2 ? MitNullenAuffüllen(t, 2) : t; }

// Reads 1..maxZiffern digits at `pos`; -1 when there are none.
int ZahlLesen(QStringView t, qsizetype& pos, int maxZiffern)
{
    int wert = 0, n = 0;
    // isDigit alone also accepts digits of other scripts, so only ASCII codes below 128 count.
    // With maxZiffern 2, "123" yields 12 and leaves pos on the "3".
    while (pos < t.size() && n < maxZiffern && t[pos].isDigit() && t[pos].unicode() < 128) {
        wert = wert * 10 + (t[pos].unicode() - '0');
        ++pos;
        ++n;
    }
    return n == 0 ? -1 : wert;
}

bool ZeichenLesen(QStringView t, qsizetype& pos, char c)
{
    if (pos < t.size() && t[pos] == QLatin1Char(c)) {
        ++pos;
        return true;
    }
    return false;
}

// Keiner gives "" for a date field; a text DatumLesen rejects comes back as stored. The sort form
// puts the year first so text order equals date order: "3.4.2001" gives "03.04.2001" in display
// and "2001|04|03" in sort form.
QString DatumForm(const QString& text, bool mitZeit, FeldModus modus)
{
    if (modus == FeldModus::Keiner)
        return QString();
    QDate d;
    QTime z;
    if (!DatumLesen(text, mitZeit, d, z))
        return text;
    const bool anzeige = modus == FeldModus::Anzeige;
    QString s = anzeige ? d.toString(QStringLiteral("dd.MM.yyyy")) : d.toString(QStringLiteral("yyyy|MM|dd"));
    if (mitZeit)
        s += QLatin1Char(' ') + z.toString(QStringLiteral("HH:mm:ss"));
    return s;
}

} // namespace

bool DatumLesen(const QString& text, bool mitZeit, QDate& datum, QTime& zeit)
{
    // Day and month take one or two digits each; surrounding blanks are ignored.
    const QStringView t = QStringView(text).trimmed();
    qsizetype pos = 0;
    const int tag = ZahlLesen(t, pos, 2);
    if (tag < 0 || !ZeichenLesen(t, pos, '.'))
        return false;
    const int monat = ZahlLesen(t, pos, 2);
    if (monat < 0 || !ZeichenLesen(t, pos, '.'))
        return false;
    const qsizetype jahrStart = pos;
    const int jahr = ZahlLesen(t, pos, 4);
    // The year needs exactly four digits, so "1.1.99" fails; QDate then rejects "31.2.2001".
    if (jahr < 0 || pos - jahrStart != 4)
        return false;
    datum = QDate(jahr, monat, tag);
    if (!datum.isValid())
        return false;
    // A text with no time part yields midnight.
    zeit = QTime(0, 0, 0);
    if (pos == t.size())
        return true;
    // A time part is only accepted when mitZeit is set, and needs at least one blank; further
    // blanks are skipped.
    if (!mitZeit || !ZeichenLesen(t, pos, ' '))
        return false;
    while (ZeichenLesen(t, pos, ' ')) {
    }
    const int h = ZahlLesen(t, pos, 2);
    if (h < 0 || !ZeichenLesen(t, pos, ':'))
        return false;
    const int m = ZahlLesen(t, pos, 2);
    if (m < 0)
        return false;
    int s = 0;
    // Seconds are optional: "12:5" gives 12:05:00.
    if (ZeichenLesen(t, pos, ':') && (s = ZahlLesen(t, pos, 2)) < 0)
        return false;
    zeit = QTime(h, m, s);
    // Any text left over fails, and QTime rejects values such as 25:00.
    return pos == t.size() && zeit.isValid();
}

Feld FeldErmitteln(const QString& name)
{
    const auto it = feldTabelle().constFind(name);
    if (it != feldTabelle().constEnd())
        return it.value();
    // Only an exact, case-sensitive match counts; "%Titel% - %Album%" is not listed but begins
    // with "%", so it is Format.
    return name.startsWith(QLatin1Char('%')) ? Feld::Format : Feld::Unbekannt;
}

FeldModus FeldModusErmitteln(const QString& strModus)
{
    if (strModus.isEmpty())
        return FeldModus::Sortform;
    // "" is sort form, "1" display form, anything else Keiner.
    return strModus == QLatin1String("1") ? FeldModus::Anzeige : FeldModus::Keiner;
}

qint16 FeldWertArt(Feld f)
{
    switch (f) {
    case Feld::Nummer:
    case Feld::Jahr:
    case Feld::Track:
    case Feld::Größe:
    case Feld::Frames:
    case Feld::AbspielHäufigkeit:
    case Feld::TrackV2:
        return WertZahl;
    case Feld::HinzufügeDatum:
        return WertDatum;
    case Feld::AbspielDatum:
        return WertDatumZeit;
    case Feld::Dauer:
        return WertDauer;
    default:
        return WertText;
    }
}

qint16 FeldWert(const Index& idx, qint32 i, Feld f, FeldModus modus, QString& wert, const QString& formatName)
{
    wert.clear();
    // An unknown name still reports text kind, as the header promises kind 0.
    const qint16 art = f == Feld::Unbekannt ? qint16(WertText) : FeldWertArt(f);
    // An entry out of range gives "" with the field's kind.
    if (!idx.GültigerEintrag(i))
        return art;
    const MedienInfo& m = idx.IndexDaten[size_t(i)];
    const QString& pfad = idx.strIndexPfad[size_t(i)];
    const bool v1 = m.Mp3_ID3v1_Vorhanden == 1;
    const bool v2 = m.Mp3_ID3v2_Vorhanden == 1;
    // A match returns at once, even when its tag is absent, so those fields never reach the
    // switch.
    for (const TagFeld& t : kTagFelder) {
        if (t.feld == f) {
            if (t.v2 ? v2 : v1)
                wert = m.*t.text;
            return art;
        }
    }
    switch (f) {
    case Feld::Unbekannt:
    default:
        break;
    case Feld::Standardsuche:
        // Joins tag texts without checking the presence flags, then the full path.
        wert = m.Mp3_ID3v2_Interpret + QLatin1Char(' ') + m.Mp3_ID3v2_Titel + QLatin1Char(' ')
            + m.Mp3_ID3v1_Interpret + QLatin1Char(' ') + m.Mp3_ID3v1_Titel + QLatin1Char(' ')
            + m.Mp3_ID3v1_Album + QLatin1Char(' ') + pfad;
        break;
    case Feld::Nummer:
        // The entry's own number in the index.
        wert = QString::number(i);
        break;
    case Feld::Pfad:
        wert = PfadZurückgeben(pfad);
        break;
    case Feld::Dateiname:
        wert = DateinameZurückgeben(pfad);
        break;
    case Feld::Track:
        if (v1 && !m.Mp3_ID3v1_Titelnummer.isEmpty())
            wert = TrackForm(m.Mp3_ID3v1_Titelnummer);
        break;
    case Feld::Genre:
        if (v1)
            wert = standardwerte().GenreName(GenreByte(m));
        break;
    case Feld::Größe:
        // Grouped by the user's locale, so 1234567 reads "1.234.567" under a German locale.
        if (m.Datei_Größe > 0)
            wert = Gruppiert(m.Datei_Größe);
        break;
    case Feld::Bitrate:
        // 128 without VBR gives "128 CBR".
        if (m.Header_Bitrate >= 1)
            wert = QString::number(m.Header_Bitrate) + (m.Header_VBR ? QStringLiteral(" VBR") : QStringLiteral(" CBR"));
        break;
    case Feld::Dauer:
        // ZeitFormatieren drops the hour when it is 0: 245 seconds give "04:05".
        if (m.Header_Dauer >= 0)
            wert = ZeitFormatieren(m.Header_Dauer, true);
        break;
    case Feld::Frequenz:
        if (m.Header_Frequenz >= 1) {
            wert = QString::number(m.Header_Frequenz) + QStringLiteral(" Hz");
            if (!m.Header_Modus.isEmpty())
                wert += QStringLiteral(", ") + m.Header_Modus;
        }
        break;
    case Feld::Frames:
        if (m.Header_Frames >= 1)
            wert = QString::number(m.Header_Frames);
        break;
    case Feld::Wechselmedium:
        wert = m.Datei_Datenträger;
        break;
    case Feld::HinzufügeDatum:
        wert = DatumForm(m.Datei_HinzugefügtAm, false, modus);
        break;
    case Feld::DateiEndung:
        wert = DateiEndungZurückgeben(pfad);
        break;
    case Feld::AbspielDatum:
        wert = DatumForm(m.Datei_AngefordertGespieltAm, true, modus);
        break;
    case Feld::AbspielHäufigkeit:
        // Always a number, also "0".
        wert = QString::number(m.Datei_AngefordertAnzahl);
        break;
    case Feld::PfadDateiname:
        wert = pfad;
        break;
    case Feld::Benutzerdefiniert:
        // DateinamenFormatTeile skips Benutzerdefiniert and Format references, so this call cannot
        // reach this case again.
        if (!idx.strSpaltenNutzerformat.isEmpty())
            wert = DateinamenFormatieren(idx, idx.strSpaltenNutzerformat, i, modus);
        break;
    case Feld::TrackV2:
        if (v2 && !m.Mp3_ID3v2_Titelnummer.isEmpty())
            wert = TrackForm(m.Mp3_ID3v2_Titelnummer);
        break;
    case Feld::GenreV2:
        if (v2)
            wert = GenreAnzeige(m.Mp3_ID3v2_Musikrichtung);
        break;
    case Feld::ID3v2Version:
        if (v2)
            wert = m.Mp3_ID3v2_Version.startsWith(QLatin1Char('.')) ? QLatin1Char('2') + m.Mp3_ID3v2_Version
                                                                     : m.Mp3_ID3v2_Version;
        break;
    case Feld::ID3v2Größe:
        if (v2)
            wert = Gruppiert(m.Mp3_ID3v2_TAGGröße);
        break;
    case Feld::Format:
        // formatName is the whole field name, its "%" signs included.
        wert = DateinamenFormatieren(idx, formatName, i, modus);
        break;
    }
    return art;
}

bool IndexFeldZurückgeben(const Index& idx, qint32 lngEintrag, const QString& strFeld, const QString& strModus,
                          QString& varWert, qint16& intWertArt)
{
    const Feld f = FeldErmitteln(strFeld);
    // strFeld also serves as the format when the name is a Format one.
    intWertArt = FeldWert(idx, lngEintrag, f, FeldModusErmitteln(strModus), varWert, strFeld);
    return f != Feld::Unbekannt;
}

bool IndexFeldZurückgeben(qint32 lngEintrag, const QString& strFeld, const QString& strModus, QString& varWert,
                          qint16& intWertArt)
{
    return IndexFeldZurückgeben(hauptIndex(), lngEintrag, strFeld, strModus, varWert, intWertArt);
}

std::vector<FormatTeil> DateinamenFormatTeile(const Index& idx, const QString& format, qint32 lngEintrag,
                                              FeldModus modus)
{
    std::vector<FormatTeil> teile;
    // Adds format text, extending the last piece when that is text too, so consecutive text runs
    // stay one piece.
    const auto text = [&](qsizetype von, qsizetype bis) {
        if (bis <= von)
            return;
        if (teile.empty() || teile.back().feld)
            teile.push_back({});
        teile.back().text += QStringView(format).mid(von, bis - von);
    };
    qsizetype pos = 0;
    for (;;) {
        const qsizetype a = format.indexOf(QLatin1Char('%'), pos);
        const qsizetype b = a < 0 ? -1 : format.indexOf(QLatin1Char('%'), a + 1);
        // Without a closing "%", the rest is plain text.
        if (b < 0) {
            text(pos, format.size());
            return teile;
        }
        const Feld f = FeldErmitteln(format.mid(a + 1, b - a - 1));
        // For "50% off %Titel%", " off " is unknown, so "50% off " stays text, and the search
        // resumes at the second "%", which then opens "%Titel%".
        if (f == Feld::Unbekannt || f == Feld::Benutzerdefiniert || f == Feld::Format) {
            // Not a reference: keep the first "%"; the second may open one.
            text(pos, b);
            pos = b;
            continue;
        }
        text(pos, a);
        FormatTeil feld{QString(), true, f};
        // The kind is not needed here; f is never Format, so no format name is passed.
        FeldWert(idx, lngEintrag, f, modus, feld.text);
        teile.push_back(std::move(feld));
        pos = b + 1;
    }
}

QString DateinamenFormatieren(const Index& idx, const QString& format, qint32 lngEintrag, FeldModus modus,
                              const std::function<QString(const QString&)>& feldFilter)
{
    QString aus;
    for (const FormatTeil& t : DateinamenFormatTeile(idx, format, lngEintrag, modus))
        aus += t.feld && feldFilter ? feldFilter(t.text) : t.text;
    return aus;
}

QString NutzerformatTitel(const QString& format)
{
    // "%Titel% - %Album%" gives "Titel - Album".
    QString t = format;
    return t.remove(QLatin1Char('%'));
}
