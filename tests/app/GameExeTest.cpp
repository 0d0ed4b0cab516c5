// Runs the game executable as a person or CI would.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/IsolatedTest.h"
#include "support/LevelSceneFixture.h"
#include "support/Pixels.h"

#ifdef CROWDRUN_GAME_EXE

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

class GameExeTest : public IsolatedTest {
  protected:
    void SetUp() override {
        dir =
            fs::temp_directory_path() /
            ("crowdrun_exe_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exit code of the game with these arguments; its stdout and stderr go to out.txt.
    int run(const std::string& args) {
        std::string cmd = std::string("\"") + CROWDRUN_GAME_EXE + "\" --save-dir \"" +
                          (dir / "save").string() + "\" " + args + " >\"" + (dir / "out.txt").string() +
                          "\" 2>&1";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
};

TEST_F(GameExeTest, HeadlessRunWritesScreenshot) {
    // The game's first scene runs and gives a frame of the asked size.
    fs::path first = dir / "first.png";
    ASSERT_EQ(run("--headless --frames 5 --size 240x400 --seed 7 --screenshot \"" + first.string() + "\""), 0)
        << output();
    SDL_Surface* firstImage = IMG_Load(first.string().c_str());
    ASSERT_NE(firstImage, nullptr) << IMG_GetError();
    EXPECT_EQ(firstImage->w, 240);
    EXPECT_EQ(firstImage->h, 400);
    SDL_FreeSurface(firstImage);

    fs::path png = dir / "shot.png";
    ASSERT_EQ(run("--scene Test --headless --frames 5 --size 240x400 --screenshot \"" + png.string() + "\""),
              0)
        << output();
    SDL_Surface* image = IMG_Load(png.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 240);
    EXPECT_EQ(image->h, 400);
    EXPECT_TRUE(isSky(pixelAt(image, 120, 3)));
    EXPECT_TRUE(isGrey(pixelAt(image, 120, 396)));
    SDL_FreeSurface(image);
}

TEST_F(GameExeTest, ScriptedClickAndDeveloperCommandReachTheScene) {
    fs::path log = dir / "log.txt";
    // The test scene's button sits at 15% of the height, centred: (120, 340) of 240 x 400.
    ASSERT_EQ(run("--scene Test --headless --frames 4 --size 240x400 --drag 120,340@2 --command "
                  "\"TestButtonCounter/Click\" --log-file \"" +
                  log.string() + "\""),
              0)
        << output();
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("TestScene: button clicked 1"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("TestScene: button clicked 2"), std::string::npos) << text.str();

    // A command that names nothing is a bad command line: the run stops after the first frame,
    // with its quit event, and says so.
    for (const char* command : {"TestButtonCounter/Nothing", "NoSuchComponent/Click"}) {
        ASSERT_EQ(run(std::string("--scene Test --headless --frames 400 --command \"") + command +
                      "\" --log-file \"" + log.string() + "\""),
                  2)
            << output();
        EXPECT_NE(output().find(std::string("crowdrun: no developer command \"") + command + "\""),
                  std::string::npos)
            << output();
        std::ifstream again(log);
        std::stringstream lines;
        lines << again.rdbuf();
        EXPECT_NE(lines.str().find(std::string("Frontend: no developer command \"") + command + "\""),
                  std::string::npos)
            << lines.str();
    }
}

// The windowed loop, on SDL's dummy display: same frames, same input, same log.
TEST_F(GameExeTest, WindowedRunLogsWhatAHeadlessRunLogs) {
    auto logOf = [&](const std::string& mode, const std::string& name) {
        fs::path log = dir / name;
        std::string args =
            mode +
            " --scene Test --frames 8 --size 240x400 --seed 3 --drag 120,340@2 --drag 100,100:20,30@3+4 "
            "--log-file \"" +
            log.string() + "\"";
        EXPECT_EQ(run(args), 0) << output();
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string headless = logOf("--headless", "headless.txt");
    EXPECT_NE(headless.find("TestScene: button clicked 1"), std::string::npos);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string windowed = logOf("", "windowed.txt");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(windowed, headless);
}

// Without a display neither the game nor scripts/play.sh runs unseen: both say so and fail.
// (The script stops before it sets up or builds anything.)
TEST_F(GameExeTest, WithoutADisplayTheGameSaysSoAndFails) {
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    const std::string exe = std::string("\"") + CROWDRUN_GAME_EXE + "\" --frames 5";
    const std::string script = std::string("bash \"") + CROWDRUN_SOURCE_DIR + "/scripts/play.sh\"";
    for (const std::string& command : {exe, script}) {
        std::string out = (dir / "out.txt").string();
        int rc = std::system((noDisplay + command + " >\"" + out + "\" 2>&1").c_str());
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) != 0) << command;
        EXPECT_NE(output().find("no display was found"), std::string::npos) << command << "\n" << output();
    }
}

// An interstitial opened and never closed: after it opens the log holds only the progress
// saves of the pause, the focus loss and the quit, where the level would have gone on.
TEST_F(GameExeTest, AnAdvertLeftOpenStopsThePlayBehindIt) {
    fs::path log = dir / "log.txt";
    setenv("CROWDRUN_ADS_GAME_ID", "1234567", 1);
    // The README's command, shorter and smaller: the advert opens near frame 130.
    int rc =
        run("--headless --frames 300 --size 240x400 --seed 1 --command \"StartButtonScript/Test Start Button "
            "Click\" "
            "--command \"AdsManager/Test Interstitial Ad@60\" --log-file \"" +
            log.string() + "\"");
    unsetenv("CROWDRUN_ADS_GAME_ID");
    ASSERT_EQ(rc, 0) << output();
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    auto opened = std::find(lines.begin(), lines.end(), "Info: World: application paused (Advert)");
    ASSERT_NE(opened, lines.end());
    const std::string save = "Info: Level progress kaydedildi: Level 1";
    EXPECT_EQ(std::vector<std::string>(opened + 1, lines.end()),
              (std::vector<std::string>{save, save, save}));
    // The level was being built and played up to then.
    EXPECT_GT(std::count_if(lines.begin(), opened,
                            [](const std::string& l) {
                                return l.find("ProceduralLevelGenerator") != std::string::npos;
                            }),
              10);
}

// The README's run of its two-record level file: level 1 is won, Next Level is clicked by a
// scripted drag of zero frames, and the reloaded level scene builds record 2.
TEST_F(GameExeTest, HeadlessRunOfALevelFileBuildsRecordTwoAfterNextLevel) {
    const fs::path levels = fs::path(CROWDRUN_SOURCE_DIR) / "docs" / "examples" / "two-levels";
    const fs::path log = dir / "two-levels.log";
    ASSERT_EQ(run("--headless --scene Level --data-dir \"" + levels.string() +
                  "\" --seed 1 --frames 830 --drag 225,504@800 --log-file \"" + log.string() + "\""),
              0)
        << output();
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::vector<std::string> expected = {
        "Info: 2 JSON level yüklendi!",
        "Info: ProceduralLevelGenerator: LoadLevelFromData - max_stickman_possible: 100, "
        "min_stickman_possible: 50",
        "Info: Kullanıcı level 1'den devam ediyor",
        "Info: Won",
        "Info: Level 1 tamamlandı! Şimdi level 2'deyiz.",
        "Info: GamePanelController: Next Level button'a tıklandı!",
        "Info: 2 JSON level yüklendi!",
        "Info: ProceduralLevelGenerator: LoadLevelFromData - max_stickman_possible: 120, "
        "min_stickman_possible: 60",
        "Info: Kullanıcı level 2'den devam ediyor",
    };
    EXPECT_TRUE(inOrder(lines, expected));
}

TEST_F(GameExeTest, CommandLineErrorsAndHelp) {
    struct Case {
        const char* args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"--help", 0, "--screenshot FILE.png"},
        {"--frames", 2, "--frames needs a value"},
        {"--headless", 2, "--headless needs --frames N"},
        {"--bogus", 2, "unknown option \"--bogus\""},
        // Empty, it would have meant the real default directory.
        {"--headless --frames 1 --save-dir \"\"", 2, "--save-dir needs a directory, not an empty text"},
        {"--headless --frames 1 --data-dir \"\"", 2, "--data-dir needs a directory, not an empty text"},
        {"--headless --frames 1 --command \"/Click\"", 2, "--command needs \"Component/Label\""},
        {"--headless --frames 1 --scene Nowhere", 1, "Nowhere"},
        {"--headless --frames 1 --screenshot /nonexistent-dir/x.png", 1, "cannot write"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), c.code) << c.args << "\n" << output();
        EXPECT_NE(output().find(c.says), std::string::npos) << c.args << "\n" << output();
    }
}

// Hang-up, interrupt and terminate each end the run as closing the window does: the quit
// event runs and the progress keeper saves.
TEST_F(GameExeTest, QuitSignalsEndTheRunWithTheQuitSave) {
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        fs::path save = dir / ("save-" + std::to_string(signal));
        fs::path log = dir / ("log-" + std::to_string(signal) + ".txt");
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::freopen((dir / "out.txt").c_str(), "w", stdout);
            std::freopen((dir / "out.txt").c_str(), "w", stderr);
            ::execl(CROWDRUN_GAME_EXE, "crowdrun", "--save-dir", save.c_str(), "--scene", "Level",
                    "--headless", "--frames", "1000000", "--log-file", log.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The progress file is written when the level scene's keeper is created.
        for (int i = 0; i < 600 && !fs::exists(save / "levelProgress.json"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(fs::exists(save / "levelProgress.json"));
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0) << output();
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        std::string lines = text.str();
        std::size_t first = lines.find("Level progress kaydedildi: Level 1");
        ASSERT_NE(first, std::string::npos) << lines;
        EXPECT_NE(lines.find("Level progress kaydedildi: Level 1", first + 1), std::string::npos)
            << "no quit save:\n"
            << lines;
    }
}

}  // namespace

#endif
