// SDL events through the front end into the engine's input, the widgets, the overlays and the
// application events.
#include <gtest/gtest.h>

#include "app/AdsOverlay.h"
#include "app/Frontend.h"
#include "app/ScriptedInput.h"
#include "content/scenes/TestScene.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/SimulatedAdsProvider.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/present/Viewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/UiRect.h"
#include "support/WorldFixture.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;
using engine::Viewport;
using frontend::mouseButtonEvent;
using frontend::mouseMotionEvent;
using namespace testing_support;

constexpr int kW = 300, kH = 500;

// Records what the game sees of the pointer each frame, and the application events.
class PointerProbe : public engine::Component {
  public:
    // Totals over the whole test, not per frame, so expected values add up: a click expected to
    // stay hidden from the game shows as a count that has not moved.
    int downs = 0, ups = 0, frames = 0;
    // Gains one entry per frame that has a touch, so its length also tells how many frames saw the
    // finger.
    std::vector<TouchPhase> phases;
    std::vector<Vec2> touchPositions;
    std::vector<std::string> events;
    void onFrame() override {
        // Counted before any input is read, so a frozen count means that the component got no
        // frame at all, as under a pause.
        ++frames;
        if (Input::mouseButtonDown(0)) ++downs;
        if (Input::mouseButtonUp(0)) ++ups;
        if (Input::touchCount() > 0) {
            phases.push_back(Input::touch(0).phase);
            touchPositions.push_back(Input::touch(0).position);
        }
    }
    // The three callbacks share one list because the tests compare the order of pause and focus
    // changes as well as their presence.
    void onPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
    void onFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
    void onQuit() override { events.push_back("quit"); }
    std::vector<engine::DevCommand> devCommands() override {
        // The lambda captures this component, so a returned command must not outlive it.
        return {{"Reset Counts", [this] {
                     downs = ups = 0;
                     ++resets;
                 }}};
    }
    // Grows with each run and is never cleared, so a run shows even when the counts were already
    // zero.
    int resets = 0;
};

class InputMappingTest : public WorldFixture {
  protected:
    // The base class is built first, so the world already exists when the probe is added to it.
    InputMappingTest() : fe(frontend::FrontendSettings{.headless = true, .width = kW, .height = kH}) {
        // Pausing flushes the preferences: the base keeps them in the test's scratch directory.
        probe = &world.createObject("Probe").addComponent<PointerProbe>();
    }
    // Hands the event over directly, without SDL's queue. Whatever the handler does at once can be
    // checked without a step; what the probe reads in onFrame needs one.
    void send(const SDL_Event& e) { fe.handleEvent(e, world); }
    // Moves first, so that the pointer is already at the spot when the press comes. Press and
    // release fall between two steps, and the next frame then reports both a down and an up.
    void click(float x, float y) {
        send(mouseMotionEvent(x, y));
        send(mouseButtonEvent(x, y, true));
        send(mouseButtonEvent(x, y, false));
    }
    // SDL gives finger positions as fractions of the window, while the tests think in pixels with
    // y down. Pixel (120, 380) becomes 120 / 300 = 0.4 and 380 / 500 = 0.76.
    SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // Must differ from SDL_MOUSE_TOUCHID, or the front end would ignore the finger.
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / kW;
        e.tfinger.y = y / kH;
        return e;
    }
    engine::Button& addButton(Vec2 anchor, bool interactable = true) {
        if (!canvas) canvas = &world.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto& o = world.createObject("Button", canvas);
        // The anchor is a fraction of the screen with y going up, and the size is in canvas units
        // before scaling.
        o.addComponent<engine::UiRect>().place(anchor, {400, 200});
        auto& b = o.addComponent<engine::Button>();
        b.interactable = interactable;
        return b;
    }

    frontend::Frontend fe;
    PointerProbe* probe = nullptr;
    // Stays null until a test needs widgets; the typing test fills it itself.
    engine::SceneObject* canvas = nullptr;
};

