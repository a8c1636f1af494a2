/*
 * Drives the main window's player panel. The constructor connects the panel's buttons, bars and
 * title label to handlers that send commands to the player. The poll tmrScrollUpdate_Timer queries
 * the player, shows the answer through anwenden, saves the index when the interval is due, and
 * then runs the selection hook. Two function-local hooks, set from outside, supply the selection
 * refresh and the song menu; an unset hook is skipped. The flag bolTrackPosZiehen is shared
 * between the position bar's drag handlers and the poll, so that a drag and the poll do not fight
 * over the thumb.
 */
#include "mainwindow/Spielerleiste_gui.h"

#include "mainwindow/Beschaeftigt_gui.h"
#include "platform/Farbe_gui.h"

#include "core/Funktionen.h"
#include "core/Einstellungen.h"
#include "core/Fortschritt.h"
#include "core/Index.h"
#include "core/IndexDatei.h"
#include "core/Linkfarbe_gui.h"
#include "core/StatusMeldung.h"
#include "mainwindow/frmMain.h"
#include "player/Spielerabfrage.h"
#include "player/Statistik.h"
#include "player/Winamp.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// A function-local static exists on first use, whatever the order of static initialisation. It
// stays empty until a setter is called.
std::function<void()>& auswahlHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void(const QPoint&)>& songmenüHook()
{
    static std::function<void(const QPoint&)> hook;
    return hook;
}

// A save, a progress run or a selection refresh of the poll's own would run
// inside another one, or behind a modal window's back.
bool eigeneArbeitErlaubt() { return !ProgrammBeschäftigt(); }

} // namespace

// Each call replaces the earlier hook. An empty function switches the call off, since the poll
// tests the hook before calling it.
void SpielerleisteAuswahlHookSetzen(std::function<void()> hook) { auswahlHook() = std::move(hook); }
void SpielerleisteSongmenüHookSetzen(std::function<void(const QPoint&)> hook) { songmenüHook() = std::move(hook); }

Spielerleiste::Spielerleiste(frmMain* f) : Hauptfensterhelfer(f), m_f(f)
{
    setObjectName(QStringLiteral("Spielerleiste"));
    connect(f->tmrScrollUpdate, &QTimer::timeout, this, &Spielerleiste::tmrScrollUpdate_Timer);
    connect(f->cmdAbspielen, &LinkLabel::clicked, this, &Spielerleiste::cmdAbspielen_Click);
    connect(f->cmdAbspielenStopp, &LinkLabel::clicked, this, &Spielerleiste::cmdAbspielenStopp_Click);
    connect(f->cmdWinampNächster, &LinkLabel::clicked, this, &Spielerleiste::cmdWinampNächster_Click);
    connect(f->cmdWinampVorheriger, &LinkLabel::clicked, this, &Spielerleiste::cmdWinampVorheriger_Click);
    // A drag only sets the flag, the release seeks once, and clicks or keys on the bar seek
    // through actionTriggered.
    connect(f->hscrlTrackPos, &QScrollBar::sliderMoved, this, &Spielerleiste::hscrlTrackPos_Scroll);
    connect(f->hscrlTrackPos, &QScrollBar::sliderReleased, this, &Spielerleiste::hscrlTrackPos_Loslassen);
    connect(f->hscrlTrackPos, &QScrollBar::actionTriggered, this, &Spielerleiste::hscrlTrackPos_Schritt);
    // valueChanged comes while the thumb is dragged too: the level follows it.
    connect(f->hscrlVolume, &QScrollBar::valueChanged, this, &Spielerleiste::hscrlVolume_Change);
    connect(f->hscrlBalance, &QScrollBar::valueChanged, this, &Spielerleiste::hscrlBalance_Change);
    // The title is a plain label, so its clicks reach lblWinampSteuerungTitel_Click through
    // eventFilter.
    f->lblWinampSteuerungTitel->installEventFilter(this);
}

Spielerleiste* SpielerleisteEinrichten(frmMain* f)
{
    if (!f)
        return nullptr;
    // A second call finds the helper among the window's direct children and returns it, so no
    // handler is ever connected twice.
    if (auto* da = f->findChild<Spielerleiste*>(QString(), Qt::FindDirectChildrenOnly))
        return da;
    auto* s = new Spielerleiste(f);
    // The volume bar's value goes to a player that is already running.
    if (Winamp_Check(false))
        s->hscrlVolume_Change();
    return s;
}

