/*
 * The handler only stores the signal's number, which is never cleared, so QuitSignalled stays true
 * once a signal has come.
 */
#include "app/quit_signals.h"

#include <SDL_hints.h>

#include <csignal>
#include <initializer_list>

namespace vf {
namespace {

// The one thing a signal handler may touch.
volatile std::sig_atomic_t g_QuitSignal = 0;

extern "C" void OnQuitSignal(int signal) {
    g_QuitSignal = signal;
}

}  // namespace

void InstallQuitSignals() {
    // Must be set before SDL is initialised, because SDL reads it when it would install its own
    // handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#if defined(__unix__) || defined(__APPLE__)
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
#else
    std::signal(SIGTERM, OnQuitSignal);
    std::signal(SIGINT, OnQuitSignal);
#endif
}

bool QuitSignalled() {
    return g_QuitSignal != 0;
}

}  // namespace vf