TEST_F(InputMappingTest, MouseFeedsButtonZeroAndFlipsToBottomLeftOrigin) {
    ASSERT_TRUE(fe.ok());
    send(mouseMotionEvent(30, 100));
    // The press is given in SDL's coordinates, where y runs down from the top: 100 there is 500 -
    // 100 = 400 for the engine.
    send(mouseButtonEvent(30, 100, true));
    step();
    EXPECT_EQ(probe->downs, 1);
    EXPECT_TRUE(Input::mouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{30, kH - 100}));
    EXPECT_EQ(Viewport::width(), kW);
    EXPECT_EQ(Viewport::height(), kH);
    send(mouseMotionEvent(60, 120));
    step();
    EXPECT_EQ(Input::mousePosition(), (Vec2{60, kH - 120}));
    // Other buttons are not button 0.
    SDL_Event right = mouseButtonEvent(60, 120, false);
    // Built as a left release and then changed, so the button number is the sole reason why no up
    // is counted.
    right.button.button = SDL_BUTTON_RIGHT;
    send(right);
    step();
    EXPECT_EQ(probe->ups, 0);
    send(mouseButtonEvent(60, 120, false));
    step();
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(InputMappingTest, ClickOnButtonRunsListenersAndStartsNoDrag) {
    ASSERT_TRUE(fe.ok());
    // Canvas scale for 300 x 500 from 1080 x 1920: 0.2604; the button is 104 x 52 pixels.
    auto& live = addButton({0.5f, 0.5f});
    // Anchor y 0.1 puts the centre 50 pixels above the bottom edge, which is y = 450 in SDL's
    // coordinates. With a height of 52 the button covers about 424 to 476.
    auto& greyed = addButton({0.5f, 0.1f}, false);
    int liveClicks = 0, greyedClicks = 0;
    live.onClick.add([&] { ++liveClicks; });
    greyed.onClick.add([&] { ++greyedClicks; });
    step();

    click(150, 250);
    step();
    EXPECT_EQ(liveClicks, 1);
    // A greyed button still catches the press: no click, and no drag either.
    click(150, kH - 50);
    step();
    EXPECT_EQ(greyedClicks, 0);
    EXPECT_EQ(probe->downs, 0);
    EXPECT_EQ(probe->ups, 0);

    // Pressed on the button, released elsewhere: no click.
    send(mouseButtonEvent(150, 250, true));
    // The release is outside the button, yet it must not reach the game either, since the button
    // took the press. The totals of one down and one up at the end of the test prove it.
    send(mouseButtonEvent(20, 20, false));
    step();
    EXPECT_EQ(liveClicks, 1);
    // Beside the buttons the press is the game's.
    click(20, 20);
    step();
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
}

// Five frames run but four phases are recorded: the frame after the release has no touch left.
TEST_F(InputMappingTest, FingersBecomeTouchesWithTheirPhases) {
    ASSERT_TRUE(fe.ok());
    send(fingerEvent(SDL_FINGERDOWN, 77, 100, 400));
    step();
    send(fingerEvent(SDL_FINGERMOTION, 77, 120, 380));
    step();
    // No event comes between this step and the last, which is what turns Moved into Stationary.
    step();
    send(fingerEvent(SDL_FINGERUP, 77, 120, 380));
    step();
    step();
    ASSERT_EQ(probe->phases.size(), 4u);
    EXPECT_EQ(probe->phases[0], TouchPhase::Began);
    EXPECT_EQ(probe->phases[1], TouchPhase::Moved);
    EXPECT_EQ(probe->phases[2], TouchPhase::Stationary);
    EXPECT_EQ(probe->phases[3], TouchPhase::Ended);
    EXPECT_EQ(probe->touchPositions[0].x, 100);
    // The y value has been divided by the height, scaled back and flipped, so it is compared with
    // a tolerance.
    EXPECT_NEAR(probe->touchPositions[0].y, kH - 400, 1e-3);
    EXPECT_EQ(Input::touchCount(), 0);
    // Touches SDL makes from the mouse, and fingers it never saw go down, are ignored.
    SDL_Event fromMouse = fingerEvent(SDL_FINGERDOWN, 5, 10, 10);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    send(fromMouse);
    // Finger 99 has no earlier press, so its release must not create a touch that begins by
    // ending.
    send(fingerEvent(SDL_FINGERUP, 99, 10, 10));
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputMappingTest, TypingGoesToTheFocusedField) {
    ASSERT_TRUE(fe.ok());
    canvas = &world.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    auto& o = world.createObject("Field", canvas);
    // At the canvas scale of 0.2604 the field is about 156 x 31 pixels round the window's centre,
    // so the click at (150, 250) lands in it.
    o.addComponent<engine::UiRect>().place({0.5f, 0.5f}, {600, 120});
    auto& field = o.addComponent<engine::TextInputField>();
    std::string ended;
    field.onEndEdit.add([&](const std::string& t) { ended = t; });
    step();
    auto text = [](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // SDL's text array has a fixed size; snprintf cuts longer text to fit and keeps the
        // terminating zero.
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        return e;
    };
    auto key = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return e;
    };
    send(text("x"));  // not focused yet
    click(150, 250);
    ASSERT_TRUE(field.focused());
    send(text("Seviye 1"));
    send(text("2ş"));
    // Removes the whole "ş", which is two bytes in UTF-8, leaving "Seviye 12". Left then puts the
    // caret before the 2, and the "0" goes in there: "Seviye 102". Deleting by bytes would leave a
    // broken character.
    send(key(SDLK_BACKSPACE));
    send(key(SDLK_LEFT));
    send(text("0"));
    EXPECT_EQ(field.text(), "Seviye 102");
    // Return ends the edit while the event is handled, so the listener has its text without a
    // step.
    send(key(SDLK_RETURN));
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(ended, "Seviye 102");
    send(text("y"));
    EXPECT_EQ(field.text(), "Seviye 102");
    fe.render(world);  // the caret and the text draw without trouble
}

