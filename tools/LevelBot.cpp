/*
 * Plays one level of the real game without a player: playLevel sets up directories, random seed
 * and world, then alternates Bot::beforeStep with world.step until the level ends or time runs
 * out. The bot learns what happened from the captured log and what lies ahead from tagged scene
 * objects, and it acts only through the simulated pointer. Its findings go straight into the
 * LevelPlay that playLevel returns. Paths, input, random source and console logging are set
 * process-wide and the run directory is named by process id, so plays in one process must follow
 * one another.
 */
#include "tools/LevelBot.h"

#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/Ray.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/physics/Collider.h"
#include "engine/present/Camera.h"
#include "engine/present/Viewport.h"
#include "engine/ui/TextLabel.h"
#include "game/crowd/EnemyManager.h"
#include "game/crowd/PlayerManager.h"
#include "game/flow/LevelProgressManager.h"
#include "game/level/ProceduralLevelGenerator.h"

namespace tools {

using engine::Input;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::Viewport;
using game::PlayerManager;

const char* botName(BotKind bot) {
    return bot == BotKind::Perfect ? "perfect" : "blind";
}

// Leaves x untouched and returns false when the ray misses the ground. The point is read one unit
// of ray distance beyond the ground hit; steer uses this same measure for the press and for the
// search, so the two stay comparable.
bool pointerGroundX(const engine::Camera& camera, Vec2 screen, float& x) {
    engine::Ray ray = camera.rayThroughScreenPoint(screen);
    engine::Plane ground(Vec3::up(), Vec3::zero());
    float distance = 0;
    if (!ground.intersect(ray, distance)) return false;
    x = ray.pointAt(distance + 1.0f).x;
    return true;
}

namespace {

enum class Kind { Gate, Roller, Spikes, Enemy };

// These letters make up LevelPlay::layout, and summarise searches that text for E, so a changed
// letter must be changed there too.
char letter(Kind k) {
    switch (k) {
        case Kind::Gate:
            return 'G';
        case Kind::Roller:
            return 'R';
        case Kind::Spikes:
            return 'S';
        case Kind::Enemy:
            return 'E';
    }
    return '?';
}

// One element of the road, followed from its first sighting.
struct Tracked {
    Ref<SceneObject> object;
    Kind kind = Kind::Gate;
    // Position at the first sighting, not refreshed later, so layout can still sort elements whose
    // objects are gone.
    float x = 0;
    float z = 0;
    // Gate pairs: the labels once chosen; index into LevelPlay::gates.
    int gateIndex = -1;
    // Hazards: crowd count on reaching it, -1 until then.
    int countBefore = -1;
    // Enemy areas: red stickmen at placement.
    int enemies = 0;
    // Set for a gate pair once its log line is matched, and for a hazard once the whole crowd is
    // past; targetX skips such elements.
    bool done = false;
};

// A missing pair, child or label gives an empty string, which chosen() rejects.
std::string labelOf(SceneObject* pair, int child) {
    SceneObject* gate = pair ? pair->child(child) : nullptr;
    auto* label = gate ? gate->getComponentInChildren<engine::TextLabel>(true) : nullptr;
    return label ? label->text : std::string();
}

// True once a digit follows the sign, as in "+12". The cast is needed because isdigit is undefined
// for negative char values.
bool chosen(const std::string& label) {
    return label.size() > 1 && std::isdigit(static_cast<unsigned char>(label[1]));
}

// The crowd after a gate, as its label promises.
long long outcome(const std::string& label, int count) {
    // With 20 stickmen, "+12" gives 32, "x2" gives 40 and "-5" gives 15; an unchosen label leaves
    // 20. The result may be negative, "-30" giving -10, and callers that need a count must clamp
    // it.
    if (!chosen(label)) return count;
    long long v = 0;
    std::from_chars(label.data() + 1, label.data() + label.size(), v);
    switch (label[0]) {
        case '+':
            return count + v;
        case 'x':
            return count * v;
        default:
            return count - v;
    }
}

// Judged by the collider of the first gate only. A pair without that gate or its box also counts
// as spent, so the bot does not steer for it.
bool pairSpent(SceneObject* pair) {
    SceneObject* gate = pair ? pair->child(0) : nullptr;
    auto* box = gate ? gate->getComponent<engine::BoxCollider>() : nullptr;
    return !box || !box->enabled();
}

// Reads the digits directly after the key and stops at the first other character. A missing key or
// a key without a number gives 0, so callers cannot tell either from a logged 0.
int intAfter(std::string_view text, std::string_view key) {
    auto at = text.find(key);
    if (at == std::string_view::npos) return 0;
    int v = 0;
    const char* begin = text.data() + at + key.size();
    std::from_chars(begin, text.data() + text.size(), v);
    return v;
}

// A clean save and data directory per run, so every run starts from the same progress.
class RunDirectory {
  public:
    // Clears what an earlier run with the same process id may have left, since old saves would
    // change the starting level.
    RunDirectory() {
        path_ = std::filesystem::temp_directory_path() /
                ("crowdrun-level-bot-" + std::to_string(static_cast<long long>(::getpid())));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "save");
        std::filesystem::create_directories(path_ / "data");
    }
    // The error_code form keeps a failed removal from throwing out of the destructor.
    ~RunDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string save() const { return (path_ / "save").string(); }
    std::string data() const { return (path_ / "data").string(); }

