#pragma once
// The index file: writer and loader.

#include "core/Index.h"
#include "platform/Dienste.h"

#include <QString>
#include <functional>

class QObject;

// Writes `index` to `strDateiname` (version 102) through the "~" temporary
// file; with `bolFortschrittZeigen` a progress display runs (owner
// `aufrufer`). The file this index loaded or last saved is replaced only
// while it is still as it was then, unless the user lets a newer one go.
// False after any failure (reported to the user), after a cancel or a "Nein"
// (not reported) and while no index is loaded (nothing is written then); the
// old file then stays as it was.
bool DateiSpeichern(Index& index, const QString& strDateiname, bool bolFortschrittZeigen,
                    QObject* aufrufer = nullptr);

// A save at an end that nobody watches (a signal, a session's end that lets
// nobody be asked): nothing is asked or shown. Where another program changed
// the file this index knows since it was loaded or last saved, or writes it
// now, or a file at the name cannot be read (a folder, no permission), that
// stays and the index goes beside it under the first free name of
// "<name> (2).<ext>", "<name> (3).<ext>", … (never over any file), with the
// file's permission bits but always readable and writable by its user.
// True when the index was written; `meldung` and `daneben` then say where
// when that was beside the file. False with the reason in `meldung` (German).
bool DateiSpeichernOhneFrage(Index& index, const QString& strDateiname, QString& meldung,
                             QString* daneben = nullptr);

// Loads `strDateiname` into `index`; a file another program is writing is
// not read until the user tries again. False when the load was declined or
// failed; the index is then in the state "no index loaded".
bool DateiLaden(Index& index, const QString& strDateiname, QObject* aufrufer = nullptr);

// Loads the index file named by the setting `Dateiname` into the program's
// index (when the name is empty it becomes "Kalvbox.kvx" in the program's
// folder) and brings the main window into the state of a loaded index or of
// none (through IndexZustandGeändert). Questions and progress belong to
// `aufrufer`. True when the file was loaded.
bool IndexDateiLaden(QObject* aufrufer = nullptr);

// Tells the listeners of the program's index (IndexEreignis::Geladen); called
// after every load and by whoever else changes which index file is loaded.
void IndexZustandGeändert();

// Reads an entry's file again for the loader (the media reader; installed at
// start-up). Arguments: the index, the path, the stored record, which tags to
// read ("00": none), whether to read the MPEG header ("1"). Without a reader
// incomplete entries stay as stored.
struct EintragLeserDienst {
    using Typ = std::function<MedienInfo(const Index&, const QString&, const MedienInfo&, const QString&,
                                         const QString&)>;
};

// How long the loader waits for a "~" temporary file to go away before it
// asks (milliseconds; tests shorten it).
void IndexDateiSperreWartezeitSetzen(int ms);

// Where the loader shares its work among threads. Tests and fuzzing lower
// them, so that small files take the way large ones take.
struct IndexLadenStufen {
    qint32 parallelAb = 20000;           // entries: records made and filled by several threads
    qint32 füllStück = 256;              // entries: made, and taken by a filling thread, at once
    qsizetype teilMindestens = 1 << 20;  // bytes: the least piece of the text split into lines at once
    size_t lesenAb = size_t(8) << 20;    // bytes: a file read in pieces at once
    size_t lesenStück = size_t(2) << 20; // bytes, a power of two: such a piece (a huge page)
    int teile = 0;                       // threads at most; 0: one per processor (at most 8)
};
void IndexLadenStufenSetzen(const IndexLadenStufen& stufen);

// How many threads fill the records of a large file's entries, on the
// processors this process may run on.
int IndexLadenFüller();
