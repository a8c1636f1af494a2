#include "support/Sox.h"

#include <QProcess>
#include <QStringList>

namespace testhilfe {

namespace {

bool Sox(const QStringList& argumente)
{
    QProcess p;
    p.start(QStringLiteral("sox"), argumente);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

bool SoxDa() { return Sox({QStringLiteral("--version")}); }

bool SoxMachen(const QString& pfad, const char* typ)
{
    return Sox({"-n", "-r", "44100", "-c", "2", "-b", "16", "-t", QString::fromLatin1(typ), pfad, "synth", "0.2", "sine", "440"});
}

bool SoxStilleMachen(const QString& pfad, const char* typ, int sekunden, const QStringList& kommentare)
{
    QStringList a{"-n", "-r", "8000", "-c", "1"};
    for (const QString& k : kommentare)
        a << "--add-comment" << k;
    return Sox(a << "-t" << QString::fromLatin1(typ) << pfad << "trim" << "0" << QString::number(sekunden));
}

bool SoxÖffnet(const QString& pfad, const char* typ) { return Sox({"-t", QString::fromLatin1(typ), pfad, "-n"}); }

} // namespace testhilfe