  private:
    std::filesystem::path path_;
};

// Holds references to the options and the play, so both must outlive it. The frame number passed
// to beforeStep must count up from 0, because pressing and tracking are timed by it.
class Bot {
  public:
    Bot(BotKind kind, const PlayOptions& options, LevelPlay& play)
        : kind_(kind), options_(options), play_(play) {}

    // One frame: read the scene and the log, then feed the pointer for the coming step.
    // False once the level has ended.
    bool beforeStep(engine::World& world, engine::LogCapture& log, int frame);
    // The elements seen, in road order: "G R E23 S".
    std::string layout() const;

  private:
    void track(engine::World& world);
    bool readLog(engine::LogCapture& log);
    float targetX(PlayerManager& crowd);
    void steer(PlayerManager& crowd, int frame);
    void recordHazards(PlayerManager& crowd);
    void finish(const std::string& end);

    BotKind kind_;
    const PlayOptions& options_;
    LevelPlay& play_;
    std::vector<Tracked> tracked_;
    // The drag: ground x under the press minus the root's x then.
    bool pressed_ = false;
    float offset_ = 0;
    Vec2 press_{};
    // Index into play_.fights of the fight in progress, -1 when none.
    int fight_ = -1;
    // What came last on the road, for the loss's place.
    std::string lastEvent_ = "lost to a hazard";
    bool ended_ = false;
    // Looked up on the first steering frame and again whenever the reference is empty.
    Ref<engine::Camera> camera_;
};

// The first end reported stands; later ones are ignored, so a loss logged after a win changes
// nothing.
void Bot::finish(const std::string& end) {
    if (ended_) return;
    ended_ = true;
    play_.end = end;
    play_.won = end == "won";
}

void Bot::track(engine::World& world) {
    auto seen = [&](SceneObject* o) {
        return std::any_of(tracked_.begin(), tracked_.end(),
                           [o](const Tracked& t) { return t.object.get() == o; });
    };
    auto add = [&](const char* tag, Kind kind, bool (*accept)(SceneObject&)) {
        for (SceneObject* o : world.findAllWithTag(tag)) {
            // Takes root objects only, and each one once, so repeated scans add just what has
            // newly appeared.
            if (o->parent() || o->destroyPending() || seen(o) || !accept(*o)) continue;
            Tracked t;
            t.object = Ref<SceneObject>(*o);
            t.kind = kind;
            t.x = o->position().x;
            t.z = o->position().z;
            if (kind == Kind::Enemy)
                if (SceneObject* group = o->child(2))
                    if (auto* enemies = group->getComponent<game::EnemyManager>())
                        t.enemies = enemies->numEnemyStickman();
            tracked_.push_back(t);
        }
    };
    add("gate", Kind::Gate, [](SceneObject&) { return true; });
    add("obstacle", Kind::Roller, [](SceneObject&) { return true; });
    add("spikes", Kind::Spikes, [](SceneObject&) { return true; });
    add("enemy", Kind::Enemy, [](SceneObject&) { return true; });

    // A pair enters play_.gates only when both labels carry numbers, so it may be sighted in one
    // scan and recorded in a later one.
    for (Tracked& t : tracked_) {
        if (t.kind != Kind::Gate || t.gateIndex >= 0 || !t.object) continue;
        // Child 1 is the left gate and child 0 the right one; targetX relies on the same order.
        std::string left = labelOf(t.object.get(), 1), right = labelOf(t.object.get(), 0);
        if (!chosen(left) || !chosen(right)) continue;
        t.gateIndex = static_cast<int>(play_.gates.size());
        play_.gates.push_back(GatePair{left, right});
    }
}

// The comparisons depend on the exact wording of the game's log messages, so a reworded message
// must be changed here as well. Returns false once the level has ended, on later calls too.
bool Bot::readLog(engine::LogCapture& log) {
    PlayerManager* crowd = PlayerManager::instance.get();
    for (const engine::LogLine& line : log.lines()) {
        std::string_view text = line.text;
        if (text == "Won") {
            finish("won");
        } else if (text.starts_with("PlayerManager: checkForLoose - Stickman sayısı:")) {
            finish(lastEvent_);
        } else if (text.ends_with("başarısız! Tekrar deneniyor.")) {
            finish("loss limit");
        } else if (text.starts_with("GateManager: Player gate'e girdi! Method: ")) {
            int method = intAfter(text, "Method: ");
            int increase = intAfter(text, "Increase: ");
            // Rebuilds the label text so it can be compared with the recorded pair: method 1 with
            // increase 10 gives "+10", method 2 with 3 gives "x3".
            std::string label = std::string(method == 1   ? "+"
                                            : method == 2 ? "x"
                                                          : "-") +
                                std::to_string(increase);
            // The nearest unspent-before pair behind the crowd's front is the one touched.
            Tracked* best = nullptr;
            // Distance is measured along z in both directions. Without a crowd no pair matches and
            // the line changes nothing.
            for (Tracked& t : tracked_)
                if (t.kind == Kind::Gate && t.gateIndex >= 0 && !t.done && crowd &&
                    (!best || std::fabs(t.z - crowd->object().position().z) <
                                  std::fabs(best->z - crowd->object().position().z)))
                    best = &t;
            if (best) {
                GatePair& g = play_.gates[static_cast<size_t>(best->gateIndex)];
                g.taken = g.left == label ? 'L' : 'R';
                g.before = crowd ? crowd->num_player_stickman : 0;
                // Computed from the label, not measured, and held at 0: "-30" taken by 20 stickmen
                // gives 0, not -10.
                g.after = static_cast<int>(std::max<long long>(0, outcome(label, g.before)));
                best->done = true;
                // The pair just marked is included, so the third pair taken gives "lost at gate
                // 3".
                int pairNumber = 0;
                for (const GatePair& p : play_.gates) pairNumber += p.taken != '-' ? 1 : 0;
                lastEvent_ = "lost at gate " + std::to_string(pairNumber);
            }
        } else if (text.starts_with("EnemyManager: VS savaşı başladı! ")) {
            Fight f;
            f.enemy = intAfter(text, "başladı! ");
            f.crowd = intAfter(text, "enemy vs ");
            // The index is taken before the push and counts from 0; the text below uses the size
            // after it and counts from 1.
            fight_ = static_cast<int>(play_.fights.size());
            play_.fights.push_back(f);
            lastEvent_ = "lost in fight " + std::to_string(play_.fights.size());
        }
        if (ended_) break;
    }
    // Each line must be handled once: without this, the next frame would record the same fights
    // and gates again.
    log.clear();
    return !ended_;
}

// Returns the x the crowd's root should move to. The blind bot always asks for the middle. The
// perfect one looks only at the nearest element ahead, and also falls back to the middle when
// there is none.
float Bot::targetX(PlayerManager& crowd) {
    if (kind_ == BotKind::Blind) return 0;
    const int n = crowd.num_player_stickman;
    const float bound = PlayerManager::steeringBound(n);
    // The crowd's radius grows with the square root of its size: 26 stickmen reach 5 spacings from
    // the centre. The max keeps an empty crowd from taking the root of -1.
    const float radius = PlayerManager::spacingFor(n) * std::sqrt(static_cast<float>(std::max(n - 1, 0)));
    const float z = crowd.object().position().z;
    // The nearest element that the crowd has not yet wholly passed; fights steer themselves.
    const Tracked* next = nullptr;
    for (const Tracked& t : tracked_) {
        if (!t.object || t.kind == Kind::Enemy || t.done) continue;
        if (t.kind == Kind::Gate && (t.done || pairSpent(t.object.get()))) continue;
        // An element counts until the crowd's back edge has cleared it by 0.7: with radius 2 and
        // an element at z 10, until the root passes 12.7.
        if (t.z + radius + 0.7f < z) continue;
        if (!next || t.z < next->z) next = &t;
    }
    if (!next) return 0;
    if (next->kind == Kind::Gate) {
        SceneObject* pair = next->object.get();
        // With 10 stickmen, "+12" promises 22 and "x2" 20, so the left gate is chosen. A tie goes
        // to the right, as do labels not yet chosen, since both then promise the current count.
        long long left = outcome(labelOf(pair, 1), n), right = outcome(labelOf(pair, 0), n);
        SceneObject* gate = pair->child(left > right ? 1 : 0);
        float x = gate ? gate->position().x : 0;
        return std::clamp(x, -bound, bound);
    }
    // Goes to the far edge on the side away from the hazard; one exactly in the middle sends the
    // crowd to the positive side.
    return next->x > 0 ? -bound : bound;
}

void Bot::steer(PlayerManager& crowd, int frame) {
    if (!camera_) camera_ = engine::Camera::findMain();
    if (!camera_) return;
    const engine::Camera& camera = *camera_;
    const float w = static_cast<float>(options_.screenWidth), h = static_cast<float>(options_.screenHeight);
    if (!pressed_) {
        // Press once the level has settled, low on the screen where the road is, and hold.
        if (frame < 5) return;
        press_ = {w / 2, h * 0.3f};
        float ground = 0;
        if (!pointerGroundX(camera, press_, ground)) return;
        // The drag is relative: with the crowd at 0 and the ground under the press at 0.5, the
        // offset is -0.5, so a target of 2 needs the pointer over ground x 2.5.
        offset_ = crowd.object().position().x - ground;
        pressed_ = true;
        Input::setMousePosition(press_);
        Input::setMouseButton(true);
        // This frame only presses; movement starts with the next call. The button then stays down
        // until playLevel releases it.
        return;
    }
    // The screen x whose ground point puts the drag's target where the bot wants it.
    const float want = targetX(crowd) - offset_;
    float lo = 0, hi = w, x = 0;
    // When even the left edge lies at or beyond the wanted x, or its ray misses the ground, the
    // pointer rests on that edge. The right edge is treated alike below.
    if (!pointerGroundX(camera, {lo, press_.y}, x) || x >= want) {
        Input::setMousePosition({lo, press_.y});
        return;
    }
    if (!pointerGroundX(camera, {hi, press_.y}, x) || x <= want) {
        Input::setMousePosition({hi, press_.y});
        return;
    }
    // Bisection, which needs ground x to grow with screen x. Ten halvings bring 1024 pixels down
    // to one, and the rest go below a pixel. A ray that misses the ground counts as too far right.
    for (int i = 0; i < 30; ++i) {
        float mid = (lo + hi) / 2;
        if (pointerGroundX(camera, {mid, press_.y}, x) && x < want)
            lo = mid;
        else
            hi = mid;
    }
    Input::setMousePosition({(lo + hi) / 2, press_.y});
}

void Bot::recordHazards(PlayerManager& crowd) {
    const int n = crowd.parent_stickmans ? crowd.parent_stickmans->childCount() : 0;
    const float radius = PlayerManager::spacingFor(n) * std::sqrt(static_cast<float>(std::max(n - 1, 0)));
    const float z = crowd.object().position().z;
    for (Tracked& t : tracked_) {
        if (t.kind != Kind::Roller && t.kind != Kind::Spikes) continue;
        // Taken once, when the crowd's front edge comes within one unit of the hazard.
        if (t.countBefore < 0 && z + radius + 1.0f > t.z) t.countBefore = n;
        if (t.countBefore >= 0 && !t.done && z - radius - 1.0f > t.z) {
            t.done = true;
            // Booked when the back edge is more than one unit past: 30 before and 24 now add 6. A
            // crowd that has grown meanwhile adds 0 instead of a negative loss.
            play_.hazardLosses += std::max(0, t.countBefore - n);
        }
    }
    // A fight is over when the crowd stops attacking; the count at that moment is what it left.
    if (fight_ >= 0 && !crowd.attack) {
        play_.fights[static_cast<size_t>(fight_)].left = n;
        fight_ = -1;
    }
}

std::string Bot::layout() const {
    std::vector<const Tracked*> order;
    for (const Tracked& t : tracked_) order.push_back(&t);
    // Elements at equal z keep the order in which they were tracked.
    std::stable_sort(order.begin(), order.end(),
                     [](const Tracked* a, const Tracked* b) { return a->z < b->z; });
    std::string out;
    for (const Tracked* t : order) {
        if (!out.empty()) out += ' ';
        out += letter(t->kind);
        if (t->kind == Kind::Enemy) out += std::to_string(t->enemies);
    }
    return out;
}

bool Bot::beforeStep(engine::World& world, engine::LogCapture& log, int frame) {
    // The log of the previous step comes first, so gates already taken are marked before targetX
    // chooses. Scans then run on frames 3, 9, 15 and so on.
    if (!readLog(log)) return false;
    // The start-up's first build is replaced by the progress keeper's at once: follow the
    // second one only.
    if (frame >= 3 && frame % 6 == 3) track(world);
    PlayerManager* crowd = PlayerManager::instance.get();
    if (!crowd) return true;
    if (frame == 3)
        if (auto* builder = game::ProceduralLevelGenerator::instance.get()) {
            play_.roadScale = builder->road_scale;
            play_.numObstacles = builder->num_obstacles;
        }
    // Refreshed on each frame until the end is read from the log, so it keeps the count of the
    // last frame before that.
    play_.finalCount = crowd->num_player_stickman;
    recordHazards(*crowd);
    steer(*crowd, frame);
    return true;
}

// Must run before the scene loads. If the progress cannot be serialised, no file is written.
void writeStartingLevel(const std::string& saveDirectory, int level) {
    game::LevelProgress progress;
    progress.currentLevel = level;
    progress.highestLevelReached = level;
    engine::Result<std::string> text = engine::Json::write(progress, engine::JsonStyle::Pretty);
    if (text.ok())
        engine::Files::writeText(engine::Paths::combine(saveDirectory, game::LevelProgressManager::kFileName),
                                 text.value);
}

}  // namespace

