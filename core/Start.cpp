/*
 * Turns start-up inputs into decisions: the index file named on the command line, clamped volume
 * and balance, where the main window goes, which tip comes next, and the notice about an index
 * saved beside its file. Each function stands alone and reads no shared state. The caller joins
 * argv with BefehlszeileAusArgumenten before BefehlszeileAuswerten reads the result.
 */
#include "core/Start.h"

#include <QFileInfo>
#include <QUrl>

std::optional<QString> BefehlszeileAuswerten(const QString& befehlszeile)
{
    QString s = befehlszeile;
    if (s.isEmpty())
        return std::nullopt;
    // A text quoted at one end only, such as "a, is kept with its quote.
    if (s.size() >= 2 && s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"'))
        s = s.mid(1, s.size() - 2);
    else if (s == QLatin1String("\""))
        return std::nullopt;
    if (s.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        const QUrl url(s);
        if (url.isLocalFile())
            s = url.toLocalFile();
    }
    if (s.isEmpty())
        return std::nullopt;
    // A name relative to the folder the program was started from is stored
    // as the whole path, so that the next start finds the same file.
    return QFileInfo(s).absoluteFilePath();
}

QString BefehlszeileAusArgumenten(const QStringList& argumente)
{
    // mid(1) drops the program's path; a blank inside one argument looks the same as a join
    // afterwards.
    return argumente.mid(1).join(QLatin1Char(' '));
}

int LautstärkeBegrenzen(int v) { return (v < 0 || v > 255) ? 128 : v; }
int BalanceBegrenzen(int b) { return (b < -128 || b > 128) ? 0 : b; }

Platzierung FensterPlatzierungBerechnen(int start, const QString& versionText, QRect gespeichert,
                                       int fensterMax, QRect entwurf, QSize bildschirm)
{
    Platzierung p{Platzierung::Art::Entwurf, entwurf, fensterMax == 1};
    // A start number that differs from the version text centres the draft rectangle; e.g. a screen
    // 19200 wide and a draft 9600 wide give left 4800. Otherwise a saved rectangle wins only if
    // both its sides are non-zero.
    if (QString::number(start) != versionText) {
        p.art = Platzierung::Art::Zentriert;
        const double left = bildschirm.width() / 2.0 - entwurf.width() / 2.0;
        const double top = bildschirm.height() / 2.0 - entwurf.height() / 2.0;
        p.rechteck = QRect(int(left), int(top), entwurf.width(), entwurf.height());
    } else if (gespeichert.width() != 0 && gespeichert.height() != 0) {
        p.art = Platzierung::Art::Gespeichert;
        p.rechteck = gespeichert;
    }
    return p;
}

int NächsterTipp(int aktuell, int anzahlTipps)
{
    // With 22 tips: 0 stays 0, 5 gives 6, 22 and -3 give 1.
    if (aktuell == 0)
        return 0;
    if (aktuell < 0 || aktuell >= anzahlTipps)
        return 1;
    return aktuell + 1;
}

QString IndexDanebenHinweis(const QString& daneben, const QString& geladen)
{
    QString text = QStringLiteral("Beim letzten Beenden konnte der Index nicht in seiner Indexdatei gespeichert werden, "
                                  "da ein anderes Programm sie geändert hatte oder sie nicht gelesen werden konnte. "
                                  "Der Index Ihrer letzten Sitzung befindet sich daher in der Datei '")
                   + daneben + QStringLiteral("'.\n\n")
                   + (geladen.isEmpty() ? QStringLiteral("Es wurde keine Indexdatei geladen.")
                                        : QStringLiteral("Geladen wurde die Indexdatei '") + geladen
                                              + QStringLiteral("'."));
    // The paths are compared as exact text.
    if (geladen != daneben)
        text += QStringLiteral(" Um mit dem Index Ihrer letzten Sitzung weiterzuarbeiten, öffnen Sie die Datei '")
                + daneben + QStringLiteral("' mit einem Klick auf den Namen der Indexdatei im Hauptfenster.");
    return text;
}
