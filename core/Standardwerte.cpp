/*
 * Fills and hands out the program's built-in defaults in one process-wide Standardwerte object,
 * and converts ID3v2 genre values between record, tag and display forms. standardwerte() runs
 * StandardwerteSetzen once, on its first call, before returning the tables, and the genre helpers
 * read genre names through it. Genre text is values joined by Id3v2WerteFuge; each value may open
 * with references "(n)", "(RX)" or "(CR)", then a name, and "((" starts a name with a literal
 * parenthesis. GenreVerweiseLesen parses those references, and the public functions split, join,
 * pack for version 2.3 or render them on top of it.
 */
#include "core/Standardwerte.h"

namespace {

// This is the writable storage behind standardwerte(); StandardwerteSetzen writes into it
// directly, so calling it again refills the same object.
Standardwerte& tabellen()
{
    static Standardwerte s;
    return s;
}

// The 145 ID3v1 genre names in code order, 0 to 144; StandardwerteSetzen stores name n at
// strGenres[n + 1].
const char* const kGenres[145] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk",
    "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
    "Alt. Rock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta",
    "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes",
    "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    "Folk", "Folk/Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass",
    "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
    "Humor", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove",
    "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle",
    "Duet", "Punk Rock", "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore",
    "Terror", "Indie", "BritPop",
    "Punk (133)", // the historical name of 133 is a slur; the number is kept
    "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover",
    "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Thrash Metal",
};

// Each tip is a headline and an optional second part (nullptr when absent), joined with CR LF when
// stored.
const char* const kTipps[22][2] = {
    {"Dieses Fenster gibt Ihnen bei jedem Start einen neuen Hinweis und verrät Tricks, die Sie vielleicht noch nicht kennen!", nullptr},
    {"Sie können mit dem Kalvero viele verschiedene Datei-Typen verwalten und bearbeiten.", "Fügen Sie diese einfach dem Index hinzu. Klicken Sie dazu im Hauptfenster auf 'Zum Index hinzufügen'."},
    {"Verwenden Sie Datei-TAGs zum Beschreiben des Inhalts einer Datei.", "Wählen Sie einfach im Hauptfenster die Datei(en) und klicken Sie auf 'Datei-Infos'."},
    {"Sie können zu Dateien jetzt auch einen TAG der Version 2 hinzufügen oder diesen ändern.", "Dies bedeutet, daß Sie u.a. jetzt eigene Genre erfassen können und der Eingabeplatz in den TAG-Feldern unbegrenzt ist."},
    {"Die Funktion 'Umbenennen' kann viel mehr als nur umbenennen!", "Sie können damit (entgegen des Namens der Funktion) auch Dateien verschieben, wenn Sie als 'Format' bei 'Nach Index-Feldern verschieben' einen Pfad eingeben."},
    {"Die Funktion 'Umbenennen' kann viel mehr als nur umbenennen!", "Wenn Sie z.B. viele Dateien heruntergeladen haben und diese einen einmaligen Dateinamen erhalten sollen, können Sie die Funktion 'Fortlaufende Dateinamen erstellen' nutzen."},
    {"Einen Datei-TAG einzugeben war nie so einfach wie jetzt!", "Klicken Sie im TAG-Editor einfach auf 'AutoTAG einsztellen' und wählen Sie das Format '%Automatik%'. Von jetzt an setzt 'AutoTAG' TAGs intelligent selbst."},
    {"Verwenden Sie die Funktion 'Zielordner vorschlagen' im Fenster 'Kopieren/Verschieben', um zu kopierende Dateien in dem Dateinamen ähnliche Ordner zu kopieren.", nullptr},
    {"Gibt es eine neue Version dieses Programmes?", "Das können Sie ganz einfach überprüfen: Klicken Sie im Hauptfenster auf 'Info' und dann auf die Internet-Adresse!"},
    {"Sie können schnell eine Indexdatei öffnen, indem Sie im Hauptfenster auf den Dateinamen der Indexdatei (unter dem Programm-Namen) klicken.", nullptr},
    {"Räumen Sie den Index auf, indem Sie zu prüfende Dateien wählen und auf 'Index-Verwaltung' klicken.", nullptr},
    {"Stellen Sie eine individuelle Musik-Zusammenstellung her!", "Der Kalvero merkt sich, was Sie an Musik gehört haben, während das Programm lief. Klicken Sie auf 'AutoDJ' und wählen Sie Musik-Genre und klicken Sie auf 'Weiter'."},
    {"Möchten Sie Ihre Datei-Sammlung als Auflistung verschicken oder in Ihre Tabellenkalkulation einfügen?", "Wählen Sie Dateien und klicken Sie auf 'Exportieren'. Diese Datei können Sie dann auch drucken"},
    {"Dateien von verschiendenen CDs zu verwalten ist nun sehr einfach!", "Fügen Sie einfach die Dateien einmalig zum Index hinzu. Wenn nun die CD mal nicht eingelegt ist, werden Sie dazu aufgefordert."},
    {"Die Such-Funktion wurde verbessert:", "Klicken Sie auf 'Erweiterte Suche'. Hier können Sie mehrere Such-Abfragen kombinieren und Bedingungen wie 'UND'/'ODER' und 'Muß enthalten'/'Darf nicht enthalten' setzen."},
    {"Sichern Sie Ihre Daten!", "In den 'Optionen' könnnen Sie die automatische Speicherung Ihrer Indexdatei aktivieren."},
    {"Sie verwalten viele Dateien und das Programm ist langsamer geworden?", "Ändern Sie in den 'Optionen' die Einstellungen 'Suche nicht aktualisieren bei...' und 'Auswahlliste für Such-Eingaben erstellen'."},
    {"Das Fortschrittsfenster stört Sie?", "Schalten Sie dieses in den 'Optionen' einfach aus."},
    {"Sie können die Geschwindigkeit des Hinzufügens von Dateien verbessern, indem Sie Einstellungen ausschalten!", "Klicken Sie in den 'Optionen' auf 'Datei-TAGs'."},
    {"Nutzen Sie Tastenkombinationen!", "[STRG+A] markiert alle Dateien, [ENTF] entfernt einen Index-Eintrag."},
    {"Nutzen Sie Tastenkombinationen!", "[EINGABE] führt die Standardaktion für eine Datei aus, [UMSCHALT+EINGABE] leert zuvor die Playliste Ihres Audioplayers (sofern unterstützt)."},
    {"Ist Ihr Computer an ein Netzwerk angeschlossen?", "Fügen Sie einfach Dateien über das Netzwerk hinzu und verwalten Sie diese."},
};

