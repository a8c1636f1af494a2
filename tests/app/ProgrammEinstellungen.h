#pragma once
// The settings file of the real program started as a process.

#include "core/Funktionen.h"

#include <QSettings>

namespace testhilfe {

// Settings of a program that has run before (no welcome window, no tip);
// `automatischSpeichern`: it saves its index file without asking.
inline void ProgrammEinstellungen(const QString& ini, bool automatischSpeichern)
{
    QSettings s(ini, QSettings::IniFormat);
    s.setValue("Start", VersionText().toInt());
    s.setValue("TippsAktueller", 0);
    s.setValue("DateiAutomatischSpeichern", automatischSpeichern ? 1 : 0);
    s.setValue("BeendenReaktion", 0);
    s.setValue("WinampPfad", "");
}

} // namespace testhilfe
