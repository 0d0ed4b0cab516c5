/*
 * Turns the command line into an options record, or into a message naming the argument that was
 * wrong. parseOptions walks the arguments once from left to right and stops at the first mistake,
 * so the options it returns are complete only when the error is empty. The compact texts of --drag
 * and --command go through parseDrag and parseCommand, which answer bad input with nullopt and
 * leave the wording of the message to parseOptions. Numbers pass through one strict parser that
 * has to use up its whole text.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace frontend {

namespace {

// Succeeds only if the number fills the whole text: "12" parses, while "12x", " 12" and "+12" do
// not, and a value too large for T fails through ec. After trailing characters, out may already
// hold the leading number, so callers must not use it on false.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Pointer coordinates: finite and within a generous distance of any window.
bool parseFloat(std::string_view text, float& out) {
    if (!parseNumber(text, out)) return false;
    // from_chars also reads "inf" and "nan" for floats. Infinity exceeds the limit and a
    // comparison with NaN is false, so this one test refuses both.
    return std::fabs(out) <= 100000.0f;
}

bool parsePoint(std::string_view text, float& x, float& y) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    // A second comma ends up in the y part, where it stops the number early, so "1,2,3" is
    // refused.
    return parseFloat(text.substr(0, comma), x) && parseFloat(text.substr(comma + 1), y);
}

}  // namespace

// Splits at the first '@' into points and timing. "10,20:30,40@5+3" gives a drag from (10,20) to
// (30,40) over 5 frames, starting on frame 3.
std::optional<ScriptedDrag> parseDrag(const std::string& text) {
    std::string_view t = text;
    auto at = t.find('@');
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view points = t.substr(0, at);
    std::string_view timing = t.substr(at + 1);
    ScriptedDrag d;
    auto colon = points.find(':');
    if (colon == std::string_view::npos) {
        // A click: press and release at one point on the given frame.
        if (!parsePoint(points, d.fromX, d.fromY)) return std::nullopt;
        d.toX = d.fromX;
        d.toY = d.fromY;
        // Without a colon the timing is the start frame, not a length: "5,6@3" clicks on frame 3
        // and frames keeps its default of 0.
        if (!parseNumber(timing, d.startFrame) || d.startFrame < 1) return std::nullopt;
        return d;
    }
    if (!parsePoint(points.substr(0, colon), d.fromX, d.fromY) ||
        !parsePoint(points.substr(colon + 1), d.toX, d.toY))
        return std::nullopt;
    auto plus = timing.find('+');
    // With no '+', plus is npos and substr takes the whole timing, leaving startFrame at 1. A '+'
    // with nothing after it fails below, because an empty number does not parse.
    if (!parseNumber(timing.substr(0, plus), d.frames) || d.frames < 0) return std::nullopt;
    if (plus != std::string_view::npos &&
        (!parseNumber(timing.substr(plus + 1), d.startFrame) || d.startFrame < 1))
        return std::nullopt;
    return d;
}

std::optional<ScriptedCommand> parseCommand(const std::string& text) {
    ScriptedCommand c{text, 1};
    // Only a number after the last '@' is a frame: a label may hold an '@' of its own.
    auto at = text.rfind('@');
    if (at != std::string::npos) {
        int frame = 0;
        // When the tail is no number, or is below 1, the '@' stays in the path and the frame stays
        // 1: "A/B@x" is a label "B@x", and "A/B@x@12" is that label on frame 12.
        if (parseNumber(std::string_view(text).substr(at + 1), frame) && frame >= 1) {
            c.path = text.substr(0, at);
            c.frame = frame;
        }
    }
    // Both sides of the slash must name something.
    std::size_t slash = c.path.find('/');
    // Tested after the frame was cut off, so "A/@5" is refused as well. Only the first slash
    // counts; further ones belong to the label.
    if (slash == std::string::npos || slash == 0 || slash + 1 == c.path.size()) return std::nullopt;
    return c;
}

// A repeated option overwrites its earlier value, except --command and --drag, which add to their
// lists in command line order.
ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as it stands, even one that starts with "--", and moves i on so
        // that the loop does not read it again as an option. At the end of the arguments it sets
        // the error and leaves out alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                r.error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // An empty directory would silently mean the default one, the player's real saves.
        auto directory = [&](std::string& out) {
            if (!value(out)) return false;
            if (out.empty()) {
                r.error = arg + " needs a directory, not an empty text";
                return false;
            }
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a mistake later in the line is still reported.
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--frames") {
            if (!value(v)) return r;
            // Since 0 cannot be given here, a frames value of 0 still means that the option was
            // absent, which the --headless check at the end relies on.
            if (!parseNumber(v, o.frames) || o.frames < 1) {
                r.error = "--frames needs a whole number of at least 1, not \"" + v + "\"";
                return r;
            }
        } else if (arg == "--size") {
            if (!value(v)) return r;
            auto x = v.find('x');
            // Parsed into locals so that width and height change together or not at all.
            int w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(std::string_view(v).substr(0, x), w) ||
                !parseNumber(std::string_view(v).substr(x + 1), h) || w < 64 || h < 64 || w > 8192 ||
                h > 8192) {
                r.error = "--size needs WIDTHxHEIGHT between 64 and 8192, not \"" + v + "\"";
                return r;
            }
            o.width = w;
            o.height = h;
        } else if (arg == "--seed") {
            if (!value(v)) return r;
            // An unsigned target makes the parser refuse a minus sign as well as values beyond 32
            // bits. The optional in the options keeps seed 0 distinct from no seed.
            std::uint32_t s = 0;
            if (!parseNumber(v, s)) {
                r.error = "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
                return r;
            }
            o.seed = s;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (arg == "--data-dir") {
            if (!directory(o.dataDir)) return r;
        } else if (arg == "--save-dir") {
            if (!directory(o.saveDir)) return r;
        } else if (arg == "--log-file") {
            if (!value(o.logFile)) return r;
        } else if (arg == "--scene") {
            if (!value(o.scene)) return r;
        } else if (arg == "--command") {
            if (!value(v)) return r;
            auto c = parseCommand(v);
            if (!c) {
                r.error =
                    "--command needs \"Component/Label\" or \"Component/Label@FRAME\", not \"" + v + "\"";
                return r;
            }
            o.commands.push_back(*c);
        } else if (arg == "--drag") {
            if (!value(v)) return r;
            auto d = parseDrag(v);
            if (!d) {
                r.error = "--drag needs \"X0,Y0:X1,Y1@FRAMES[+START]\" or \"X,Y@FRAME\", not \"" + v + "\"";
                return r;
            }
            o.drags.push_back(*d);
        } else {
            r.error = "unknown option \"" + arg + "\"";
            return r;
        }
    }
    // Checked after the loop so that --headless and --frames may come in either order.
    if (o.headless && o.frames == 0) r.error = "--headless needs --frames N";
    return r;
}

// The defaults quoted here repeat those in the option structs, so both must be changed together.
std::string usageText() {
    return "Usage: crowdrun [options]\n"
           "  --help                 show this text\n"
           "  --headless             no window: render off screen (needs --frames)\n"
           "  --frames N             run N frames at a fixed frame time of 1/60 s, then exit\n"
           "  --screenshot FILE.png  write the last frame as a PNG image\n"
           "  --size WxH             window or off-screen size in pixels (default 450x800)\n"
           "  --seed N               seed the random generator for a repeatable run\n"
           "  --data-dir DIR         application data directory (holds Resources/)\n"
           "  --save-dir DIR         persistent data directory (progress, preferences)\n"
           "  --log-file FILE        also write the log to FILE\n"
           "  --verbose              show every log line on the console\n"
           "  --scene NAME           open this scene instead of the first one\n"
           "  --command C/L[@F]      run developer command L of component C after frame F (default 1)\n"
           "  --drag X0,Y0:X1,Y1@N[+S]  hold the pointer at X0,Y0 on frame S (default 1), move it\n"
           "                         to X1,Y1 over N frames, then release (window pixels, top left)\n"
           "  --drag X,Y@S           click at X,Y on frame S\n"
           "In the window: F1 opens the developer menu; Escape closes it.\n";
}

}  // namespace frontend