void Spielerleiste::tmrScrollUpdate_Timer()
{
    // A slow pass (a save with its progress display lets events run) is
    // never entered twice.
    const bool lief = m_f->tmrScrollUpdate->isActive();
    // The timer is stopped for the pass and restarted only if it was running before, so a timer
    // stopped elsewhere stays stopped.
    m_f->tmrScrollUpdate->stop();

    const QDateTime jetzt = JetztSekundengenau();
    // Either the flag from sliderMoved or the slider's own pressed state counts as a drag, and the
    // query is told not to move the thumb.
    const bool ziehen = bolTrackPosZiehen || m_f->hscrlTrackPos->isSliderDown();
    // The time is read once per pass, so the query and the periodic save work with the same
    // moment.
    anwenden(SpielerAbfragen(hauptIndex(), m_f->hscrlTrackPos->maximum(), ziehen, jetzt));
    regelmäßigSpeichern(jetzt);
    // The selection hook runs after the query and the save, and only when no other work is active.
    if (eigeneArbeitErlaubt() && auswahlHook())
        auswahlHook()();

    if (lief)
        m_f->tmrScrollUpdate->start();
}

void Spielerleiste::anwenden(const SpielerAnzeige& a)
{
    frmMain* f = m_f;
    const bool leerlauf = a.zustand == SpielerAnzeige::Zustand::Leerlauf;
    // The bar is set only when the answer asks for it and the player is idle or the answer carries
    // details. Otherwise it keeps its last range and value.
    if (a.balkenSetzen && (leerlauf || a.einzelheiten)) {
        f->hscrlTrackPos->setRange(0, a.balkenMaximum);
        f->hscrlTrackPos->setValue(a.balkenWert);
    }
    // The panel is shown or hidden only on a change. The layout is then redone at once, so the
    // list takes or gives back the room.
    if (f->fraLinks3->isHidden() != !a.leisteSichtbar) {
        f->fraLinks3->setVisible(a.leisteSichtbar);
        f->Form_Resize();
    }
    // A playing state without details changes nothing further: the texts, controls and title keep
    // what the last detailed pass set.
    if (!leerlauf && !a.einzelheiten)
        return;

    // Idle hides every control and leaves only the title. Any state with details shows them all.
    const bool zeigen = !leerlauf;
    f->lblWinampSteuerungPosition->setText(a.positionText);
    f->cmdAbspielen->setText(a.knopfText);
    for (QWidget* w : {static_cast<QWidget*>(f->cmdAbspielen), static_cast<QWidget*>(f->cmdAbspielenStopp),
                       static_cast<QWidget*>(f->cmdWinampNächster), static_cast<QWidget*>(f->cmdWinampVorheriger),
                       static_cast<QWidget*>(f->lblWinampSteuerungPosition),
                       static_cast<QWidget*>(f->lblWinampSteuerungBalance),
                       static_cast<QWidget*>(f->lblWinampSteuerungVolumen), static_cast<QWidget*>(f->hscrlTrackPos),
                       static_cast<QWidget*>(f->hscrlBalance), static_cast<QWidget*>(f->hscrlVolume)})
        w->setVisible(zeigen);

    const Einstellungen& e = einstellungen();
    // When idle, the title is rewritten in the heading colour without underline on every pass. A
    // playing title is rewritten and recoloured only when its text changes, so the visited colour
    // set by a click lasts until the next title.
    if (leerlauf) {
        f->lblWinampSteuerungTitel->setText(a.titel);
        titelFärben(e.FarbeÜberschrift, false);
    } else if (f->lblWinampSteuerungTitel->text() != a.titel) {
        // The playing title is a link to the song menu.
        f->lblWinampSteuerungTitel->setText(a.titel);
        titelFärben(e.FarbeFunktionen, e.FunktionenUnterstreichen != 0);
    }
}

void Spielerleiste::titelFärben(qint32 farbe, bool unterstrichen)
{
    // Written only where it differs: the idle look is asked for on every pass.
    QLabel* l = m_f->lblWinampSteuerungTitel;
    TextfarbeSetzen(l, farbe);
    UnterstreichungSetzen(l, unterstrichen);
}

