// The game executable: see --help.
#include <cstdio>

#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    frontend::ParseResult parsed = frontend::parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "crowdrun: %s\n\n%s", parsed.error.c_str(), frontend::usageText().c_str());
        return 2;
    }
    return frontend::runGame(parsed.options);
}
