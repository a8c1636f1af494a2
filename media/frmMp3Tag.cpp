/*
 * Runs the tag editor dialog over a list of index entries. Each entry's file gets four pages: the
 * ID3v1 tag, the ID3v2 tag, the index fields and the MPEG header facts. Moving in the list goes
 * through ListenPositionSetzen, txtDateiname_Click and Mp3TagDateiAnzeigen to
 * MedienInfosEintragen, which reads the file, fills the pages and keeps in m_lesung how the file
 * was read. GezeigtMerken then records each page as filled, so SeiteGeändert sees only later
 * edits. AutomatischSpeichern runs before every move or close, and Speichern writes the chosen
 * pages through the calls of media/TagSchreiben.h and updates the stored record. m_v2Texte and
 * m_v2GenreGelesen keep the raw frame text behind each v2 field, so an unchanged field hands its
 * frame back to the writer as read.
 */
#include "media/frmMp3Tag.h"

#include "core/Dateihelfer.h"
#include "core/Einstellungen.h"
#include "core/Funktionen.h"
#include "core/Index.h"
#include "core/Liste.h"
#include "core/Meldungen.h"
#include "core/Standardwerte.h"
#include "core/Verfuegbarkeit.h"
#include "media/MedienInfosLesen.h"
#include "media/Mp3TagStapel.h"
#include "media/MpegKopf.h"
#include "media/TagSchreiben.h"
#include "platform/Steuerelemente_gui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

const QString kLF = QStringLiteral("\n");
const QString kKeinV1 = QStringLiteral("Es wurde kein gültiger ID3v1-TAG gefunden.");
const QString kKeinV2 = QStringLiteral("Es wurde kein gültiger ID3v2-TAG gefunden.");

// How much of the start of `text`, at most `n` UTF-16 units, ends between
// two characters as the reader sees them: a surrogate pair or a combining
// sequence that does not fit whole stays out.
qsizetype GanzeZeichen(const QString& text, qsizetype n)
{
    // A limit at or past the end keeps the whole text; no boundary search is needed.
    if (n >= text.size())
        return text.size();
    // Nothing fits, so nothing is kept.
    if (n <= 0)
        return 0;
    // Example: "a" followed by a surrogate pair is 3 units; with n = 2 the position falls inside
    // the pair, so the previous boundary 1 is returned. An "e" plus a combining accent with n = 1
    // gives 0.
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, text);
    grenzen.setPosition(n);
    // toPreviousBoundary gives -1 when no boundary lies before the position; the max turns that
    // into 0.
    return grenzen.isAtBoundary() ? n : std::max<qsizetype>(0, grenzen.toPreviousBoundary());
}

// What the user may type into a box: at most `länge` characters, only of
// `zeichen` when given. What is typed or pasted is cut to fit, its first
// characters kept. A text the program fills in (AutoTAG, the batch
// functions, the copies) is taken whole, the writers fit it to the tag; the
// user may edit it as long as it grows no longer.
class Tippregel : public QValidator {
public:
    // The validator is a child of the box, so it lives and dies with it. m_vorher starts as the
    // text the box holds when the rule is attached.
    Tippregel(QLineEdit* box, int länge, const QString& zeichen = QString())
        : QValidator(box), m_box(box), m_länge(länge), m_zeichen(zeichen), m_vorher(box->text())
    {
        // Every change, including setText by the program, becomes the new reference text, so each
        // validate compares against the last accepted text.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { m_vorher = t; });
    }
    State validate(QString& text, int& pos) const override
    {
        // Without an undo step the text was set by the program.
        if (text == m_vorher || !m_box->isUndoAvailable())
            return Acceptable;
        // The edit: the text before, one stretch of it replaced by `neu`;
        // the cursor stands behind what was put in.
        const qsizetype n = text.size(), alt = m_vorher.size();
        // The cursor stands behind the insertion, so everything after it should be the unchanged
        // tail of the old text.
        qsizetype hinten = n - pos;
        // When the cursor does not mark a valid tail (out of range, longer than the old text, or
        // not matching), the common suffix of old and new text is counted instead.
        if (pos < 0 || hinten < 0 || hinten > alt || QStringView(text).right(hinten) != QStringView(m_vorher).right(hinten)) {
            hinten = 0;
            // Counting stops at the shorter text, so the index never leaves either string.
            while (hinten < std::min(n, alt) && text[n - 1 - hinten] == m_vorher[alt - 1 - hinten])
                ++hinten;
        }
        // The prefix is limited to what the suffix leaves of the shorter text, so prefix and
        // suffix never overlap. Example: old "abcd", "X" typed at position 2 gives "abXcd" with
        // pos 3, hinten 2, vorne 2, neu "X".
        qsizetype vorne = 0;
        while (vorne < std::min(n, alt) - hinten && text[vorne] == m_vorher[vorne])
            ++vorne;
        // neu is the stretch the user put in; an empty one means a pure deletion, which always
        // passes.
        QString neu = text.mid(vorne, n - vorne - hinten);
        // Characters outside the allowed set are dropped from the inserted part only; the kept
        // text is not filtered again.
        if (!m_zeichen.isEmpty())
            neu.removeIf([this](QChar c) { return !m_zeichen.contains(c); });
        // Room is measured against the longer of the limit and the old length. A program-set text
        // of 40 characters in a 30-character box may be edited as long as it does not grow:
        // replacing one character leaves a room of 1.
        const qsizetype platz = std::max<qsizetype>(m_länge, alt) - (vorne + hinten);
        // Cut at a character boundary, so half a surrogate pair or an accent without its letter is
        // never inserted.
        neu.truncate(GanzeZeichen(neu, platz));
        const QString ergebnis = text.left(vorne) + neu + text.right(hinten);
        // Nothing of the edit survived; Invalid makes the box reject the keystroke and keep its
        // text. Example: in a full 4-character box, typing "X" gives a room of 0 and the old text.
        if (ergebnis == m_vorher)
            return Invalid;
        // The input is rewritten to the fitted result, and the cursor is placed behind what was
        // actually inserted.
        text = ergebnis;
        pos = int(vorne + neu.size());
        return Acceptable;
    }

private:
    // The box whose undo state tells a user edit from a text set by the program.
    QLineEdit* m_box;
    int m_länge;
    QString m_zeichen;
    // The text the box held before the edit now being validated.
    QString m_vorher;
};

// A named line edit; a positive maxLänge attaches a typing limit, while 0 leaves the box without a
// validator.
QLineEdit* Feld(QWidget* parent, const char* name, int maxLänge = 0)
{
    auto* t = benannt(new QLineEdit(parent), name);
    // A box cuts what it is given at 32767 characters by default: a longer
    // text read from a file (lyrics in a comment) would be saved cut.
    t->setMaxLength(std::numeric_limits<int>::max());
    if (maxLänge > 0)
        t->setValidator(new Tippregel(t, maxLänge));
    return t;
}

QPushButton* Knopf(QWidget* parent, const char* name, const QString& text)
{
    return benannt(new QPushButton(text, parent), name);
}

