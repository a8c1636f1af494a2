#pragma once
// Listening statistics from what the player reports playing: a title that
// stays for more than 30 seconds gives every index entry it names one more
// play and the time of this play.

#include "core/Index.h"

#include <QDateTime>
#include <QString>

// The last title seen and since when.
extern QString strWinampTitel;
extern QString strWinampAdresse; // the address of its file
extern QDateTime datWinampTitelSeit;
// The current title has been looked up (found or not); cleared when an
// index file is loaded.
extern bool bolWinampTitelBearbeitet;
// The current title was found in the index.
extern bool bolWinampDateiErkannt;

// What the statistics remember of one player's playback.
struct Wiedergabe {
    QString titel;
    QString adresse; // the file's address as the player reports it
    QDateTime seit;  // invalid: nothing remembered
    bool bearbeitet = false;
    bool erkannt = false;
};

// Called by the poll on every tick while a player plays or pauses, with the
// player's title, the address of its file ("" when not reported), the time
// of the tick and the position in the title (whole seconds, -1 not known).
// A play counts on one entry at most: the one the address names, else the
// first whose tag title is the player's, else the first whose file name
// holds it as whole words. True when it ran to its end (also with statistics
// off), false after a failure.
// The title counted last and when are kept with the settings: the first
// title of a run that is that title and has played since before that count
// is the same playback, counted already.
bool WiedergabeErkennen(Index& index, Wiedergabe& w, const QString& strTitel, const QString& strAdresse,
                        const QDateTime& datJetzt, qint32 lngPosition);
// The same for the player the panel shows (the state above).
bool WinampDateiErkennen(Index& index, const QString& strTitel, const QDateTime& datJetzt, qint32 lngPosition = -1,
                         const QString& strAdresse = QString());
// The panel's remembered play, as one.
Wiedergabe WinampWiedergabe();
void WinampWiedergabeSetzen(const Wiedergabe& w);
// The panel's player stopped or went away: what plays next is a new play.
void WinampWiedergabeBeenden();

// One play of an entry at `datJetzt`: count + 1, last played, index modified.
void AbspielenZählen(Index& index, qint32 lngEintrag, const QDateTime& datJetzt);

