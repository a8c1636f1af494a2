// The tag editor's batch panel: the function list, the target list and the
// button that runs the function (media/Mp3TagStapel.h) on the editor.

#include "media/ListenEingabe_gui.h"
#include "media/Mp3TagStapel.h"
#include "media/frmMp3Tag.h"
#include "media/frmMp3TagAutoTagWaehlen.h"
#include "media/frmMp3TagFeldFuellen.h"
#include "platform/Steuerelemente_gui.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace {

// The one field-choice dialog, kept between runs. Because it is a QPointer it reads null once the
// dialog is destroyed, and FelderWählen then builds a new one.
QPointer<frmMp3TagFeldFüllen> g_feldFüllen;

// Enter on a list belongs to the list: it confirms the row there and never
// reaches a default button of the window.
class EingabeBestätigt : public QObject {
public:
    // Parented to the list, the filter is deleted with it. Only Return and keypad Enter call the
    // callback; every other event passes on.
    EingabeBestätigt(QListWidget* liste, std::function<void()> bestätigen)
        : QObject(liste), m_bestätigen(std::move(bestätigen))
    {
        liste->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste != Qt::Key_Return && taste != Qt::Key_Enter)
            return false;
        m_bestätigen();
        // Returning true stops the key press before the list itself sees it, so the list's own
        // handling of Enter never runs.
        return true;
    }

private:
    std::function<void()> m_bestätigen;
};

// Adapts the editor to the batch run's interface: each call reads or writes the editor's widgets
// or forwards to its methods. It holds only the pointer and lives on the stack for a single run of
// cmdFunktionAusführen_Click.
class EditorStapel : public StapelEditor {
public:
    explicit EditorStapel(frmMp3Tag* f) : m_f(f) {}

    int DateiAnzahl() override { return m_f->txtDateiname->count(); }
    // currentIndex is 0-based and -1 with no selection. The +1 gives the 1-based numbering of
    // lngMp3TagEinträge, so no selection reports 0.
    int DateiGezeigt() override { return m_f->txtDateiname->currentIndex() + 1; }
    int DateiLaden(int k, const QString& felder) override { return m_f->Mp3TagDateiAnzeigen(k, m_f, felder); }
    StapelGespeichert Speichern(bool v1, bool v2) override
    {
        // A file in which the function changed nothing is not written.
        const bool schreiben[2] = {v1 && m_f->SeiteGeändert(0), v2 && m_f->SeiteGeändert(1)};
        m_f->Speichern(schreiben[0], schreiben[1], true);
        // The index fields are always saved. A tag page that was asked for but not changed counts
        // as saved without being written. Example: v1 asked for, page 0 unchanged, so schreiben[0]
        // is false and the first member is true.
        return {!schreiben[0] || m_f->bolV1Gespeichert, !schreiben[1] || m_f->bolV2Gespeichert,
                m_f->bolFelderGespeichert};
    }
    void EreignisseLaufenLassen() override
    {
        // The window is disabled while queued events run, so clicks waiting in the queue cannot
        // start editor actions in the middle of the batch run.
        m_f->setEnabled(false);
        QApplication::processEvents();
        m_f->setEnabled(true);
    }
    TagFelder Felder(bool v2) override
    {
        TagFelder t;
        const auto boxen = Boxen(v2);
        for (int i = 0; i < TagFelder::Anzahl; ++i)
            if (boxen[size_t(i)])
                t[i] = boxen[size_t(i)]->text();
        // The ID3v1 genre travels as the combo index written as a number, the ID3v2 genre as the
        // text shown. Boxen holds nullptr at the genre slot, so the loop above leaves it alone.
        t[TagFelder::Genre] = v2 ? m_f->cbov2Musikrichtung->currentText()
                                 : QString::number(m_f->cboMusikrichtung->currentIndex());
        return t;
    }
    void FelderSetzen(bool v2, const TagFelder& t) override
    {
        const auto boxen = Boxen(v2);
        for (int i = 0; i < TagFelder::Anzahl; ++i)
            if (boxen[size_t(i)] && boxen[size_t(i)]->text() != t[i])
                boxen[size_t(i)]->setText(t[i]);
        if (v2) {
            if (m_f->cbov2Musikrichtung->currentText() != t[TagFelder::Genre]) {
                // An unknown genre gives -1. That clears the selection, and setEditText then shows
                // the text in an editable box.
                const int i = m_f->cbov2Musikrichtung->findText(t[TagFelder::Genre]);
                m_f->cbov2Musikrichtung->setCurrentIndex(i);
                if (i < 0)
                    m_f->cbov2Musikrichtung->setEditText(t[TagFelder::Genre]);
            }
        } else {
            bool ok = false;
            // A genre that is not a number leaves the box as it is. An index past the end of the
            // list selects nothing (-1).
            const int i = t[TagFelder::Genre].toInt(&ok);
            if (ok && i != m_f->cboMusikrichtung->currentIndex())
                m_f->cboMusikrichtung->setCurrentIndex(i < m_f->cboMusikrichtung->count() ? i : -1);
        }
    }
    // Differs from Felder only for ID3v2: each box gives V2Text, the tag's text with the line
    // breaks and outer blanks a box cannot show. The genre stays the text shown.
    TagFelder Texte(bool v2) override
    {
        TagFelder t = Felder(v2);
        if (!v2)
            return t;
        const auto boxen = Boxen(v2);
        for (int i = 0; i < TagFelder::Anzahl; ++i)
            if (boxen[size_t(i)])
                t[i] = m_f->V2Text(boxen[size_t(i)]);
        return t;
    }
    void TexteSetzen(bool v2, const TagFelder& t) override
    {
        if (!v2)
            return FelderSetzen(v2, t);
        const auto boxen = Boxen(v2);
        for (int i = 0; i < TagFelder::Anzahl; ++i)
            if (boxen[size_t(i)])
                m_f->V2TextSetzen(boxen[size_t(i)], t[i]);
        // Once the texts are set, FelderSetzen runs on the boxes' current contents with only the
        // genre replaced, so that the genre is the only thing it changes.
        TagFelder gezeigt = Felder(v2);
        gezeigt[TagFelder::Genre] = t[TagFelder::Genre];
        FelderSetzen(v2, gezeigt);
    }
    QString Pfad() override { return m_f->PfadGezeigt(); }
    MedienInfo FormularLesen() override
    {
        // All three pages are read into the editor's working record in place, and a copy of it is
        // returned.
        m_f->TagV1AusFormularLesen(m_f->Mp3TagInfo);
        m_f->TagV2AusFormularLesen(m_f->Mp3TagInfo);
        m_f->Mp3TAGAnzeigeInfosLesen(m_f->Mp3TagInfo);
        return m_f->Mp3TagInfo;
    }
    bool Anzeigen(const MedienInfo& info) override
    {
        // Copied because MedienInfosEintragen takes a non-const reference; the caller's record
        // stays untouched.
        MedienInfo m = info;
        return m_f->MedienInfosEintragen(m, m_f->PfadGezeigt(), QStringLiteral("000"));
    }
    void AutoTagEinstellen() override { AutoTagEinstellenZeigen(m_f); }
    std::optional<std::array<bool, TagFelder::Anzahl>> FelderWählen() override
    {
        // Rebuilt when it is gone or belongs to another editor.
        if (!g_feldFüllen || g_feldFüllen->parentWidget() != m_f)
            g_feldFüllen = new frmMp3TagFeldFüllen(m_f);
        frmMp3TagFeldFüllen* d = g_feldFüllen;
        // The preview shows what the boxes show, the genre names included.
        d->inhalt = [this](int i) {
            if (i == TagFelder::Genre)
                return std::pair{m_f->cboMusikrichtung->currentText(), m_f->cbov2Musikrichtung->currentText()};
            return std::pair{Felder(false)[i], Felder(true)[i]};
        };
        d->lstFelder_Click();
        d->exec();
        if (!d->bolAngenommen)
            return std::nullopt;
        return d->Gewählt();
    }
    QObject* Besitzer() override { return m_f; }

private:
    // The text boxes in the order of the field list (none for the genre).
    std::array<QLineEdit*, TagFelder::Anzahl> Boxen(bool v2) const
    {
        // The order must match the field order of TagFelder; slot 5 is the genre and holds no box.
        if (v2)
            return {m_f->txtv2Titel, m_f->txtv2Interpret, m_f->txtv2Album, m_f->txtv2Jahr, m_f->txtv2Titelnummer,
                    nullptr, m_f->txtv2Kommentar};
        return {m_f->txtTitel, m_f->txtInterpret, m_f->txtAlbum, m_f->txtJahr, m_f->txtTitelnummer, nullptr,
                m_f->txtKommentar};
    }
    frmMp3Tag* m_f;
};

} // namespace

