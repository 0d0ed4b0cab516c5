// Game: the main loop of the executable, from parsed options to exit code.
//
// The loop: events, scripted input, one world step, drawing. Windowed, the step is the real
// time since the previous frame, clamped to kMaxFrameSeconds so that a stall (a dragged
// window, a breakpoint) does not move the crowd through a gate in one jump; frames are paced
// by vsync or, without it, capped at 60 per second. With --frames every step is
// kFixedFrameSeconds and the run ends after that many frames. Every way out (window closed,
// the game quitting, the frame count reached) raises the world's quit event once, so a
// headless run logs what a windowed one does.
#pragma once

#include "app/Options.h"

namespace frontend {

inline constexpr double kMaxFrameSeconds = 0.1;
inline constexpr double kFixedFrameSeconds = 1.0 / 60.0;

// Runs the game; returns the process exit code (0 on success).
int runGame(const Options& options);

}  // namespace frontend
