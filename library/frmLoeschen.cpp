/*
 * A modal dialog that asks whether the files of a list of entries are to be deleted from disk,
 * sent to the Papierkorb, or left alone, and then carries out the choice. The constructor builds
 * the labels and three buttons. Each button handler records its choice in `modus` and closes the
 * dialog. LöschenZeigen runs the dialog, reads `modus` afterwards, and passes the dialog's own
 * copy of the entries to DateienLöschen.
 */
#include "library/frmLoeschen.h"

#include "core/Meldungen.h"
#include "library/Fensterteile_gui.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmLöschen::frmLöschen(EintragsListe liste, QWidget* parent) : QDialog(parent), einträge(std::move(liste))
{
    setObjectName(QStringLiteral("frmLöschen"));
    setWindowTitle(QStringLiteral("Dateien löschen"));
    Label3 = FensterÜberschrift(this, QStringLiteral("dateien löschen"));
    Label4 = BenanntesLabel(this, "Label4", QStringLiteral("Möchten Sie die Datei(en) tatsächlich löschen?"));
    Label2 = BenanntesLabel(this, "Label2",
                            QStringLiteral("Hinweis: Die Funktion 'Löschen' entfernt Dateien dauerhaft vom Datenträger."));
    Label2->setWordWrap(true);
    cmdLöschen = BenannterKnopf(this, "cmdLöschen", QStringLiteral("&Löschen (!)"));
    cmdPapierkorb = BenannterKnopf(this, "cmdPapierkorb", QStringLiteral("&Papierkorb"));
    cmdAbbrechen = BenannterKnopf(this, "cmdAbbrechen", QStringLiteral("&Abbrechen"));
    // Enter presses Abbrechen unless another button has the focus, so a stray key deletes nothing.
    cmdAbbrechen->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addWidget(Label4);
    layout->addWidget(Label2);
    KnopfZeile(layout, {cmdLöschen, cmdPapierkorb, cmdAbbrechen});

    connect(cmdLöschen, &QPushButton::clicked, this, &frmLöschen::cmdLöschen_Click);
    connect(cmdPapierkorb, &QPushButton::clicked, this, &frmLöschen::cmdPapierkorb_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmLöschen::cmdAbbrechen_Click);
}

void frmLöschen::cmdLöschen_Click()
{
    qsizetype anzahl = 0;
    // Only entries above zero are counted, and the count is used only in the question. For
    // example, {5, 0, 12} gives "2", while the whole list still goes to DateienLöschen.
    for (qint32 e : einträge)
        anzahl += e > 0 ? 1 : 0;
    // The question defaults to Nein, so only an explicit Ja goes on. Any other answer returns with
    // the dialog still open and `modus` untouched.
    if (MeldungZeigen(QStringLiteral("Möchten Sie ") + QString::number(anzahl)
                          + QStringLiteral(" Datei(en) vom Datenträger löschen?"),
                      Knöpfe::JaNein, Symbol::Ausruf, this, Antwort::Nein)
        != Antwort::Ja)
        return;
    // `modus` 1 is the permanent delete passed on to DateienLöschen.
    modus = 1;
    accept();
}

void frmLöschen::cmdPapierkorb_Click()
{
    // `modus` 2 is the Papierkorb choice. It is accepted without a second question.
    modus = 2;
    accept();
}

void frmLöschen::cmdAbbrechen_Click()
{
    modus = 0;
    reject();
}

void LöschenZeigen(const EintragsListe& einträge, QWidget* besitzer)
{
    frmLöschen fenster(einträge, besitzer);
    // A rejected dialog (Abbrechen, Escape, the title bar's close), or an accepted one with
    // `modus` 0, deletes nothing.
    if (fenster.exec() != QDialog::Accepted || fenster.modus == 0)
        return;
    // The entries are read from the dialog after exec(), so the deletion uses the list the dialog
    // was built with.
    DateienLöschen(hauptIndex(), fenster.einträge, fenster.modus, true);
    // The owner is only asked to repaint, and a null owner is allowed.
    if (besitzer)
        besitzer->update();
}