QLabel* Hinweis(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Only the day.month.year form counts; surrounding blanks are ignored.
bool IstDatum(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy")).isValid(); }

// Tries date and time first; a date alone becomes midnight of that day. When neither form parses,
// the result is invalid.
QDateTime AlsZeitpunkt(const QString& text)
{
    const QString t = text.trimmed();
    QDateTime z = QDateTime::fromString(t, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!z.isValid())
        z = QDateTime(QDate::fromString(t, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
    return z;
}

// The editor shows on top of whatever called it; it is not closed by its owner.
QPointer<frmMp3Tag> g_fenster;

} // namespace

// The QPointer becomes null once the dialog is deleted, and the next call then builds a new one
// without a parent.
frmMp3Tag* mp3TagFenster()
{
    if (!g_fenster)
        g_fenster = new frmMp3Tag();
    return g_fenster;
}

frmMp3Tag::frmMp3Tag(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMp3Tag"));
    setWindowTitle(QStringLiteral("Medien-Informationen"));

    txtDateiname = benannt(new QComboBox(this), "txtDateiname");
    cmdVorheriger = Knopf(this, "cmdVorheriger", QStringLiteral("< &Vorherige"));
    cmdNächster = Knopf(this, "cmdNächster", QStringLiteral("&Nächste >"));
    cmdOk = Knopf(this, "cmdOk", QStringLiteral("&Schließen"));
    cmdTAGSpeichernAlles = Knopf(this, "cmdTAGSpeichernAlles", QStringLiteral("Alles speichern"));
    // The four page names label both the radio buttons and the object names, which get the index
    // as a suffix.
    static const char* const seiten[] = {"ID3v1-TAG", "ID3v2-TAG", "Index-Felder", "Datei-Infos"};
    for (int i = 0; i < 4; ++i) {
        optOptionen[size_t(i)] = benannt(new QRadioButton(QString::fromUtf8(seiten[i]), this), QStringLiteral("optOptionen_%1").arg(i));
        fraOptionen[size_t(i)] = benannt(new QFrame(this), QStringLiteral("fraOptionen_%1").arg(i));
    }

    // Page 0
    QFrame* s0 = fraOptionen[0];
    // The ID3v1 fields take at most 30 characters while typing, the year 4; longer texts set by
    // the program are fitted by the block writer.
    txtTitel = Feld(s0, "txtTitel", 30);
    txtInterpret = Feld(s0, "txtInterpret", 30);
    txtAlbum = Feld(s0, "txtAlbum", 30);
    txtJahr = Feld(s0, "txtJahr", 4);
    // Created without a limit; the validator set just below allows three characters of digits and
    // the full stop.
    txtTitelnummer = Feld(s0, "txtTitelnummer");
    // Digits and the full stop only (Backspace always works).
    txtTitelnummer->setValidator(new Tippregel(txtTitelnummer, 3, QStringLiteral("0123456789.")));
    txtKommentar = Feld(s0, "txtKommentar", 30);
    cboMusikrichtung = benannt(new QComboBox(s0), "cboMusikrichtung");
    // Shows whether a v1 block was found, or why the file could not be read.
    lblID3v1Info = benannt(new QLabel(s0), "lblID3v1Info");
    cmdTAGSpeichern = Knopf(s0, "cmdTAGSpeichern", QStringLiteral("TAGv1 s&peichern"));
    cmdDatenKopierenNachV2 = Knopf(s0, "cmdDatenKopierenNachV2", QStringLiteral("In ID3v2 kopieren"));
    cmdTAGEntfernen = Knopf(s0, "cmdTAGEntfernen", QStringLiteral("TAG &entfernen"));
    chkAutomatischSpeichern = benannt(new QCheckBox(QStringLiteral("Au&tomatisch speichern"), s0), "chkAutomatischSpeichern");
    {
        auto* l = new QVBoxLayout(s0);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Titel"), txtTitel);
        form->addRow(QStringLiteral("Interpret"), txtInterpret);
        form->addRow(QStringLiteral("Album"), txtAlbum);
        form->addRow(QStringLiteral("Jahr"), txtJahr);
        form->addRow(QStringLiteral("Track"), txtTitelnummer);
        form->addRow(QStringLiteral("Genre"), cboMusikrichtung);
        form->addRow(QStringLiteral("Kommentar"), txtKommentar);
        l->addLayout(form);
        l->addWidget(lblID3v1Info);
        auto* knöpfe = new QHBoxLayout;
        knöpfe->addWidget(cmdTAGSpeichern);
        knöpfe->addWidget(cmdDatenKopierenNachV2);
        knöpfe->addWidget(cmdTAGEntfernen);
        knöpfe->addWidget(chkAutomatischSpeichern);
        l->addLayout(knöpfe);
        l->addWidget(Hinweis(s0, QStringLiteral("Hinweis: Diese in der Datei gespeicherten Informationen werden von vielen Programmen unterstützt.")));
        l->addStretch(1);
    }

    // Page 1
    QFrame* s1 = fraOptionen[1];
    // The v2 page is split into two frames, the main fields and the further fields, which the
    // Weitere and Zurück buttons swap.
    fraOptionenId3v2[0] = benannt(new QFrame(s1), "fraOptionenId3v2_0");
    fraOptionenId3v2[1] = benannt(new QFrame(s1), "fraOptionenId3v2_1");
    QFrame* f0 = fraOptionenId3v2[0];
    QFrame* f1 = fraOptionenId3v2[1];
    txtv2Titel = Feld(f0, "txtv2Titel");
    txtv2Interpret = Feld(f0, "txtv2Interpret");
    txtv2Album = Feld(f0, "txtv2Album");
    txtv2Jahr = Feld(f0, "txtv2Jahr");
    txtv2Titelnummer = Feld(f0, "txtv2Titelnummer");
    txtv2Kommentar = Feld(f0, "txtv2Kommentar");
    cbov2Musikrichtung = benannt(new QComboBox(f0), "cbov2Musikrichtung");
    // Editable, so a genre that is not in the list can be typed; NoInsert keeps typed genres out
    // of the list.
    cbov2Musikrichtung->setEditable(true);
    cbov2Musikrichtung->setInsertPolicy(QComboBox::NoInsert);
    cmdTAGv2Weitere = Knopf(f0, "cmdTAGv2Weitere", QStringLiteral("&Mehr Felder >"));
    txtv2Herausgeber = Feld(f1, "txtv2Herausgeber");
    txtv2Songschreiber = Feld(f1, "txtv2Songschreiber");
    txtv2UrsprünglicherInterpret = Feld(f1, "txtv2UrsprünglicherInterpret");
    txtv2Medientyp = Feld(f1, "txtv2Medientyp");
    txtv2Länge = Feld(f1, "txtv2Länge");
    txtv2Copyright = Feld(f1, "txtv2Copyright");
    txtv2AbspielZähler = Feld(f1, "txtv2AbspielZähler");
    txtv2Link = Feld(f1, "txtv2Link");
    txtv2Sprache = Feld(f1, "txtv2Sprache");
    txtv2EncodiertVon = Feld(f1, "txtv2EncodiertVon");
    txtv2Software = Feld(f1, "txtv2Software");
    cmdTAGv2ErsteFelderAnzeigen = Knopf(f1, "cmdTAGv2ErsteFelderAnzeigen", QStringLiteral("< &Zurück"));
    lblID3v2Info = benannt(new QLabel(s1), "lblID3v2Info");
    lblID3v2Info->setWordWrap(true);
    cmdTagSpeichernV2 = Knopf(s1, "cmdTagSpeichernV2", QStringLiteral("TAGv2 s&peichern"));
    cmdDatenKopierenNachV1 = Knopf(s1, "cmdDatenKopierenNachV1", QStringLiteral("In ID3v1 kopieren"));
    cmdTAGEntfernenv2 = Knopf(s1, "cmdTAGEntfernenv2", QStringLiteral("TAG &entfernen"));
    chkAutomatischSpeichernV2 = benannt(new QCheckBox(QStringLiteral("Au&tomatisch speichern"), s1), "chkAutomatischSpeichernV2");
    {
        auto* form0 = new QFormLayout(f0);
        form0->addRow(QStringLiteral("Titel"), txtv2Titel);
        form0->addRow(QStringLiteral("Interpret"), txtv2Interpret);
        form0->addRow(QStringLiteral("Album"), txtv2Album);
        form0->addRow(QStringLiteral("Jahr"), txtv2Jahr);
        form0->addRow(QStringLiteral("Track"), txtv2Titelnummer);
        form0->addRow(QStringLiteral("Genre"), cbov2Musikrichtung);
        form0->addRow(QStringLiteral("Kommentar"), txtv2Kommentar);
        form0->addRow(QString(), cmdTAGv2Weitere);
        auto* form1 = new QFormLayout(f1);
        form1->addRow(QStringLiteral("Heraus- geber"), txtv2Herausgeber);
        form1->addRow(QStringLiteral("Song- schreiber"), txtv2Songschreiber);
        form1->addRow(QStringLiteral("Ursprüngl. Interpret"), txtv2UrsprünglicherInterpret);
        form1->addRow(QStringLiteral("Medientyp"), txtv2Medientyp);
        form1->addRow(QStringLiteral("Länge"), txtv2Länge);
        form1->addRow(QStringLiteral("Copyright"), txtv2Copyright);
        form1->addRow(QStringLiteral("Abspiel- Zähler"), txtv2AbspielZähler);
        form1->addRow(QStringLiteral("Link"), txtv2Link);
        form1->addRow(QStringLiteral("Sprache"), txtv2Sprache);
        form1->addRow(QStringLiteral("Encodiert von"), txtv2EncodiertVon);
        form1->addRow(QStringLiteral("Software"), txtv2Software);
        form1->addRow(QString(), cmdTAGv2ErsteFelderAnzeigen);
        auto* l = new QVBoxLayout(s1);
        l->addLayout(Seitenstapel(fraOptionenId3v2));
        l->addWidget(lblID3v2Info);
        auto* knöpfe = new QHBoxLayout;
        knöpfe->addWidget(cmdTagSpeichernV2);
        knöpfe->addWidget(cmdDatenKopierenNachV1);
        knöpfe->addWidget(cmdTAGEntfernenv2);
        knöpfe->addWidget(chkAutomatischSpeichernV2);
        l->addLayout(knöpfe);
        l->addWidget(Hinweis(s1, QStringLiteral("Hinweis: Diese in der Datei gespeicherten Informationen werden von einigen Programmen unterstützt.")));
        l->addStretch(1);
        // The further fields start hidden, so the v2 page opens on its main fields.
        f1->setVisible(false);
    }

    // Page 2
    QFrame* s2 = fraOptionen[2];
    // The index fields carry a 30-character typing limit like the v1 fields.
    txtIndexHinzugefügtAm = Feld(s2, "txtIndexHinzugefügtAm", 30);
    txtIndexDatenträger = Feld(s2, "txtIndexDatenträger", 30);
    txtIndexAbspielAnzahl = Feld(s2, "txtIndexAbspielAnzahl", 30);
    txtIndexAbspielDatum = Feld(s2, "txtIndexAbspielDatum", 30);
    cmdTAGSpeichernFelder = Knopf(s2, "cmdTAGSpeichernFelder", QStringLiteral("Felder s&peichern"));
    chkAutomatischSpeichernFelder = benannt(new QCheckBox(QStringLiteral("Au&tomatisch speichern"), s2), "chkAutomatischSpeichernFelder");
    {
        auto* l = new QVBoxLayout(s2);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Hinzufüge-Datum"), txtIndexHinzugefügtAm);
        form->addRow(QStringLiteral("Datenträger-Bezeichnung"), txtIndexDatenträger);
        form->addRow(QStringLiteral("Abspiel-Anzahl"), txtIndexAbspielAnzahl);
        form->addRow(QStringLiteral("Zeit des letzten Abspielens"), txtIndexAbspielDatum);
        l->addLayout(form);
        auto* knöpfe = new QHBoxLayout;
        knöpfe->addWidget(cmdTAGSpeichernFelder);
        knöpfe->addWidget(chkAutomatischSpeichernFelder);
        l->addLayout(knöpfe);
        l->addWidget(Hinweis(s2, QStringLiteral("Hinweis: Diese Informationen dienen der Verwaltung und werden im Index gespeichert.")));
        l->addStretch(1);
    }

    // Page 3
    lblTrackInfos = benannt(new QLabel(fraOptionen[3]), "lblTrackInfos");
    lblTrackInfos->setWordWrap(true);
    lblTrackInfos->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTrackInfos->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(fraOptionen[3]))->addWidget(lblTrackInfos);

    auto* haupt = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    oben->addWidget(cmdVorheriger);
    oben->addWidget(txtDateiname, 1);
    oben->addWidget(cmdNächster);
    haupt->addLayout(oben);
    auto* optionen = new QHBoxLayout;
    for (QRadioButton* o : optOptionen)
        optionen->addWidget(o);
    optionen->addStretch();
    haupt->addLayout(optionen);
    haupt->addLayout(Seitenstapel(fraOptionen, optOptionen), 1);
    haupt->addLayout(StapelfeldBauen());
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(cmdTAGSpeichernAlles);
    unten->addWidget(cmdOk);
    haupt->addLayout(unten);

    // Each radio button shows its own page; page 0 is selected at construction.
    for (int i = 0; i < 4; ++i)
        connect(optOptionen[size_t(i)], &QRadioButton::clicked, this, [this, i] { optOptionen_Click(i); });
    optOptionen[0]->setChecked(true);
    optOptionen_Click(0);
    // activated fires only on the user's choice; the program's own setCurrentIndex calls run their
    // loading explicitly.
    connect(txtDateiname, &QComboBox::activated, this, [this](int) { txtDateiname_Click(); });
    connect(cmdVorheriger, &QPushButton::clicked, this, [this] { cmdVorheriger_Click(); });
    connect(cmdNächster, &QPushButton::clicked, this, [this] { cmdNächster_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdTAGSpeichernAlles, &QPushButton::clicked, this, [this] { cmdTAGSpeichernAlles_Click(); });
    connect(cmdTAGSpeichern, &QPushButton::clicked, this, [this] { cmdTagSpeichern_Click(); });
    connect(cmdTagSpeichernV2, &QPushButton::clicked, this, [this] { cmdTagSpeichernV2_Click(); });
    connect(cmdTAGSpeichernFelder, &QPushButton::clicked, this, [this] { cmdTAGSpeichernFelder_Click(); });
    connect(cmdDatenKopierenNachV1, &QPushButton::clicked, this, [this] { cmdDatenKopierenNachV1_Click(); });
    connect(cmdDatenKopierenNachV2, &QPushButton::clicked, this, [this] { cmdDatenKopierenNachV2_Click(); });
    connect(cmdTAGEntfernen, &QPushButton::clicked, this, [this] { cmdTAGEntfernen_Click(); });
    connect(cmdTAGEntfernenv2, &QPushButton::clicked, this, [this] { cmdTAGEntfernenv2_Click(); });
    connect(cmdTAGv2Weitere, &QPushButton::clicked, this, [this] { cmdTAGv2Weitere_Click(); });
    connect(cmdTAGv2ErsteFelderAnzeigen, &QPushButton::clicked, this, [this] { cmdTAGv2ErsteFelderAnzeigen_Click(); });

    // An edit by the user makes a removed tag's page worth saving again.
    for (QLineEdit* t : SeitenFelder(0))
        connect(t, &QLineEdit::textEdited, this, [this] { m_v1Entfernt = false; });
    connect(cboMusikrichtung, &QComboBox::activated, this, [this] { m_v1Entfernt = false; });
    for (QLineEdit* t : SeitenFelder(1))
        connect(t, &QLineEdit::textEdited, this, [this] { m_v2Entfernt = false; });
    connect(cbov2Musikrichtung, &QComboBox::activated, this, [this] { m_v2Entfernt = false; });
    // The editable combo's line edit reports typed genres, which the activated signal does not
    // cover.
    if (QLineEdit* e = cbov2Musikrichtung->lineEdit())
        connect(e, &QLineEdit::textEdited, this, [this] { m_v2Entfernt = false; });
}

// Slot 0 of the entry list is a placeholder, and position 0 means nothing is shown. Out of range
// or no longer a valid index entry also gives 0.
qint32 frmMp3Tag::EintragGezeigt() const
{
    if (lngMp3TagPosition < 1 || lngMp3TagPosition >= qint32(lngMp3TagEinträge.size()))
        return 0;
    const qint32 e = lngMp3TagEinträge[size_t(lngMp3TagPosition)];
    return hauptIndex().GültigerEintrag(e) ? e : 0;
}

QString frmMp3Tag::PfadGezeigt() const
{
    // An empty path when no valid entry is shown.
    const qint32 e = EintragGezeigt();
    return e ? hauptIndex().strIndexPfad[size_t(e)] : QString();
}

// --- opening and loading ---------------------------------------------------------

bool frmMp3Tag::Öffnen(const std::vector<qint32>& einträge)
{
    // The placeholder at slot 0 makes list position p match combo item p - 1.
    lngMp3TagEinträge.assign(1, 0);
    lngMp3TagEinträge.insert(lngMp3TagEinträge.end(), einträge.begin(), einträge.end());
    const Index& index = hauptIndex();
    txtDateiname->clear();
    // An entry no longer in the index keeps an empty item, so item numbers stay aligned with list
    // positions.
    for (qint32 e : einträge)
        txtDateiname->addItem(index.GültigerEintrag(e) ? DateinameZurückgeben(index.strIndexPfad[size_t(e)]) : QString());
    Einstellungen& s = einstellungen();
    // When no AutoTag format is chosen and the empty setting is not 1, the first stored format
    // becomes the current one.
    if (s.AutoTagAktuell.isEmpty() && s.AutoTagLeer != 1 && !s.AutoTagFormate.isEmpty())
        s.AutoTagAktuell = s.AutoTagFormate.first();
    chkAutomatischSpeichern->setChecked(s.TAGAutomatischSpeichern != 0);
    chkAutomatischSpeichernV2->setChecked(s.TAGAutomatischSpeichernV2 != 0);
    chkAutomatischSpeichernFelder->setChecked(s.TAGAutomatischSpeichernFelder != 0);
    // Position 0 first: opening saves nothing.
    lngMp3TagPosition = 0;
    // Stays false unless txtDateiname_Click manages to show some entry.
    bolMp3TagGeladen = false;
    // Loads the first item, or the next showable one after it; the return tells the caller whether
    // the dialog has anything to show.
    ListenPositionSetzen(0);
    return bolMp3TagGeladen;
}

void frmMp3Tag::ListenPositionSetzen(int position)
{
    // Positions outside the combo are ignored.
    if (position < 0 || position >= txtDateiname->count())
        return;
    {
        // The blocker keeps the combo's signals quiet while the index is set; the load below then
        // runs exactly once.
        const QSignalBlocker sperre(txtDateiname);
        txtDateiname->setCurrentIndex(position);
    }
    txtDateiname_Click();
}

void frmMp3Tag::txtDateiname_Click()
{
    // A load already running (signals raised while filling) must not start another one.
    if (bolMp3TagLädt)
        return;
    // The entry being left is saved first, unless nothing is shown yet.
    if (lngMp3TagPosition != 0)
        AutomatischSpeichern();
    bolNichtVerfügbarAlleÜberspringen = false;
    const qint32 letzte = qint32(lngMp3TagEinträge.size()) - 1;
    // Messages get the dialog as owner once it is visible, otherwise its parent, which is the case
    // before exec shows it.
    QObject* besitzer = isVisible() ? static_cast<QObject*>(this) : parentWidget() ? parentWidget() : nullptr;
    // Starts at the chosen item (item i is position i + 1) and moves forward past entries that
    // cannot be shown. Example: three entries, the second chosen: positions 2, then 3 are tried.
    for (qint32 p = txtDateiname->currentIndex() + 1; p >= 1 && p <= letzte; ++p) {
        const int e = Mp3TagDateiAnzeigen(p, besitzer, QStringLiteral("111"));
        // 0 means the entry is now shown.
        if (e == 0) {
            bolMp3TagGeladen = true;
            return;
        }
        // An answer of 2 stops the search at once; after the last position there is nothing more
        // to try.
        if (e == 2 || p == letzte)
            break;
    }
    // Nothing more to show: the editor closes, with its closing steps.
    bolMp3TagGeladen = false;
    lngMp3TagPosition = 0;
    SchließenSchritte();
}

// Returns 0 when shown, 1 when this entry is skipped, 2 when the availability check answered 2.
int frmMp3Tag::Mp3TagDateiAnzeigen(qint32 lngPosition, QObject* frmBesitzer, const QString& strFelder)
{
    if (lngPosition < 1 || lngPosition >= qint32(lngMp3TagEinträge.size()))
        return 1;
    Index& index = hauptIndex();
    const qint32 e = lngMp3TagEinträge[size_t(lngPosition)];
    if (!index.GültigerEintrag(e))
        return 1;
    // The skip-all choice of the availability check applies only to this one check.
    bolNichtVerfügbarAlleÜberspringen = false;
    const int antwort = DateiNichtVerfügbarPrüfen(index, e, frmBesitzer, false);
    if (antwort != 0)
        return antwort == 2 ? 2 : 1;
    // Set for the whole fill, so the combo signals raised meanwhile do not start another load.
    bolMp3TagLädt = true;
    lngMp3TagPosition = lngPosition;
    // A new entry starts with neither tag marked as removed.
    m_v1Entfernt = m_v2Entfernt = false;
    const QString pfad = index.strIndexPfad[size_t(e)];
    txtDateiname->setToolTip(pfad);
    // The stored record is the base the reading fills in.
    MedienInfo info = index.IndexDaten[size_t(e)];
    // Both tags are read whatever the flags: a page not asked for would
    // otherwise keep the fields of the file shown before.
    const QString felder = strFelder.leftJustified(3, QLatin1Char('0'));
    MedienInfosEintragen(info, pfad, QStringLiteral("11") + felder[2]);
    // Snapshot of all three pages as filled, so only later edits count as changes.
    GezeigtMerken(true, true, true);
    // What the file gave is cleaned; a missing file's record stays as stored.
    if (!m_dateiFehlt)
        info.Mp3_ID3v1_Kommentar = SteuerzeichenEntfernen(info.Mp3_ID3v1_Kommentar, false);
    Mp3TagInfo = info;
    // Merely looking changes nothing: only a record the file changed is stored.
    if (!(index.IndexDaten[size_t(e)] == info)) {
        index.IndexDaten[size_t(e)] = info;
        index.bolIndexGeändert = true;
    }
    {
        const QSignalBlocker sperre(txtDateiname);
        // The combo follows the position, which may have moved past skipped entries.
        txtDateiname->setCurrentIndex(lngPosition - 1);
    }
    // lngPosition - 1 is the combo item; the buttons are off at the list's ends.
    cmdVorheriger->setEnabled(lngPosition - 1 > 0);
    cmdNächster->setEnabled(lngPosition - 1 < txtDateiname->count() - 1);
    bolMp3TagLädt = false;
    return 0;
}

void frmMp3Tag::GenreListenFüllen()
{
    // The list is built once; later calls return at once.
    if (cboMusikrichtung->count() > 0)
        return;
    struct Name {
        QString text;
        int nummer;
    };
    std::vector<Name> namen;
    const auto& genres = standardwerte().strGenres;
    // Genres 1..145 of strGenres; each item keeps its list number as data, so an ID3v1 genre byte
    // is that number minus 1.
    for (int i = 1; i <= 145; ++i)
        namen.push_back({genres[size_t(i)], i});
    // Sorted by uppercase name; stable, so equal names keep their number order.
    std::stable_sort(namen.begin(), namen.end(),
                     [](const Name& a, const Name& b) { return a.text.toUpper() < b.text.toUpper(); });
    for (const Name& n : namen) {
        cboMusikrichtung->addItem(n.text, n.nummer);
        cbov2Musikrichtung->addItem(n.text, n.nummer);
    }
}

void frmMp3Tag::V2GenreSetzen(const QString& g)
{
    // Several genres, each by name, as the list shows several values.
    const QString werte = GenreWerteTrennen(g);
    // Several values after splitting are shown as their joined display text, with no list entry
    // chosen.
    if (werte.contains(Id3v2WerteFuge())) {
        cbov2Musikrichtung->setCurrentIndex(-1);
        cbov2Musikrichtung->setEditText(GenreAnzeige(werte));
        return;
    }
    QString text = g;
    int nummer = -1;
    // A text of the form "(nn)name" gives a number and a name. Example: "(17)Rock" gives the
    // number 17 and the name "Rock"; "(17)" alone gives the number 17 and an empty name.
    const qsizetype zu = g.indexOf(QLatin1Char(')'), 1);
    if (g.startsWith(QLatin1Char('(')) && zu > 0) {
        text = g.mid(zu + 1);
        bool ok = false;
        nummer = g.mid(1, zu - 1).toInt(&ok);
        if (!ok)
            nummer = -1;
    }
    for (int i = 0; i < cbov2Musikrichtung->count(); ++i) {
        const QString name = cbov2Musikrichtung->itemText(i);
        // With a name, the list entry is found by its name, ignoring case; a bare number matches
        // the item whose data is number + 1.
        const bool passt = text.isEmpty() ? cbov2Musikrichtung->itemData(i).toInt() == nummer + 1
                                          : name.compare(text, Qt::CaseInsensitive) == 0;
        // An empty name with no valid number never picks an entry.
        if (passt && (nummer >= 0 || !text.isEmpty())) {
            cbov2Musikrichtung->setCurrentIndex(i);
            return;
        }
    }
    // A number the list has no name for ("(147)", "(RX)") shows as read.
    cbov2Musikrichtung->setCurrentIndex(-1);
    // With no match, the combo shows the name, or the whole text when there is no name.
    cbov2Musikrichtung->setEditText(text.isEmpty() ? g : text);
}

bool frmMp3Tag::MedienInfosEintragen(MedienInfo& udtInfo, const QString& strDatei, const QString& strFelder)
{
    // Both genre combos must be filled before a genre can be chosen in them.
    GenreListenFüllen();
    // Three flags: refill the v1 page, refill the v2 page, read the index field data (passed on as
    // the reader's third flag).
    const QString flags = strFelder.leftJustified(3, QLatin1Char('0'));
    int unerreichbar = 0;
    const bool vorhanden = DateiExistenz(strDatei, nullptr, &unerreichbar) == Existenz::Vorhanden;
    if (!vorhanden)
        m_lesung = MedienLesung();
    if (flags != QLatin1String("000") && vorhanden) {
        // The reader gets the two tag flags and the third flag; m_lesung receives how this reading
        // went, which the writers check later.
        udtInfo = MedienInfosLesen(hauptIndex(), strDatei, udtInfo, flags.left(2), false, flags.mid(2, 1), QStringLiteral("0"),
                                   &m_lesung);
        // The size follows the file after every write and removal.
        udtInfo.Datei_Größe = QFileInfo(strDatei).size();
    }
    // A refilled page is cleared first, so a field the file lacks does not keep the previous
    // file's text.
    if (flags[0] == QLatin1Char('1')) {
        for (QLineEdit* t : SeitenFelder(0))
            t->clear();
        cboMusikrichtung->setCurrentIndex(-1);
    }
    if (flags[1] == QLatin1Char('1')) {
        for (QLineEdit* t : SeitenFelder(1))
            t->clear();
        cbov2Musikrichtung->setCurrentIndex(-1);
        cbov2Musikrichtung->setEditText(QString());
        // The raw texts read earlier belong to the old content and are dropped with it.
        m_v2GenreGelesen = {};
        m_v2Texte = {};
    }
    if (flags[2] == QLatin1Char('1')) {
        for (QLineEdit* t : SeitenFelder(2))
            t->clear();
    }
    // With the setting on, empty comment and software fields get the program's own texts below.
    const bool softwareFeld = einstellungen().TAGsSoftwareFeldSchreiben == 1;

    m_dateiFehlt = !vorhanden;
    // What a tag page shows is fixed by the reads: whatever the file is by the
    // time of a save, only a page filled from it is written.
    m_v1AusDatei = vorhanden && (m_v1AusDatei || flags[0] == QLatin1Char('1'));
    m_v2AusDatei = vorhanden && (m_v2AusDatei || flags[1] == QLatin1Char('1'));
    // Every tag button is disabled and the three info labels show why; only the index page is
    // filled.
    if (!vorhanden) {
        // The record stays as stored; nothing can be written into a missing
        // file. Its index fields show as stored: every save takes that page.
        cmdTAGSpeichern->setEnabled(false);
        cmdTagSpeichernV2->setEnabled(false);
        cmdTAGEntfernen->setEnabled(false);
        cmdTAGEntfernenv2->setEnabled(false);
        const QString t = unerreichbar ? NichtErreichbarText(strDatei, unerreichbar)
                                       : QStringLiteral("Diese Datei existiert nicht (mehr).");
        lblTrackInfos->setText(t);
        lblID3v2Info->setText(t);
        lblID3v1Info->setText(t);
        IndexSeiteFüllen(udtInfo);
        return true;
    }
    // A tag page can be saved only when it was filled from this file.
    cmdTAGSpeichern->setEnabled(m_v1AusDatei);
    cmdTagSpeichernV2->setEnabled(m_v2AusDatei);

    QString infos = QStringLiteral("Hinweis: Hier finden Sie einige Informationen über die gewählte Datei.") + kLF + kLF
                  + QStringLiteral("Dateiname: ") + strDatei + kLF + QStringLiteral("Dateigröße: ")
                  + QLocale().toString(qlonglong(udtInfo.Datei_Größe)) + QStringLiteral(" Bytes");
    // The header facts are listed only when a version and a layer were found.
    if (udtInfo.Header_Version != 0 && udtInfo.Header_Layer != 0) {
        infos += kLF + QStringLiteral("MPEG Version: %1 Layer %2").arg(udtInfo.Header_Version).arg(udtInfo.Header_Layer);
        infos += kLF + QStringLiteral("Modus: ") + udtInfo.Header_Modus + QStringLiteral(", %1 Hz").arg(udtInfo.Header_Frequenz);
        infos += kLF + QStringLiteral("Bitrate: %1 kbps").arg(udtInfo.Header_Bitrate)
               + (udtInfo.Header_VBR ? QStringLiteral(" VBR") : QStringLiteral(" CBR"));
        infos += kLF + QStringLiteral("Dauer: ") + ZeitFormatieren(udtInfo.Header_Dauer, false);
        infos += kLF + QStringLiteral("Anzahl Frames: %1").arg(udtInfo.Header_Frames);
        infos += kLF + QStringLiteral("Copyright: ") + JaNeinText(udtInfo.Header_Copyright);
        infos += kLF + QStringLiteral("CRC: ") + JaNeinText(udtInfo.Header_CRC);
        infos += kLF + QStringLiteral("Emphasis: ") + JaNeinText(udtInfo.Header_Emphasis);
        infos += kLF + QStringLiteral("Original: ") + JaNeinText(udtInfo.Header_Original);
        infos += kLF + QStringLiteral("Padding: ") + JaNeinText(udtInfo.Header_Padding);
        infos += kLF + QStringLiteral("Privat: ") + JaNeinText(udtInfo.Header_Privat);
    } else {
        infos += kLF + QStringLiteral("Kein Dateiheader gefunden - keine weiteren Informationen verfügbar");
    }
    lblTrackInfos->setText(infos);

    // Values 1 and 3 fill the page, but only 1 counts as a tag read from the file and allows its
    // removal.
    if (udtInfo.Mp3_ID3v1_Vorhanden == 1 || udtInfo.Mp3_ID3v1_Vorhanden == 3) {
        txtTitel->setText(udtInfo.Mp3_ID3v1_Titel);
        txtInterpret->setText(udtInfo.Mp3_ID3v1_Interpret);
        txtAlbum->setText(udtInfo.Mp3_ID3v1_Album);
        txtJahr->setText(udtInfo.Mp3_ID3v1_Jahr);
        txtKommentar->setText(udtInfo.Mp3_ID3v1_Kommentar);
        txtTitelnummer->setText(udtInfo.Mp3_ID3v1_Titelnummer);
        // Genre bytes 0..144 select the item with data byte + 1; 255 or another value leaves the
        // combo empty.
        const int genre = GenreByte(udtInfo);
        if (genre >= 0 && genre < 145) {
            const int i = cboMusikrichtung->findData(genre + 1);
            if (i >= 0)
                cboMusikrichtung->setCurrentIndex(i);
        }
        const bool gelesen = udtInfo.Mp3_ID3v1_Vorhanden == 1;
        lblID3v1Info->setText(gelesen ? QStringLiteral("Der gefundene ID3v1-TAG belegt 128 Bytes.") : kKeinV1);
        cmdTAGEntfernen->setEnabled(gelesen);
    } else {
        lblID3v1Info->setText(kKeinV1);
        cmdTAGEntfernen->setEnabled(false);
    }
    // An empty comment gets the program's own text when the software-field setting is on.
    if (txtKommentar->text().isEmpty() && softwareFeld)
        txtKommentar->setText(EigenerKommentar(false));

    if (udtInfo.Mp3_ID3v2_Vorhanden == 1 || udtInfo.Mp3_ID3v2_Vorhanden == 3) {
        if (udtInfo.Mp3_ID3v2_Vorhanden == 1) {
            QString t = QStringLiteral("Der gefundene ID3v2-TAG belegt %1 Bytes und liegt in der Version %2 vor.")
                            .arg(udtInfo.Mp3_ID3v2_TAGGröße)
                            .arg(udtInfo.Mp3_ID3v2_Version);
            if (!udtInfo.Mp3_ID3v2_WeitereFrames.isEmpty())
                t += QStringLiteral(" Dieser enthält noch weitere, hier nicht angezeigte Felder.");
            // The bytes behind the frames; none when the reader met no padding.
            const qint64 frei = udtInfo.Mp3_ID3v2_Ungenutzt < 1 ? 0 : qint64(udtInfo.Mp3_ID3v2_TAGGröße) - udtInfo.Mp3_ID3v2_Ungenutzt;
            t += QStringLiteral(" %1 Bytes sind ungenutzt.").arg(std::max<qint64>(0, frei));
            lblID3v2Info->setText(t);
        } else {
            lblID3v2Info->setText(kKeinV2);
        }
        cmdTAGEntfernenv2->setEnabled(udtInfo.Mp3_ID3v2_Vorhanden == 1);
        // Each v2 box takes its record field through the member pointer of V2Boxen.
        for (const auto& [box, feld] : V2Boxen())
            box->setText(udtInfo.*feld);
        // Read now: each field's text as its frames hold it, where the
        // field shows that text.
        if (udtInfo.Mp3_ID3v2_Vorhanden == 1 && flags[1] == QLatin1Char('1')) {
            const auto& tabelle = Id3v2FrameFelder();
            for (size_t i = 0; i < tabelle.size(); ++i) {
                // The reading's texts use the row order of Id3v2FrameFelder.
                const QString& text = m_lesung.id3v2Texte[i];
                // A field whose display equals the raw text's display remembers the raw text, so
                // an unchanged field writes its frames as read.
                if (Id3v2Anzeige(text) == udtInfo.*tabelle[i].feld)
                    m_v2Texte[i] = {text, udtInfo.*tabelle[i].feld};
            }
        }
        // The shown genre together with the read text lets TagV2AusFormularLesen hand the read
        // text back while the combo still shows it.
        V2GenreSetzen(udtInfo.Mp3_ID3v2_Musikrichtung);
        if (udtInfo.Mp3_ID3v2_Vorhanden == 1)
            m_v2GenreGelesen = {udtInfo.Mp3_ID3v2_Musikrichtung, cbov2Musikrichtung->currentText()};
    } else {
        lblID3v2Info->setText(kKeinV2);
        cmdTAGEntfernenv2->setEnabled(false);
    }
    if (softwareFeld) {
        // Filled only when empty, so a read value is never replaced.
        if (txtv2Software->text().isEmpty())
            txtv2Software->setText(QStringLiteral("kalvero"));
        if (txtv2Kommentar->text().isEmpty())
            txtv2Kommentar->setText(EigenerKommentar(true));
    }

    IndexSeiteFüllen(udtInfo);
    return true;
}

void frmMp3Tag::IndexSeiteFüllen(const MedienInfo& m)
{
    txtIndexDatenträger->setText(m.Datei_Datenträger);
    // A missing or unreadable added date shows today's date.
    txtIndexHinzugefügtAm->setText(IstDatum(m.Datei_HinzugefügtAm) ? m.Datei_HinzugefügtAm.trimmed()
                                                                    : QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    txtIndexAbspielAnzahl->setText(QString::number(m.Datei_AngefordertAnzahl));
    const QDateTime gespielt = AlsZeitpunkt(m.Datei_AngefordertGespieltAm);
    // A time that does not parse shows an empty box.
    txtIndexAbspielDatum->setText(gespielt.isValid() ? gespielt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString());
}

// Page 0 is v1, 1 is v2, any other value the index fields; the v2 order follows V2Boxen.
std::vector<QLineEdit*> frmMp3Tag::SeitenFelder(int seite) const
{
    switch (seite) {
    case 0:
        return {txtTitel, txtInterpret, txtAlbum, txtJahr, txtTitelnummer, txtKommentar};
    case 1:
        return {txtv2Titel, txtv2Interpret, txtv2Album, txtv2Jahr, txtv2Titelnummer, txtv2Kommentar,
                txtv2Herausgeber, txtv2Songschreiber, txtv2UrsprünglicherInterpret, txtv2Medientyp,
                txtv2Länge, txtv2Copyright, txtv2AbspielZähler, txtv2Link, txtv2Sprache,
                txtv2EncodiertVon, txtv2Software};
    default:
        return {txtIndexHinzugefügtAm, txtIndexDatenträger, txtIndexAbspielAnzahl, txtIndexAbspielDatum};
    }
}

// Everything the user can change on a page, the genre choice included.
QStringList frmMp3Tag::SeitenTexte(int seite) const
{
    QStringList t;
    for (const QLineEdit* e : SeitenFelder(seite))
        t << e->text();
    // For v1 the chosen list index counts, since that combo cannot be typed into; for v2 its text,
    // typed or chosen.
    if (seite == 0)
        t << QString::number(cboMusikrichtung->currentIndex());
    else if (seite == 1)
        t << cbov2Musikrichtung->currentText();
    return t;
}

// What a page shows as the file holds it; a change by the user, a copy
// button or a batch function differs from it.
void frmMp3Tag::GezeigtMerken(bool v1, bool v2, bool felder)
{
    // Only the pages flagged are recorded again; the others keep their earlier snapshot.
    const bool seiten[3] = {v1, v2, felder};
    for (int i = 0; i < 3; ++i)
        if (seiten[i])
            m_gezeigt[size_t(i)] = SeitenTexte(i);
}

bool frmMp3Tag::SeiteGeändert(int seite) const
{
    // Nothing counts as changed when no entry is shown or the page number is out of range.
    return seite >= 0 && seite < 3 && EintragGezeigt() != 0 && SeitenTexte(seite) != m_gezeigt[size_t(seite)];
}

bool frmMp3Tag::SchließenSpeichertGeändertes() const
{
    // True when a close would save something: an automatic page that changed.
    const std::array<bool, 3> seiten = AutomatischeSeiten();
    for (int i = 0; i < 3; ++i)
        if (seiten[size_t(i)] && SeiteGeändert(i))
            return true;
    return false;
}

// --- pages into records ------------------------------------------------------------

std::array<std::pair<QLineEdit*, QString MedienInfo::*>, 17> frmMp3Tag::V2Boxen() const
{
    // The 17 text boxes of the v2 page paired with their record fields; the genre combo is handled
    // on its own.
    return {{{txtv2Titel, &MedienInfo::Mp3_ID3v2_Titel},
             {txtv2Interpret, &MedienInfo::Mp3_ID3v2_Interpret},
             {txtv2Album, &MedienInfo::Mp3_ID3v2_Album},
             {txtv2Jahr, &MedienInfo::Mp3_ID3v2_Jahr},
             {txtv2Titelnummer, &MedienInfo::Mp3_ID3v2_Titelnummer},
             {txtv2Kommentar, &MedienInfo::Mp3_ID3v2_Kommentar},
             {txtv2Herausgeber, &MedienInfo::Mp3_ID3v2_Herausgeber},
             {txtv2Songschreiber, &MedienInfo::Mp3_ID3v2_Songschreiber},
             {txtv2UrsprünglicherInterpret, &MedienInfo::Mp3_ID3v2_UrsprünglicherInterpret},
             {txtv2Medientyp, &MedienInfo::Mp3_ID3v2_Medientyp},
             {txtv2Länge, &MedienInfo::Mp3_ID3v2_Länge},
             {txtv2Copyright, &MedienInfo::Mp3_ID3v2_Copyright},
             {txtv2AbspielZähler, &MedienInfo::Mp3_ID3v2_AbspielZähler},
             {txtv2Link, &MedienInfo::Mp3_ID3v2_Link},
             {txtv2Sprache, &MedienInfo::Mp3_ID3v2_Sprache},
             {txtv2EncodiertVon, &MedienInfo::Mp3_ID3v2_EncodiertVon},
             {txtv2Software, &MedienInfo::Mp3_ID3v2_Software}}};
}

int frmMp3Tag::V2Feld(const QLineEdit* box) const
{
    // The box's field is looked up in the frame table by member pointer; -1 when the table has no
    // row for it.
    const auto& tabelle = Id3v2FrameFelder();
    for (const auto& [b, feld] : V2Boxen())
        for (size_t i = 0; b == box && i < tabelle.size(); ++i)
            if (tabelle[i].feld == feld)
                return int(i);
    return -1;
}

QString frmMp3Tag::V2Text(const QLineEdit* box) const
{
    const int i = V2Feld(box);
    // While the box still shows what was read or set, the raw text stands behind it; otherwise the
    // box text as typed.
    return i >= 0 && box->text() == m_v2Texte[size_t(i)].gezeigt ? m_v2Texte[size_t(i)].text : box->text();
}

void frmMp3Tag::V2TextSetzen(QLineEdit* box, const QString& text)
{
    // The box shows the display form; it is set only when it differs, so a box already showing it
    // is left as it is.
    const QString gezeigt = Id3v2Anzeige(text);
    if (box->text() != gezeigt)
        box->setText(gezeigt);
    const int i = V2Feld(box);
    // The text it holds already (as read, or as set) stays what it was.
    if (i >= 0 && text != m_v2Texte[size_t(i)].text)
        m_v2Texte[size_t(i)] = {text, gezeigt, true};
}

bool frmMp3Tag::TagV2AusFormularLesen(MedienInfo& m)
{
    for (const auto& [box, feld] : V2Boxen()) {
        // Each field first takes the box text, the shown form.
        m.*feld = box->text();
        // A text a function made: as it stands. One as read stays the
        // field's shown text, so the writer keeps its frame.
        const int i = V2Feld(box);
        // A text set by a function and not edited since goes in raw. One only read stays the shown
        // text, which the writer matches to its frame.
        if (i >= 0 && m_v2Texte[size_t(i)].gesetzt && m.*feld == m_v2Texte[size_t(i)].gezeigt)
            m.*feld = m_v2Texte[size_t(i)].text;
    }
    const QString genre = cbov2Musikrichtung->currentText();
    m.Mp3_ID3v2_Musikrichtung = genre;
    // Unchanged from reading: the genre text read from the file goes back.
    if (!genre.isEmpty() && genre == m_v2GenreGelesen.second) {
        // As read: the writer keeps its frame.
        m.Mp3_ID3v2_Musikrichtung = m_v2GenreGelesen.first;
    } else if (!genre.isEmpty()) {
        // A list name becomes the numbered form: the name at list place i is written as "(i-1)"
        // followed by the name; an unknown name stays as typed.
        const auto& namen = standardwerte().strGenres;
        for (int i = 1; i <= 145; ++i)
            if (namen[size_t(i)].compare(genre, Qt::CaseInsensitive) == 0) {
                m.Mp3_ID3v2_Musikrichtung = QStringLiteral("(%1)").arg(i - 1) + genre;
                break;
            }
    }
    // Always true.
    return true;
}

bool frmMp3Tag::TagV1AusFormularLesen(MedienInfo& m)
{
    // The record gets the block marker that the ID3v1 writer starts with.
    m.Mp3_ID3v1_TAG = QStringLiteral("TAG");
    m.Mp3_ID3v1_Titel = txtTitel->text();
    m.Mp3_ID3v1_Interpret = txtInterpret->text();
    m.Mp3_ID3v1_Album = txtAlbum->text();
    m.Mp3_ID3v1_Jahr = txtJahr->text();
    m.Mp3_ID3v1_Kommentar = txtKommentar->text();
    const int i = cboMusikrichtung->currentIndex();
    // No genre chosen gives 255; otherwise the item data minus 1.
    GenreByteSetzen(m, i < 0 ? 255 : cboMusikrichtung->itemData(i).toInt() - 1);
    // The track stays decimal text in the record; the block holds its byte.
    const QString spur = txtTitelnummer->text().trimmed();
    // The track is cleared first, so an empty or invalid entry leaves no track.
    m.Mp3_ID3v1_Titelnummer.clear();
    if (spur.isEmpty())
        return true;
    bool ok = false;
    // Read as a decimal number and rounded. Example: "7" gives "7" and "3.6" gives "4"; "300" or
    // "x" returns false with no track.
    const double wert = spur.toDouble(&ok);
    if (!ok || wert < 0 || wert > 255)
        return false;
    m.Mp3_ID3v1_Titelnummer = QString::number(qRound(wert));
    return true;
}

bool frmMp3Tag::Mp3TAGAnzeigeInfosLesen(MedienInfo& m)
{
    const QString gespielt = txtIndexAbspielDatum->text();
    // A time that does not parse is stored empty; a blank entry stays as typed.
    m.Datei_AngefordertGespieltAm = gespielt.trimmed().isEmpty() || AlsZeitpunkt(gespielt).isValid() ? gespielt : QString();
    const QString hinzugefügt = txtIndexHinzugefügtAm->text();
    // An added date that is not day.month.year is stored empty.
    m.Datei_HinzugefügtAm = IstDatum(hinzugefügt) ? hinzugefügt : QString();
    bool ok = false;
    const double anzahl = txtIndexAbspielAnzahl->text().trimmed().toDouble(&ok);
    // Rounded to a whole count; a non-number or anything beyond the qint32 range stores 0.
    // Example: "12.6" stores 13.
    m.Datei_AngefordertAnzahl = ok && anzahl >= -2147483648.0 && anzahl <= 2147483647.0 ? qint32(qRound64(anzahl)) : 0;
    m.Datei_Datenträger = txtIndexDatenträger->text();
    return true;
}

// --- saving --------------------------------------------------------------------------

void frmMp3Tag::Mp3TAGAnzeigeInfosSpeichern(int intModus)
{
    // Its own button writes a tag, the program's fills included; "Alles
    // speichern" only a tag page changed since it was filled.
    const bool alles = intModus == 0;
    // Mode 0 is "Alles speichern", 1 the v1 button, 2 the v2 button, 3 the index page; the index
    // fields go with 0 and 3 only. Example: mode 2 writes the v2 tag whether or not it changed.
    Speichern((alles && SeiteGeändert(0)) || intModus == 1, (alles && SeiteGeändert(1)) || intModus == 2,
              alles || intModus == 3);
}

std::array<bool, 3> frmMp3Tag::AutomatischeSeiten() const
{
    // Nothing shown, nothing to save.
    if (EintragGezeigt() == 0)
        return {false, false, false};
    // Only what changed since the page was filled: merely looking never writes.
    return {chkAutomatischSpeichern->isChecked() && cmdTAGSpeichern->isEnabled() && !m_v1Entfernt && SeiteGeändert(0),
            chkAutomatischSpeichernV2->isChecked() && cmdTagSpeichernV2->isEnabled() && !m_v2Entfernt && SeiteGeändert(1),
            chkAutomatischSpeichernFelder->isChecked() && cmdTAGSpeichernFelder->isEnabled() && SeiteGeändert(2)};
}

bool frmMp3Tag::SchreibenErlaubt(const QString& pfad, MedienLesung& gelesen)
{
    DateiStand jetzt;
    // An unchanged file, or one that cannot be looked at (the writer then reports why), needs no
    // question.
    if (!SeitDemLesenVerändert(pfad, gelesen, &jetzt))
        return true;
    // The question defaults to No, so a dismissed message writes nothing.
    if (MeldungZeigen(QStringLiteral("Die Datei '") + pfad
                          + QStringLiteral("' wurde seit dem Anzeigen von einem anderen Programm geändert.") + kLF
                          + QStringLiteral("Beim Speichern gehen diese Änderungen verloren.") + kLF + kLF
                          + QStringLiteral("Möchten Sie die Datei trotzdem mit den angezeigten Angaben überschreiben?"),
                      Knöpfe::JaNein, Symbol::Ausruf, this, Antwort::Nein)
        != Antwort::Ja)
        return false;
    // The file as it is now is the one overwritten; another change refuses.
    gelesen.stand = jetzt;
    return true;
}

void frmMp3Tag::AutomatischSpeichern(bool v1, bool v2, bool felder)
{
    // The arguments narrow which pages may be saved; each page still needs its automatic
    // conditions.
    const std::array<bool, 3> seiten = AutomatischeSeiten();
    v1 = v1 && seiten[0];
    v2 = v2 && seiten[1];
    felder = felder && seiten[2];
    if (v1 || v2 || felder)
        Speichern(v1, v2, felder);
}

void frmMp3Tag::Speichern(bool v1, bool v2, bool felder)
{
    // The result flags are cleared before anything else, so an early return reports nothing as
    // saved.
    bolMp3TagGespeichert = bolV1Gespeichert = bolV2Gespeichert = bolFelderGespeichert = false;
    const qint32 eintrag = EintragGezeigt();
    if (!eintrag)
        return;
    Index& index = hauptIndex();
    const QString pfad = index.strIndexPfad[size_t(eintrag)];
    // A tag page goes only into the file it was filled from.
    v1 = v1 && m_v1AusDatei;
    v2 = v2 && m_v2AusDatei;
    // A tag that is not written leaves every page as typed: the entry is not
    // shown again, only its index fields are taken.
    MedienLesung gelesen = m_lesung;
    if (v1 || v2) {
        // The skip-all choice of the availability check applies to this one check.
        bolNichtVerfügbarAlleÜberspringen = false;
        // A file back only after the wait for its medium is written only
        // when it is still the one shown, or the user says so.
        if (DateiNichtVerfügbarPrüfen(index, eintrag, this, false) != 0 || !SchreibenErlaubt(pfad, gelesen)) {
            IndexFelderÜbernehmen(eintrag, felder);
            return;
        }
    }
    // The kind of the file being saved decides, not of one about to be shown.
    if ((v1 || v2) && !DateiTypPrüfen(index, pfad, true, false, false, false)
        && MeldungZeigen(QStringLiteral("Sie sollten ID3-TAGs nur in Dateien des Typs 'MPEG Audio/AAC' speichern.") + kLF
                             + QStringLiteral("Der Datei-Typ konnte anhand der Dateiendung nicht als passend erkannt werden.") + kLF + kLF
                             + QStringLiteral("Möchten Sie die Datei trotzdem speichern (nicht empfohlen)?"),
                         Knöpfe::JaNein, Symbol::Ausruf, this)
               != Antwort::Ja) {
        // No tags then; what was typed on the pages stays there.
        IndexFelderÜbernehmen(eintrag, felder);
        return;
    }

    // The pages into the record only now, a tag page only when it is written;
    // the record otherwise keeps the tags as stored.
    MedienInfo info = index.IndexDaten[size_t(eintrag)];
    if (v1)
        TagV1AusFormularLesen(info);
    if (v2)
        TagV2AusFormularLesen(info);
    // The index fields always go into the record, whatever is written to the file.
    Mp3TAGAnzeigeInfosLesen(info);

    // The tags are written here alone, after every check; both together
    // as one save, so that a refusal of either leaves the file as it was.
    QString fehler;
    bool geschrieben = true;
    // Both tags go through one call, so a refusal of either leaves the file as it was.
    if (v1 && v2)
        geschrieben = Mp3TAGSpeichernBeide(pfad, info, TagV1TextZurückgeben(info), fehler, &gelesen);
    else if (v1)
        geschrieben = Mp3TAGSpeichernV1(pfad, TagV1TextZurückgeben(info), fehler, &gelesen);
    else if (v2)
        geschrieben = Mp3TAGSpeichernV2(pfad, info, fehler, &gelesen);
    // A refused or failed write shows its message and still stores the index fields; the pages
    // keep what was typed.
    if (!geschrieben) {
        MeldungZeigen(fehler, Knöpfe::OK, Symbol::Ausruf, this);
        IndexFelderÜbernehmen(eintrag, felder);
        return;
    }
    if (v1 || v2) {
        // A written tag counts as present in the record.
        if (v1)
            info.Mp3_ID3v1_Vorhanden = 1;
        if (v2)
            info.Mp3_ID3v2_Vorhanden = 1;
        bolMp3TagGespeichert = true;
        bolV1Gespeichert = v1;
        bolV2Gespeichert = v2;
    }
    if (felder)
        bolMp3TagGespeichert = bolFelderGespeichert = true;

    // Shown again once: both tags and the header as the file now holds them.
    MedienInfosEintragen(info, pfad, QStringLiteral("111"));
    GezeigtMerken(true, true, true);
    if (!m_dateiFehlt)
        info.Mp3_ID3v1_Kommentar = SteuerzeichenEntfernen(info.Mp3_ID3v1_Kommentar, false);
    Mp3TagInfo = info;
    // The index is marked changed only when the record really differs.
    if (!(index.IndexDaten[size_t(eintrag)] == info)) {
        index.IndexDaten[size_t(eintrag)] = info;
        index.bolIndexGeändert = true;
    }
}

void frmMp3Tag::IndexFelderÜbernehmen(qint32 eintrag, bool felder)
{
    Index& index = hauptIndex();
    MedienInfo& datensatz = index.IndexDaten[size_t(eintrag)];
    // The stored record and the working copy both take the index page's fields.
    MedienInfo neu = datensatz;
    Mp3TAGAnzeigeInfosLesen(neu);
    Mp3TAGAnzeigeInfosLesen(Mp3TagInfo);
    // Only a real difference marks the index changed.
    if (!(neu == datensatz)) {
        datensatz = neu;
        index.bolIndexGeändert = true;
    }
    // Every save stores the index fields as the page shows them.
    GezeigtMerken(false, false, true);
    if (felder)
        bolMp3TagGespeichert = bolFelderGespeichert = true;
}

// --- copying between the tags ----------------------------------------------------------

void frmMp3Tag::cmdDatenKopierenNachV1_Click()
{
    txtTitel->setText(txtv2Titel->text());
    txtInterpret->setText(txtv2Interpret->text());
    txtAlbum->setText(txtv2Album->text());
    txtJahr->setText(txtv2Jahr->text());
    txtTitelnummer->setText(txtv2Titelnummer->text());
    txtKommentar->setText(txtv2Kommentar->text());
    m_v1Entfernt = false;
    // By genre number: the typed text may name a genre of the list.
    const QString genre = cbov2Musikrichtung->currentText();
    int i = -1;
    // The first list name equal to the typed v2 genre, ignoring case, gives its number; -1 clears
    // the v1 genre.
    for (int k = 0; k < cbov2Musikrichtung->count() && !genre.isEmpty(); ++k)
        if (cbov2Musikrichtung->itemText(k).compare(genre, Qt::CaseInsensitive) == 0)
            i = cboMusikrichtung->findData(cbov2Musikrichtung->itemData(k));
    cboMusikrichtung->setCurrentIndex(i);
    // A v2 genre that is not in the list cannot go into a v1 block; the user is told.
    if (i < 0 && !genre.isEmpty())
        MeldungZeigen(QStringLiteral("Das Feld 'Genre' kann nicht übertragen werden, da der ID3v1-Standard keine eingenen Eingaben zulässt."),
                      Knöpfe::OK, Symbol::Information, this);
}

void frmMp3Tag::cmdDatenKopierenNachV2_Click()
{
    txtv2Titel->setText(txtTitel->text());
    txtv2Interpret->setText(txtInterpret->text());
    txtv2Album->setText(txtAlbum->text());
    txtv2Jahr->setText(txtJahr->text());
    txtv2Titelnummer->setText(txtTitelnummer->text());
    txtv2Kommentar->setText(txtKommentar->text());
    m_v2Entfernt = false;
    // The chosen v1 genre selects the v2 item with the same number; no genre empties the v2 combo.
    const int i = cboMusikrichtung->currentIndex();
    if (i < 0) {
        cbov2Musikrichtung->setCurrentIndex(-1);
        cbov2Musikrichtung->setEditText(QString());
    } else {
        cbov2Musikrichtung->setCurrentIndex(cbov2Musikrichtung->findData(cboMusikrichtung->itemData(i)));
    }
}

// --- navigation, pages, closing --------------------------------------------------------

void frmMp3Tag::cmdVorheriger_Click()
{
    // Ignored at the first item; ListenPositionSetzen saves and loads.
    if (txtDateiname->currentIndex() > 0)
        ListenPositionSetzen(txtDateiname->currentIndex() - 1);
}

void frmMp3Tag::cmdNächster_Click()
{
    if (txtDateiname->currentIndex() < txtDateiname->count() - 1)
        ListenPositionSetzen(txtDateiname->currentIndex() + 1);
}

void frmMp3Tag::optOptionen_Click(int Index)
{
    // Only the chosen page is visible.
    for (int i = 0; i < 4; ++i)
        fraOptionen[size_t(i)]->setVisible(i == Index);
    optOptionen[size_t(Index)]->setChecked(true);
}

void frmMp3Tag::cmdTAGv2Weitere_Click()
{
    fraOptionenId3v2[0]->setVisible(false);
    fraOptionenId3v2[1]->setVisible(true);
}

void frmMp3Tag::cmdTAGv2ErsteFelderAnzeigen_Click()
{
    fraOptionenId3v2[1]->setVisible(false);
    fraOptionenId3v2[0]->setVisible(true);
}

void frmMp3Tag::cmdOk_Click()
{
    // Unsaved automatic pages are saved before closing.
    if (lngMp3TagPosition != 0)
        AutomatischSpeichern();
    SchließenSchritte();
}

// At program end the pages are saved and the checkboxes remembered, but the dialog is neither
// hidden nor the list refreshed.
void frmMp3Tag::BeimBeendenSchließen()
{
    if (lngMp3TagPosition != 0)
        AutomatischSpeichern();
    AutomatischSpeichernMerken();
}

void frmMp3Tag::AutomatischSpeichernMerken()
{
    Einstellungen& s = einstellungen();
    // The checkbox states go back into the settings.
    s.TAGAutomatischSpeichern = chkAutomatischSpeichern->isChecked() ? 1 : 0;
    s.TAGAutomatischSpeichernV2 = chkAutomatischSpeichernV2->isChecked() ? 1 : 0;
    s.TAGAutomatischSpeichernFelder = chkAutomatischSpeichernFelder->isChecked() ? 1 : 0;
}

void frmMp3Tag::SchließenSchritte()
{
    AutomatischSpeichernMerken();
    Einstellungen& s = einstellungen();
    // done ends the exec loop only when the dialog is shown; hide covers the other case.
    if (isVisible())
        done(QDialog::Accepted);
    hide();
    // Pending events run first, so the dialog is gone before the refresh starts.
    QCoreApplication::processEvents();
    if (s.SucheNichtBeiTAGEditor == 1) {
        // Refreshes the range from the smallest to the largest entry edited. Example: entries 12,
        // 5 and 9 refresh 5..12.
        qint32 von = 0, bis = 0;
        for (size_t i = 1; i < lngMp3TagEinträge.size(); ++i) {
            const qint32 e = lngMp3TagEinträge[i];
            if (e <= 0)
                continue;
            von = von == 0 ? e : std::min(von, e);
            bis = std::max(bis, e);
        }
        if (von > 0)
            ListeErstellenAktualisieren(von, bis);
    } else {
        SucheAktualisieren(false);
    }
}

// --- removing tags -----------------------------------------------------------------------

void frmMp3Tag::cmdTAGEntfernen_Click() { TagEntfernenAusführen(false); }
void frmMp3Tag::cmdTAGEntfernenv2_Click() { TagEntfernenAusführen(true); }

void frmMp3Tag::TagEntfernenAusführen(bool v2)
{
    // The user confirms first; a No changes nothing.
    if (MeldungZeigen(v2 ? QStringLiteral("Möchten Sie den ID3v2-TAG entfernen?") : QStringLiteral("Möchten Sie den ID3v1-TAG entfernen?"),
                      Knöpfe::JaNein, Symbol::Ausruf, this)
        != Antwort::Ja)
        return;
    const qint32 eintrag = EintragGezeigt();
    if (!eintrag)
        return;
    bolNichtVerfügbarAlleÜberspringen = false;
    if (DateiNichtVerfügbarPrüfen(hauptIndex(), eintrag, this, false) != 0)
        return;
    // The other tag page and the index fields first, as the user asked.
    AutomatischSpeichern(v2, !v2, true);
    const QString pfad = PfadGezeigt();
    QString meldung;
    const TagEntfernenErgebnis e = v2 ? TAGEntfernenV2(pfad, meldung) : TAGEntfernen(pfad, meldung);
    if (e != TagEntfernenErgebnis::Entfernt) {
        // A refusal (missing file, no such tag) is an information; a failure is a warning.
        MeldungZeigen(meldung, Knöpfe::OK, e == TagEntfernenErgebnis::Abgelehnt ? Symbol::Information : Symbol::Ausruf, this);
        return;
    }
    // Only the removed tag's page and the index fields are read again: "011" after a v2 removal,
    // "101" after a v1 removal.
    MedienInfosEintragen(Mp3TagInfo, pfad, v2 ? QStringLiteral("011") : QStringLiteral("101"));
    GezeigtMerken(!v2, v2, true);
    (v2 ? m_v2Entfernt : m_v1Entfernt) = true;
    Index& index = hauptIndex();
    // The reloaded record replaces the stored one unconditionally.
    index.IndexDaten[size_t(eintrag)] = Mp3TagInfo;
    index.bolIndexGeändert = true;
}

bool Mp3TagAnzeigen(const std::vector<qint32>& lngEinträge, QWidget* frmBesitzer)
{
    // Nothing to show, or the editor already open: false and nothing changes.
    if (lngEinträge.empty())
        return false;
    frmMp3Tag* f = mp3TagFenster();
    if (f->isVisible())
        return false;
    // Owned by the caller while shown, so it stays on top of it.
    f->setParent(frmBesitzer, f->windowFlags());
    // False when no entry of the list could be shown.
    if (!f->Öffnen(lngEinträge))
        return false;
    // Modal: returns only after the editor closes.
    f->exec();
    return true;
}
