#include "app/Signals.h"

#include <csignal>
#include <initializer_list>

namespace frontend {

namespace {

volatile std::sig_atomic_t g_quit = 0;

extern "C" void onQuitSignal(int) {
    g_quit = 1;
}

}  // namespace

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted waits resume; the loop sees the flag at its next frame.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGHUP, SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

bool quitSignalled() {
    return g_quit != 0;
}

}  // namespace frontend