LevelPlay playLevel(unsigned seed, BotKind bot, const PlayOptions& options) {
    LevelPlay play;
    play.seed = seed;
    play.bot = bot;

    // Declared outside the block below, so the directory is removed only after the world and the
    // log are gone.
    RunDirectory dirs;
    engine::Log::setConsoleEnabled(false);
    engine::Paths::setDataDirectory(options.dataDirectory.empty() ? dirs.data() : options.dataDirectory);
    engine::Paths::setPersistentDirectory(dirs.save());
    engine::Preferences::open(dirs.save());
    if (options.level > 1) writeStartingLevel(dirs.save(), options.level);
    // Seeded before the world exists, so that both bots meet the same build for one seed.
    engine::Random::seed(seed);
    {
        engine::LogCapture log;
        engine::World world;
        Viewport::setSize(options.screenWidth, options.screenHeight);
        content::registerContent(world);
        // The two hooks differ in timing: this one runs before the scene is built from the
        // content, adjustScene after it.
        if (options.adjustContent) options.adjustContent();
        world.loadSceneNow("Level");
        if (options.adjustScene) options.adjustScene(world);
        Bot player(bot, options, play);
        // The fraction is cut off: 60 seconds at 0.02 give 3000 frames.
        const int frames = static_cast<int>(options.timeoutSeconds / options.frameSeconds);
        int frame = 0;
        // With stopAtEnd off, the world keeps stepping after the end until the frames run out,
        // while the bot no longer steers.
        for (; frame < frames; ++frame) {
            if (!player.beforeStep(world, log, frame) && options.stopAtEnd) break;
            world.step(options.frameSeconds);
            if (options.afterStep) options.afterStep(world);
        }
        // The end text is checked too, because a level that ended with stopAtEnd off also reaches
        // the last frame.
        if (frame == frames && play.end.empty()) play.end = "stuck";
        play.seconds = frame * options.frameSeconds;
        play.layout = player.layout();
        // Input state is shared by all plays, and a button left down would carry over into the
        // next one.
        Input::setMouseButton(false);
        // The level's saves go to the writer thread; they must land before the run's directory
        // is removed, or the writer fills it again while the next play clears it.
        engine::Files::finishWrites();
    }
    engine::Paths::setDataDirectory("");
    engine::Paths::setPersistentDirectory("");
    engine::Log::setConsoleEnabled(true);
    return play;
}

}  // namespace tools
