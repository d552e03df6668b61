#pragma once

namespace vf {

// SIGTERM, SIGINT and SIGHUP ask the game to save and quit (a shutdown, a Ctrl-C, a closed
// terminal) instead of ending it on the spot. The frame loops check QuitSignalled() once a frame.
// SDL's own handlers are kept out, so the request is seen headless as well as in a window.
void InstallQuitSignals();
bool QuitSignalled();

}  // namespace vf
