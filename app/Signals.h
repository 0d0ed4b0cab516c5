// Quit signals: SIGHUP (the terminal went away), SIGINT and SIGTERM end the run the way
// closing the window does: the loop stops after the frame in progress and the world's quit
// event runs, with its saves.
//
// The handler only sets a flag; the main loop reads it once per frame. Install before the
// front end starts SDL, which then leaves these signals to us.
#pragma once

namespace frontend {

void installQuitSignals();
// True once one of the quit signals has arrived.
bool quitSignalled();

}  // namespace frontend
