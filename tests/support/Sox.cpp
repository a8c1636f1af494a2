/*
 * Runs the sox and flac programs through one helper. A call succeeds only if the program ends
 * normally within 30 s with exit code 0. Each public function only builds the argument list.
 */
#include "support/Sox.h"

#include <QProcess>
#include <QStringList>

namespace testhilfe {

namespace {

bool Ausführen(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    // A program that cannot be started makes waitForFinished return false, so a missing sox or
    // flac reads as failure.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool Sox(const QStringList& argumente) { return Ausführen(QStringLiteral("sox"), argumente); }

} // namespace

bool SoxDa() { return Sox({QStringLiteral("--version")}); }

bool SoxMachen(const QString& pfad, const char* typ)
{
    // "-n" as input with synth makes 0.2 s of a 440 Hz sine, 44100 Hz stereo 16 bit. "-t" sets the
    // output type whatever the path ends in.
    return Sox({"-n", "-r", "44100", "-c", "2", "-b", "16", "-t", QString::fromLatin1(typ), pfad, "synth", "0.2", "sine", "440"});
}

bool SoxStilleMachen(const QString& pfad, int sekunden, const QStringList& kommentare)
{
    // With no "-t" before the path, sox takes the type from the extension. "trim 0 N" cuts the
    // null input to N seconds of silence.
    QStringList a{"-n", "-r", "8000", "-c", "1"};
    for (const QString& k : kommentare)
        a << "--add-comment" << k;
    return Sox(a << pfad << "trim" << "0" << QString::number(sekunden));
}

// "-n" as output makes sox decode the whole input and discard it.
bool SoxÖffnet(const QString& pfad, const char* typ) { return Sox({"-t", QString::fromLatin1(typ), pfad, "-n"}); }

bool FlacMachen(const QString& wav, const QString& ziel)
{
    // "-f" overwrites an existing ziel, and "-s" silences progress output.
    return Ausführen(QStringLiteral("flac"), {"-s", "-f", "-o", ziel, wav});
}

bool FlacTestet(const QString& pfad) { return Ausführen(QStringLiteral("flac"), {"-t", "-s", pfad}); }

} // namespace testhilfe
