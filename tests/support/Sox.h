#pragma once
// sox, an independent maker and reader of WAV, FLAC and other sound files,
// and flac, the reference encoder and tester of FLAC streams.

#include <QString>
#include <QStringList>

namespace testhilfe {

// Whether sox can be run.
bool SoxDa();

// Makes a short sound of the type ("wav", "flac", "aiff", ...) at the path,
// whatever its name ends in; false when sox failed.
bool SoxMachen(const QString& pfad, const char* typ);

// Silence of the length, of the type the name ends in, with comments ("TITLE=...", tags in FLAC).
bool SoxStilleMachen(const QString& pfad, int sekunden, const QStringList& kommentare = {});

// Whether sox opens the file as the type and reads its sound to the end.
bool SoxÖffnet(const QString& pfad, const char* typ);

// Encodes the WAV file `wav` with flac into `ziel`; false when it failed.
bool FlacMachen(const QString& wav, const QString& ziel);

// Whether `flac -t` decodes the file without an error.
bool FlacTestet(const QString& pfad);

} // namespace testhilfe
