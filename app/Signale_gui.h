#pragma once
// Ending the program from outside: SIGTERM, SIGHUP and SIGINT (a logout, a
// closed terminal, Ctrl-C, `kill`) reach the main window's close path as an
// end from outside (mode 3): no exit reaction, nothing asked, at once
// whatever window or question is open, the close's own questions included.

class frmMain;

// Installs the handlers once. The close path runs from the event loop, never
// inside the signal, and waits only while a progress run is going on.
void BeendenSignaleEinrichten(frmMain* f);
