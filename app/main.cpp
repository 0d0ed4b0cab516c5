// The game executable: see --help.
// The game keeps its own main; SDL need not wrap it.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>

#include "app/MainLoop.h"
#include "app/Options.h"
#include "content/Content.h"

int main(int argc, char** argv) {
    frontend::ParseResult parsed = frontend::parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "crowdrun: %s\n\n%s", parsed.error.c_str(), frontend::usageText().c_str());
        return 2;
    }
    content::nameApplication();
    int status = frontend::runGame(parsed.options);
    SDL_Quit();
    return status;
}