QLayout* frmMp3Tag::StapelfeldBauen()
{
    cboFunktion = benannt(new QListWidget(this), "cboFunktion");
    cboFunktion->addItems(StapelFunktionen());
    cboFunktionTAG = benannt(new QListWidget(this), "cboFunktionTAG");
    cboFunktionTAG->addItems(StapelZiele());
    cmdFunktionAusführen = benannt(new QPushButton(QStringLiteral("&Funktion ausführen"), this), "cmdFunktionAusführen");
    for (QListWidget* l : {cboFunktion, cboFunktionTAG})
        l->setMaximumHeight(l->sizeHintForRow(0) * 4 + 2 * l->frameWidth());
    // Hidden for the setup, the target list keeps its room.
    PlatzHalten(cboFunktionTAG);
    // A function chosen by a click or the arrow keys: the target list follows,
    // the focus stays on the functions until Enter confirms one.
    connect(cboFunktion, &QListWidget::currentRowChanged, this,
            [this](int zeile) { cboFunktionTAG->setVisible(zeile != FunktionAutoTagEinstellen); });
    new EingabeBestätigt(cboFunktion, [this] { cboFunktion_Click(); });
    // A click on a target confirms it at once; the function list confirms only on Enter (444).
    connect(cboFunktionTAG, &QListWidget::itemClicked, this, [this] { cboFunktionTAG_Click(); });
    new EingabeBestätigt(cboFunktionTAG, [this] { cboFunktionTAG_Click(); });
    connect(cmdFunktionAusführen, &QPushButton::clicked, this, [this] { cmdFunktionAusführen_Click(); });
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(cboFunktion, 2);
    zeile->addWidget(cboFunktionTAG, 2);
    zeile->addWidget(cmdFunktionAusführen, 0, Qt::AlignTop);
    return zeile;
}

void frmMp3Tag::cboFunktion_Click()
{
    // The setup ignores the target.
    const bool einstellen = cboFunktion->currentRow() == FunktionAutoTagEinstellen;
    // Auto-tag setup takes no target, so the focus jumps straight to the run button.
    cboFunktionTAG->setVisible(!einstellen);
    if (einstellen)
        cmdFunktionAusführen->setFocus();
    else
        cboFunktionTAG->setFocus();
}

void frmMp3Tag::cboFunktionTAG_Click() { cmdFunktionAusführen->setFocus(); }

void frmMp3Tag::cmdFunktionAusführen_Click()
{
    // StapelAusführen runs synchronously with this stack adapter. The two GewählteZeile results
    // pass on the chosen function and target.
    EditorStapel editor(this);
    StapelAusführen(editor, GewählteZeile(cboFunktion), GewählteZeile(cboFunktionTAG));
}