TEST_F(InputMappingTest, WindowEventsRaiseApplicationEvents) {
    ASSERT_TRUE(fe.ok());
    auto window = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    };
    // The window starts focused: a first "gained" changes nothing.
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(fe.minimised());
    // Repeats the state the window is already in, so no second "pause" may appear in the list
    // below.
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    send(window(SDL_WINDOWEVENT_RESTORED));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(fe.closeRequested());
    // Closing just raises the flag here: no "quit" reaches the probe.
    send(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(fe.closeRequested());
    EXPECT_EQ(probe->events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// The other tests call the handler directly; this one covers the way through SDL's own queue.
TEST_F(InputMappingTest, EventsPushedIntoSdlArriveThroughPolling) {
    ASSERT_TRUE(fe.ok());
    SDL_Event down = mouseButtonEvent(10, 10, true);
    // SDL copies the event into its queue, so a local variable is enough. The polling must come
    // before the step for the frame to see the press.
    SDL_PushEvent(&down);
    fe.pollEvents(world);
    step();
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(InputMappingTest, DeveloperMenuTakesThePointerAndRunsCommands) {
    ASSERT_TRUE(fe.ok());
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    send(f1);
    ASSERT_TRUE(fe.devMenu().isOpen());
    fe.render(world);
    // The first command row sits below the title and the group header.
    bool ran = false;
    // Tries the middle of the window every 4 pixels downwards, at most 125 clicks, so the test
    // does not depend on the exact row height. It stops at the first hit, which keeps the number
    // of resets at one.
    for (float y = 0; y < kH && !ran; y += 4) {
        click(150, y);
        ran = probe->resets > 0;
    }
    EXPECT_TRUE(ran);
    step();
    EXPECT_EQ(probe->downs, 0);
    send(f1);
    EXPECT_FALSE(fe.devMenu().isOpen());
    // A command's path is the component's name, a slash and the label. The result is false when
    // either part matches nothing, as the next two lines check.
    EXPECT_TRUE(world.runDevCommand("PointerProbe/Reset Counts"));
    EXPECT_FALSE(world.runDevCommand("PointerProbe/Nothing"));
    EXPECT_FALSE(world.runDevCommand("Nobody/Reset Counts"));
    // One run came from the menu and one from the path; the two failed lookups ran nothing.
    EXPECT_EQ(probe->resets, 2);
}

TEST_F(InputMappingTest, DeveloperMenuPausesTheGameAndFreezesItsPointer) {
    ASSERT_TRUE(fe.ok());
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    send(mouseMotionEvent(30, 100));
    step();
    int frames = probe->frames;
    send(f1);
    // Both events come as the key is handled, pause first. A window that loses focus and is then
    // minimised gives them the other way round.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"pause", "blur"}));
    send(mouseMotionEvent(200, 300));
    // Ten steps of the world give the probe no frame, and the movement sent before them stays
    // hidden from the game.
    step(10);
    EXPECT_EQ(probe->frames, frames);
    EXPECT_EQ(Input::mousePosition(), (Vec2{30, kH - 100}));
    SDL_Event escape = f1;
    escape.key.keysym.sym = SDLK_ESCAPE;
    send(escape);
    EXPECT_FALSE(fe.devMenu().isOpen());
    EXPECT_EQ(probe->events, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));
    step();
    // One step gives one frame: the ten paused steps are not made up for afterwards.
    EXPECT_EQ(probe->frames, frames + 1);
    send(mouseMotionEvent(200, 300));
    // With the menu closed a movement reaches the input at once, without a step.
    EXPECT_EQ(Input::mousePosition(), (Vec2{200, kH - 300}));
}

// Listens to every advertising call and writes them down.
class AdWatcher : public engine::Component,
                  public engine::ads::InitializationListener,
                  public engine::ads::LoadListener,
                  public engine::ads::ShowListener {
  public:
    // Kept in order of arrival, so the tests can check both which callbacks came and when.
    std::vector<std::string> calls;
    void OnInitializationComplete() override { calls.push_back("ready"); }
    void OnInitializationFailed(engine::ads::InitializationError, const std::string&) override {
        calls.push_back("init failed");
    }
    void OnAdsAdLoaded(const std::string&) override { calls.push_back("loaded"); }
    void OnAdsFailedToLoad(const std::string&, engine::ads::LoadError, const std::string&) override {
        calls.push_back("load failed");
    }
    void OnAdsShowFailure(const std::string&, engine::ads::ShowError, const std::string&) override {
        calls.push_back("failure");
    }
    void OnAdsShowStart(const std::string&) override { calls.push_back("start"); }
    void OnAdsShowClick(const std::string&) override { calls.push_back("click"); }
    void OnAdsShowComplete(const std::string&, engine::ads::ShowCompletionState s) override {
        // Adds the state's name, giving "complete COMPLETED" or "complete SKIPPED".
        calls.push_back(std::string("complete ") + enumName(s));
    }
};

// Puts a simulated advert of `length` seconds on screen (skippable after `skipAfter`).
class AdvertInputTest : public InputMappingTest {
  protected:
    // Takes the calls in the order they depend on: initialise, load, show. The delays are zero,
    // but steps are still run after each call so that its result can arrive before the next one.
    AdWatcher& showAdvert(double length, double skipAfter) {
        auto& sdk = world.service<engine::ads::AdsSdk>();
        sdk.useProvider<engine::ads::SimulatedAdsProvider>(
            engine::ads::SimulatedAdsProvider::Settings{.initializeDelay = 0,
                                                        .loadDelay = 0,
                                                        .bannerLoadDelay = 0,
                                                        .showStartDelay = 0,
                                                        .advertLength = length,
                                                        .skipAfter = skipAfter});
        auto& watcher = world.createObject("Ads").addComponent<AdWatcher>();
        sdk.initialize("1234567", true, watcher);
        step();
        sdk.load("Rewarded", watcher);
        step();
        sdk.show("Rewarded", watcher);
        step(2);
        return watcher;
    }
};

TEST_F(AdvertInputTest, FullScreenAdvertTakesThePointerUntilClosed) {
    ASSERT_TRUE(fe.ok());
    int buttonClicks = 0;
    addButton({0.5f, 0.5f}).onClick.add([&] { ++buttonClicks; });
    AdWatcher& watcher = showAdvert(1, -1);
    auto& sdk = world.service<engine::ads::AdsSdk>();
    ASSERT_TRUE(frontend::AdsOverlay::active(world));
    // The advert is already on screen, yet "start" is not in the list: the game hears of the
    // showing after the close.
    ASSERT_EQ(watcher.calls, (std::vector<std::string>{"ready", "loaded"}));

    // While the advert shows, neither the button under it nor the game gets the press; a
    // click on the advert is the advert's (and reaches the game after the close).
    click(150, 250);
    step();
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(probe->downs, 0);
    fe.render(world);

    // Played to its end, it waits for the close button.
    stepSeconds(1.1);
    ASSERT_TRUE(sdk.fullscreen().finished);
    // The rectangle is asked from the overlay, so the test follows the layout if the button moves.
    SDL_FRect close = frontend::AdsOverlay::closeButton(kW, kH);
    click(close.x + close.w / 2, close.y + close.h / 2);
    step();
    EXPECT_FALSE(frontend::AdsOverlay::active(world));
    EXPECT_EQ(watcher.calls,
              (std::vector<std::string>{"ready", "loaded", "start", "click", "complete COMPLETED"}));
    click(150, 250);
    EXPECT_EQ(buttonClicks, 1);
}

// The advert opens while the player holds a drag on the game and another press on a button.
TEST_F(AdvertInputTest, AnAdvertOpeningReleasesTheGamesPressAndTheGamesPointerStandsStill) {
    ASSERT_TRUE(fe.ok());
    int buttonClicks = 0;
    addButton({0.5f, 0.5f}).onClick.add([&] { ++buttonClicks; });
    send(mouseMotionEvent(20, 20));
    // The press is beside the button, so it belongs to the game and starts the drag.
    send(mouseButtonEvent(20, 20, true));
    step();
    ASSERT_EQ(probe->downs, 1);
    int frames = probe->frames;

    AdWatcher& watcher = showAdvert(1, -1);
    ASSERT_TRUE(frontend::AdsOverlay::active(world));
    EXPECT_EQ(probe->events, (std::vector<std::string>{"pause", "blur"}));
    // The game played up to the advert, and not beyond.
    int framesAtOpen = probe->frames;
    // Frames still ran while the advert was being initialised and loaded, so the count taken at
    // the opening is the one that must stand still.
    EXPECT_GT(framesAtOpen, frames);
    send(mouseMotionEvent(150, 250));
    // The real release comes while the advert is up and over the game's button; it must neither
    // click that button nor count as a second up later.
    send(mouseButtonEvent(150, 250, false));
    stepSeconds(1.1);
    EXPECT_EQ(probe->frames, framesAtOpen);
    // The pointer stays where the drag left it, at (20, 480), despite the movement to (150, 250).
    EXPECT_EQ(Input::mousePosition(), (Vec2{20, kH - 20}));
    ASSERT_TRUE(world.service<engine::ads::AdsSdk>().fullscreen().finished);
    SDL_FRect close = frontend::AdsOverlay::closeButton(kW, kH);
    click(close.x + close.w / 2, close.y + close.h / 2);
    // The close click resumes the game while it is handled, before any step.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));
    step();
    // The first frame after the advert sees the release of the drag, and the close click is
    // the advert's alone.
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(watcher.calls.back(), "complete COMPLETED");

    // A button press the advert interrupts clicks nothing when released after it.
    send(mouseButtonEvent(150, 250, true));
    // Pausing and resuming with the advert's cause stands in for a whole showing. Press and
    // release are at the same spot on the button, so the pause between them is what cancels the
    // click.
    world.setPaused(engine::PauseCause::Advert, true);
    world.setPaused(engine::PauseCause::Advert, false);
    send(mouseButtonEvent(150, 250, false));
    EXPECT_EQ(buttonClicks, 0);
}

TEST_F(AdvertInputTest, SkipButtonShowsOnceSkippingIsAllowed) {
    ASSERT_TRUE(fe.ok());
    AdWatcher& watcher = showAdvert(5, 0.5);
    SDL_FRect skip = frontend::AdsOverlay::skipButton(kW, kH);
    // Too early: the press lands on the advert itself.
    click(skip.x + skip.w / 2, skip.y + skip.h / 2);
    step();
    EXPECT_TRUE(frontend::AdsOverlay::active(world));
    // Passes the 0.5 seconds needed for skipping but stays far below the length of 5, so the
    // advert can close through the skip button and not by reaching its end.
    stepSeconds(0.6);
    click(skip.x + skip.w / 2, skip.y + skip.h / 2);
    step();
    EXPECT_FALSE(frontend::AdsOverlay::active(world));
    EXPECT_EQ(watcher.calls.back(), "complete SKIPPED");
}

}  // namespace