void Spielerleiste::regelmäßigSpeichern(const QDateTime& jetzt)
{
    Index& idx = hauptIndex();
    const Einstellungen& e = einstellungen();
    // The due check compares the last save time and now with the interval from the settings.
    if (!RegelmäßigSpeichernFällig(idx.datLetzteSpeicherung, jetzt, e.RegelmäßigSpeichernAlle))
        return;
    // Put off, not skipped: the next free pass saves.
    if (!eigeneArbeitErlaubt())
        return;
    // Only a loaded and changed index is written. The third argument is true only when
    // StartBildschirm is 1 and StartBildschirmNichtBeiSpeichern is not 1.
    if (idx.bolIndexGeändert && idx.bolIndexGeladen
        && DateiSpeichern(idx, e.Dateiname, e.StartBildschirm == 1 && e.StartBildschirmNichtBeiSpeichern != 1, m_f))
        StatusMeldungZeigen(QStringLiteral("Die Indexdatei wurde automatisch gespeichert"), 0);
    // The time is reset even when nothing was written or the save failed, so the next attempt
    // waits a full interval.
    idx.datLetzteSpeicherung = jetzt;
}

void Spielerleiste::cmdAbspielen_Click()
{
    // The button's caption stands for the state. "Spielen" sends play and switches to "Pause"; any
    // other caption sends pause and switches back. A later detailed poll can overwrite it with its
    // own knopfText.
    if (m_f->cmdAbspielen->text() == QLatin1String("Spielen")) {
        WinAMP_SendCommandMessage(kWinampSpielen, false);
        m_f->cmdAbspielen->setText(QStringLiteral("Pause"));
    } else {
        WinAMP_SendCommandMessage(kWinampPause, false);
        m_f->cmdAbspielen->setText(QStringLiteral("Spielen"));
    }
}

void Spielerleiste::cmdAbspielenStopp_Click()
{
    // Stop is sent only when the check passes, unlike the other commands, which are sent
    // unchecked.
    if (Winamp_Check(false))
        WinAMP_SendCommandMessage(kWinampStopp, false);
}

void Spielerleiste::cmdWinampNächster_Click() { WinAMP_SendCommandMessage(kWinampNächster, false); }

void Spielerleiste::cmdWinampVorheriger_Click() { WinAMP_SendCommandMessage(kWinampVorheriger, false); }

void Spielerleiste::hscrlTrackPos_Scroll() { bolTrackPosZiehen = true; }

void Spielerleiste::hscrlTrackPos_Loslassen()
{
    // A release without a preceding sliderMoved, such as a click on the thumb that did not move
    // it, seeks nothing.
    if (!bolTrackPosZiehen)
        return;
    // Without tracking the value follows only after this signal.
    WinAMP_SeekToPosition(m_f->hscrlTrackPos->sliderPosition());
    bolTrackPosZiehen = false;
}

void Spielerleiste::hscrlTrackPos_Schritt(int aktion)
{
    // A drag seeks when it is let go.
    if (aktion == QAbstractSlider::SliderMove || aktion == QAbstractSlider::SliderNoAction)
        return;
    // The thumb has moved already; the value follows after this signal.
    WinAMP_SeekToPosition(m_f->hscrlTrackPos->sliderPosition());
}

// valueChanged also fires when code calls setValue, so setting the bar from code sends the level
// to the player as well.
void Spielerleiste::hscrlVolume_Change() { WinAMP_SetVolume(m_f->hscrlVolume->value()); }

// The bar runs from -128 to 128, and its value is passed on unchanged.
void Spielerleiste::hscrlBalance_Change() { WinAMP_SetBalance(m_f->hscrlBalance->value()); }

void Spielerleiste::lblWinampSteuerungTitel_Click()
{
    // The title opens the menu only while the panel is shown and the position bar is visible, that
    // is, while the player shows details; an idle title does nothing.
    if (m_f->hscrlTrackPos->isHidden() || m_f->fraLinks3->isHidden())
        return;
    // The visited colour keeps the title's present underline.
    titelFärben(einstellungen().FarbeFunktionenBesucht, m_f->lblWinampSteuerungTitel->font().underline());
    if (songmenüHook())
        songmenüHook()(QCursor::pos());
}

bool Spielerleiste::eventFilter(QObject* o, QEvent* e)
{
    // Only a left-button release on the title counts. The event is passed on in every case, so the
    // label still handles it.
    if (o == m_f->lblWinampSteuerungTitel && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        lblWinampSteuerungTitel_Click();
    return QObject::eventFilter(o, e);
}