// Colours fill Farben from index 0 in the order given, seven for every profile below; the list
// must not be longer than Farben.
FarbProfil profil(const char* name, std::initializer_list<std::array<int, 3>> farben, qint16 unterstreichen)
{
    FarbProfil p;
    p.Name = QString::fromUtf8(name);
    int i = 0;
    for (const auto& f : farben)
        p.Farben[i++] = RGBFarbe(f[0], f[1], f[2]);
    p.Unterstreichen = unterstreichen;
    return p;
}

} // namespace

// Each table is assigned anew, and strTipps is cleared first because it is appended to, so a
// repeated call leaves the same contents rather than doubled tips.
void StandardwerteSetzen()
{
    Standardwerte& s = tabellen();

    // This is the record for an entry nothing has been read for: size -1 (not read) and both tag
    // presences 2 (no/unknown), not the 0 (not yet determined) of a fresh MedienInfo.
    s.LeereMedienInfo = MedienInfo();
    s.LeereMedienInfo.Datei_Größe = -1;
    s.LeereMedienInfo.Datei_Typ = 0;
    s.LeereMedienInfo.Mp3_ID3v1_Vorhanden = 2;
    s.LeereMedienInfo.Mp3_ID3v2_Vorhanden = 2;

    // Profiles go to slots 1 to 5; slot 0 keeps whatever the Standardwerte object holds there.
    s.FarbProfile[1] = profil("Standard (hell, grau-blau)",
        {{0, 0, 192}, {238, 238, 238}, {0, 0, 128}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {128, 0, 0}}, 0);
    s.FarbProfile[2] = profil("Abend/Disco (dunkel, schwarz-orange)",
        {{255, 128, 0}, {64, 64, 64}, {255, 255, 255}, {0, 0, 128}, {224, 224, 224}, {224, 224, 224}, {192, 0, 0}}, 0);
    s.FarbProfile[3] = profil("Gute Laune (farbenfroh, organge-rot)",
        {{128, 0, 0}, {255, 239, 221}, {15, 15, 15}, {255, 201, 147}, {0, 0, 0}, {0, 0, 0}, {0, 64, 128}}, 0);
    s.FarbProfile[4] = profil("Dunkle Nacht (sehr dunkel, schwarz-grau)",
        {{255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {175, 175, 175}}, 0);
    s.FarbProfile[5] = profil("Cool (hell, blau-weiss)",
        {{255, 255, 255}, {135, 172, 218}, {255, 255, 255}, {135, 172, 218}, {255, 255, 255}, {255, 255, 255}, {255, 255, 128}}, 0);

    // These are two parallel lists of 13 entries: the k-th string of strStandardDateiTypArten
    // belongs to the k-th extension, and the wildcard "*" comes last.
    s.strStandardDateiTypen = {"mp3=1", "mp2=1", "mp1=1", "wma=1", "wmf=1", "wav=1", "gif=0",
                               "jpg=0", "bmp=0", "aac=1", "vqf=1", "jpeg=0", "*=0"};
    s.strStandardDateiTypArten = {"110", "110", "110", "010", "010", "010", "001",
                                  "001", "001", "110", "010", "001", "000"};

    // The first format is the %Automatik% choice; every other one starts with a backslash and
    // names index fields between percent signs.
    s.strAutoTagStandardFormate = {
        "%Automatik%",
        "\\%Titel%",
        "\\%Interpret% - %Titel%",
        "\\%Titelnummer% - %Interpret% - %Titel%",
        "\\%Titelnummer% - %Interpret% - %Album% - %Titel%",
        "\\%Interpret%\\%Titel%",
        "\\%Interpret%\\%Interpret% - %Titel%",
        "\\%Interpret%\\%Titelnummer% - %Interpret% - %Titel%",
        "\\%Interpret%\\%Titelnummer% - %Interpret% - %Album% - %Titel%",
        "\\%Interpret% - %Album%\\%Titel%",
        "\\%Interpret% - %Album%\\%Interpret% - %Titel%",
        "\\%Interpret% - %Album%\\%Titelnummer% - %Interpret% - %Titel%",
        "\\%Interpret% - %Album%\\%Titelnummer% - %Interpret% - %Album% - %Titel%",
        "\\%Interpret%\\%Album%\\%Titel%",
        "\\%Interpret%\\%Album%\\%Interpret% - %Titel%",
        "\\%Interpret%\\%Album%\\%Titelnummer% - %Interpret% - %Titel%",
        "\\%Interpret%\\%Album%\\%Titelnummer% - %Interpret% - %Album% - %Titel%",
        "\\%Interpret%\\%Interpret% - %Album%\\%Titel%",
        "\\%Interpret%\\%Interpret% - %Album%\\%Interpret% - %Titel%",
        "\\%Interpret%\\%Interpret% - %Album%\\%Titelnummer% - %Interpret% - %Titel%",
        "\\%Interpret%\\%Interpret% - %Album%\\%Titelnummer% - %Interpret% - %Album% - %Titel%",
        "\\%interpret% - %album% - %titel%",
        "\\%interpret%_%titel%",
    };

    const char* const spalten[30] = {
        "Nummer", "Pfad", "Dateiname", "Interpret", "Titel", "Album", "Jahr", "Track", "Genre", "Kommentar",
        "Größe", "Bitrate", "Dauer", "Frequenz", "Frames", "Wechselmedium", "Hinzufüge-Datum", "Pfad+Dateiname",
        "Benutzerdefiniert", "Abspiel-Datum", "Abspiel-Häufigkeit", "Interpret-ID3v2", "Titel-ID3v2", "Album-ID3v2",
        "Jahr-ID3v2", "Track-ID3v2", "Genre-ID3v2", "Kommentar-ID3v2", "ID3v2-TAG-Version", "ID3v2-TAG-Größe",
    };
    // Only slots 1 to 30 are set. Columns 3 to 6 (Dateiname, Interpret, Titel, Album) start 1400
    // wide and all others 0.
    for (int i = 1; i <= 30; ++i) {
        s.strSpaltenNamen[size_t(i)] = QString::fromUtf8(spalten[i - 1]);
        s.lngSpaltenBreiten[size_t(i)] = (i >= 3 && i <= 6) ? 1400 : 0;
    }

    for (int n = 0; n < 145; ++n)
        s.strGenres[size_t(n) + 1] = QString::fromUtf8(kGenres[n]);

    s.strTipps.clear();
    for (const auto& t : kTipps) {
        QString tipp = QString::fromUtf8(t[0]);
        if (t[1])
            tipp += QStringLiteral("\r\n") + QString::fromUtf8(t[1]);
        s.strTipps << tipp;
    }
}

const Standardwerte& standardwerte()
{
    // A function-local static is initialised once even when threads call at the same moment, so
    // the tables are filled before any caller reads them, and later calls return at once.
    static const bool gefüllt = (StandardwerteSetzen(), true);
    (void)gefüllt;
    return tabellen();
}

namespace {

// The references at the start of one genre value: "(n)" (up to three
// digits), "(RX)" or "(CR)", up to "((" or anything else. `ende`: behind
// the last; `nummer`: the last one's number, -1 for none or a word.
struct GenreVerweise {
    int anzahl = 0;
    qsizetype ende = 0;
    int nummer = -1;
};
GenreVerweise GenreVerweiseLesen(QStringView wert)
{
    GenreVerweise v;
    // The loop stops at anything but "(", at "((" (a literal parenthesis) and at a "(" that is the
    // last character. For "(17)(RX)Rock", "(17)" gives nummer 17 and ende 4, "(RX)" gives nummer
    // -1, anzahl 2 and ende 8, and "R" ends it.
    while (v.ende + 1 < wert.size() && wert[v.ende] == u'(' && wert[v.ende + 1] != u'(') {
        const qsizetype zu = wert.indexOf(u')', v.ende + 1);
        // A missing ")" leaves innen empty, which ends the loop just as "()" does.
        const QStringView innen = zu < 0 ? QStringView() : wert.sliced(v.ende + 1, zu - v.ende - 1);
        // More than three digits, as in "(1234)", is no number and, not being RX or CR, ends the
        // references there.
        bool zahl = innen.size() <= 3;
        for (QChar c : innen)
            zahl = zahl && c >= u'0' && c <= u'9';
        if (innen.isEmpty() || (!zahl && innen != u"RX" && innen != u"CR"))
            break;
        v.nummer = zahl ? innen.toInt() : -1;
        ++v.anzahl;
        v.ende = zu + 1;
    }
    return v;
}

// Whether the text behind the references is the last one's name: it then
// belongs to that reference ("(17)Rock").
bool GenreNameDahinter(QStringView rest, const GenreVerweise& v)
{
    const QString name = standardwerte().GenreName(v.nummer);
    // The name is compared without regard to case; an empty rest, or no reference at all, never
    // counts.
    return v.anzahl > 0 && !rest.isEmpty() && !name.isEmpty() && rest.compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

QString GenreWerteTrennen(const QString& text)
{
    // Without any "(" there is no reference to split off.
    if (!text.contains(QLatin1Char('(')))
        return text;
    // The usual genre, one reference with or without its name, is one value
    // as it stands: the list asks for it row by row.
    if (!text.contains(Id3v2WerteFuge())) {
        const GenreVerweise v = GenreVerweiseLesen(text);
        // These stay whole: no references, one reference alone, or one followed by its own name.
        if (v.anzahl == 0 || (v.anzahl == 1 && (v.ende == text.size() || GenreNameDahinter(QStringView(text).sliced(v.ende), v))))
            return text;
    }
    QStringList aus;
    // Each reference becomes its own value, and the text behind stays on the last reference when
    // it is that reference's name. For example, "(17)(RX)" gives the pieces "(17)" and "(RX)", the
    // empty rest is dropped, and the result is "(17) / (RX)".
    for (const QString& wert : text.split(Id3v2WerteFuge())) {
        const GenreVerweise v = GenreVerweiseLesen(wert);
        for (qsizetype pos = 0; pos < v.ende;) {
            // A ")" is found here because GenreVerweiseLesen counted only closed references up to
            // ende.
            const qsizetype zu = wert.indexOf(QLatin1Char(')'), pos) + 1;
            aus << wert.mid(pos, zu - pos);
            pos = zu;
        }
        const QString rest = wert.mid(v.ende);
        // GenreNameDahinter requires anzahl > 0, so aus.last() is this value's last reference.
        if (GenreNameDahinter(rest, v))
            aus.last() += rest;
        else if (!rest.isEmpty() || v.anzahl == 0)
            aus << rest;
    }
    return aus.join(Id3v2WerteFuge());
}

namespace {

// A 2.4 value that is a reference by itself: a genre number ("17", up to
// 255) or "RX", "CR".
bool GenreNummer(const QString& w)
{
    bool zahl = !w.isEmpty() && w.size() <= 3;
    for (QChar c : w)
        zahl = zahl && c >= u'0' && c <= u'9';
    return (zahl && w.toInt() <= 255) || w == u"RX" || w == u"CR";
}

} // namespace

QString GenreWerteVerbinden(const QStringList& werte)
{
    QString text;
    // allein holds the previous value's references only when that value was references alone, so a
    // following name can join only such a value.
    GenreVerweise allein; // the value in front when it is references alone
    for (const QString& w : werte) {
        // Bare numbers up to 255 and RX, CR become references: "17" becomes "(17)".
        const QString wert = GenreNummer(w) ? QLatin1Char('(') + w + QLatin1Char(')') : w;
        // A value that is the name of the preceding reference-only value is appended without the
        // separator, which undoes GenreWerteTrennen's split of "(n)" and its name.
        if (!text.isEmpty() && !GenreNameDahinter(wert, allein))
            text += Id3v2WerteFuge();
        text += wert;
        const GenreVerweise v = GenreVerweiseLesen(wert);
        allein = v.ende == wert.size() ? v : GenreVerweise{};
    }
    return text;
}

QString GenreForm23(const QStringList& werte)
{
    // All references go to the front in value order and all names follow, joined by "/". ["17",
    // "RX", "Foo"] gives "(17)(RX)Foo", and ["(17)Bar", "Baz"] gives "(17)Bar/Baz".
    QString verweise;
    QStringList namen;
    for (const QString& w : werte) {
        if (GenreNummer(w)) {
            verweise += QLatin1Char('(') + w + QLatin1Char(')');
            continue;
        }
        // A value opening with "((" has no references (ende 0), so it goes into the names whole,
        // escape included.
        const qsizetype ende = GenreVerweiseLesen(w).ende;
        verweise += w.left(ende);
        if (ende < w.size())
            namen << w.mid(ende);
    }
    return verweise + namen.join(QLatin1Char('/'));
}

QString GenreAnzeige(const QString& genre)
{
    QStringList werte = genre.split(Id3v2WerteFuge());
    for (QString& w : werte) {
        const GenreVerweise v = GenreVerweiseLesen(w);
        // When text follows the references, or there are none, only that text is shown, with one
        // "(" of a leading "((" removed: "(17)Rock" shows "Rock" and "((Live)" shows "(Live)".
        if (v.ende < w.size() || v.anzahl == 0) {
            w = w.mid(v.ende);
            if (w.startsWith(u"(("))
                w.remove(0, 1);
            continue;
        }
        // References alone: their names, each once; a number without one as read.
        QStringList namen;
        for (qsizetype pos = 0; pos < v.ende;) {
            // A ")" is always found here, since GenreVerweiseLesen accepted only closed references
            // up to v.ende.
            const qsizetype zu = w.indexOf(u')', pos);
            const QStringView innen = QStringView(w).sliced(pos + 1, zu - pos - 1);
            QString name = innen == u"RX" ? QStringLiteral("Remix")
                         : innen == u"CR" ? QStringLiteral("Cover")
                                          : standardwerte().GenreName(innen.toInt());
            // A number GenreName has no name for is shown as its reference, parentheses included.
            if (name.isEmpty())
                name = w.mid(pos, zu + 1 - pos);
            // Repeated references show once, so "(RX)(RX)" gives "Remix".
            if (!namen.contains(name))
                namen << name;
            pos = zu + 1;
        }
        w = namen.join(Id3v2WerteFuge());
    }
    return werte.join(Id3v2WerteFuge());
}
