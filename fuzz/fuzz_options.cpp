// The command line: NUL characters split the input into arguments. Parsing never crashes,
// and every answer is either options or a message.
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzzing::asText(data, size);
    std::vector<std::string> words{"crowdrun"};
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\0', from);
        if (end == std::string_view::npos) end = text.size();
        words.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    frontend::ParseResult r = frontend::parseOptions(static_cast<int>(argv.size()), argv.data());
    if (r.error.empty()) {
        if (r.options.frames < 0 || r.options.width <= 0 || r.options.height <= 0)
            fuzzing::broken("options out of their range were accepted", text);
    }
    for (const std::string& w : words) frontend::parseDrag(w);
    return 0;
}
