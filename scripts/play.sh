#!/usr/bin/env bash
# Sets up, builds the game in release mode and runs it. Extra arguments go to the game
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."

# Without a display SDL would fall back to an off-screen window and the game would run unseen:
# say so at once, before setting up or building anything. Headless runs and --help need none.
needs_display=true
for arg in "$@"; do
    case "$arg" in
        --headless | --help | -h) needs_display=false ;;
    esac
done
if $needs_display && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
    echo "play.sh: no display was found (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
    echo "Run it on a desktop, or headless: scripts/play.sh --headless --frames 600 --screenshot shot.png" >&2
    exit 1
fi

scripts/setup.sh
cmake --preset release
cmake --build --preset release --target crowdrun
exec build/release/app/crowdrun "$@"
