/*
 * Runs the path, date and file functions, the latter on real files in a temporary directory, and
 * pins their results, their error texts and the files they leave behind. Failures that a disk
 * seldom gives are brought about by two hooks: the fault hook returns an errno for a chosen write
 * step, and the rename hook returns a message, or blocks, just before the new text replaces the
 * old. The hooks, the persistent directory and the queue of later writes are reached through
 * static functions and not through an object, so what one step of a test sets stays in force for
 * the next until it is replaced.
 */
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "support/IsolatedTest.h"
#include "support/ScopedEnv.h"

using engine::DateTime;
using engine::FileKind;
using engine::Files;
using engine::Paths;
using engine::WriteStep;
using testing_support::TempDir;

namespace fs = std::filesystem;

namespace {

class FilesTest : public testing_support::IsolatedTest {
  protected:
    // This body runs before the members are destroyed, so writes still queued end while dir
    // exists.
    ~FilesTest() override { Files::finishWrites(); }

    // A file with `text`, last changed an hour before this process began: what a run that
    // was killed leaves behind.
    void leaveStray(const std::string& name, const std::string& text = "half a file") {
        std::string path = dir / name;
        // The target of this write is the stray itself, so the once-per-target clean-up of the
        // file it belongs to is not used up. A failed assertion leaves just this helper, and the
        // calling test goes on.
        ASSERT_TRUE(Files::writeText(path, text));
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
    }

    // Several tests compare dir.entries() with a complete list, so a new file made here by a test
    // must be added to its list too.
    TempDir dir;
    engine::LogCapture log;
};

}  // namespace

TEST(PathsTest, CombineDirectoryAndFileName) {
    EXPECT_EQ(Paths::combine("data", "Resources", "GeneratedLevels.json"),
              "data/Resources/GeneratedLevels.json");
    // A slash that is already there is not doubled, and an empty part adds neither text nor slash.
    EXPECT_EQ(Paths::combine("data/", "x"), "data/x");
    EXPECT_EQ(Paths::combine("", "x"), "x");
    EXPECT_EQ(Paths::combine("data", ""), "data");
    // An absolute later part drops what came before it.
    EXPECT_EQ(Paths::combine("data", "/abs"), "/abs");

    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    };
    // Only the last dot starts an extension, so b.tar.gz gives b.tar, and a leading dot starts
    // none, so .hidden stays whole. After a trailing slash the name is empty and all before the
    // slash is the directory.
    for (const Case& c : {Case{"a/b/GeneratedLevels.json", "a/b", "GeneratedLevels"},
                          Case{"Prefabs/Enemy Area", "Prefabs", "Enemy Area"}, Case{"c.json", "", "c"},
                          Case{"/c.json", "/", "c"}, Case{"a/b.tar.gz", "a", "b.tar"},
                          Case{"a/.hidden", "a", ".hidden"}, Case{"a/b/", "a/b", ""}}) {
        EXPECT_EQ(Paths::directoryOf(c.path), c.directory) << c.path;
        EXPECT_EQ(Paths::fileNameWithoutExtension(c.path), c.name) << c.path;
    }
}

TEST_F(FilesTest, WritesAndReadsWholeTextWithoutByteOrderMark) {
    std::string nested = Paths::combine(dir.path(), "Resources/deeper");
    ASSERT_TRUE(Files::createDirectories(nested));
    ASSERT_TRUE(Files::createDirectories(nested)) << "an existing directory is success";
    std::string path = Paths::combine(nested, "GeneratedLevels.json");

    // Line breaks and letters of more than one byte would show any conversion on the way to disk
    // or back.
    std::string text = "{\n    \"name\": \"Türkçe ışık\"\n}";
    ASSERT_TRUE(Files::writeText(path, text));
    EXPECT_TRUE(Files::exists(path));
    engine::Result<std::string> back = Files::readText(path);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.value, text);

    // Replacing is whole, shorter text included; a byte-order mark on disk is dropped on read.
    ASSERT_TRUE(Files::writeText(path, "\xEF\xBB\xBF{}"));
    EXPECT_EQ(Files::readText(path).value, "{}");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"Resources"});
}

TEST_F(FilesTest, FailuresCarryTheirMessage) {
    std::string missing = dir / "nothing.json";
    engine::Result<std::string> read = Files::readText(missing);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.error, "cannot open " + missing + ": No such file or directory");
    EXPECT_FALSE(Files::exists(missing));

    EXPECT_EQ(Files::readText(dir.path()).error, "cannot read " + dir.path() + ": is a directory");

    engine::Status write = Files::writeText(dir / "no/such/dir/x.json", "x");
    EXPECT_FALSE(write);
    EXPECT_NE(write.error.find("No such file or directory"), std::string::npos) << write.error;

    ASSERT_TRUE(Files::writeText(dir / "file", "x"));
    // A regular file stands where a parent directory would be needed.
    EXPECT_FALSE(Files::createDirectories(dir / "file/sub"));
}

TEST_F(FilesTest, InterruptedWriteLeavesTheEarlierFileIntact) {
    std::string path = dir / "levelProgress.json";
    ASSERT_TRUE(Files::writeText(path, "old progress"));

    std::string seenTarget;
    // A text returned here fails the write with that text, at the last moment before the old file
    // is replaced. An empty one lets the write go on.
    Files::setBeforeRenameHook([&](const std::string& target) {
        seenTarget = target;
        return std::string("simulated power loss");
    });
    engine::Status s = Files::writeText(path, "new progress");
    EXPECT_FALSE(s);
    EXPECT_EQ(s.error, "cannot write " + path + ": simulated power loss");
    EXPECT_EQ(seenTarget, path);
    EXPECT_EQ(Files::readText(path).value, "old progress");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"levelProgress.json"}) << "no temporary file is left";

    Files::setBeforeRenameHook({});
    ASSERT_TRUE(Files::writeText(path, "new progress"));
    EXPECT_EQ(Files::readText(path).value, "new progress");
}

TEST_F(FilesTest, PersistentDirectoryIsCreatedWhenFirstAskedFor) {
    std::string wanted = dir / "home/crowdrun";
    Paths::setPersistentDirectory(wanted);
    // Setting the path makes nothing on disk. The first question for it makes the directory, its
    // missing parent home included.
    EXPECT_FALSE(Files::exists(wanted));
    EXPECT_EQ(Paths::persistentDirectory(), wanted);
    EXPECT_TRUE(Files::exists(wanted));
}

TEST_F(FilesTest, DefaultPersistentDirectoryIsNamedByTheApplication) {
    const std::string xdg = dir / "xdg", home = dir / "home";
    struct Case {
        const char *xdg, *name;
        std::string expected;
    };
    // A relative XDG_DATA_HOME is ignored; the name comes last, so a later name moves a default
    // already taken.
    const Case cases[] = {
        {xdg.c_str(), "crowdrun", xdg + "/crowdrun"},
        {"relative/xdg", "crowdrun", home + "/.local/share/crowdrun"},
        {xdg.c_str(), "other", xdg + "/other"},
    };
    testing_support::ScopedEnv homeVariable("HOME", home.c_str());
    for (const Case& c : cases) {
        // Set for one round, while HOME stays for all of them: the relative value must fall back
        // to .local/share under HOME.
        testing_support::ScopedEnv xdgVariable("XDG_DATA_HOME", c.xdg);
        Paths::setPersistentDirectory("");
        Paths::setApplicationName("first");
        // Asking here makes the default be taken under the name "first", so the next question
        // shows that the new name moves it.
        EXPECT_NE(Paths::persistentDirectory(), c.expected);
        Paths::setApplicationName(c.name);
        EXPECT_EQ(Paths::applicationName(), c.name);
        EXPECT_EQ(Paths::persistentDirectory(), c.expected) << c.name;
        EXPECT_TRUE(Files::exists(c.expected));
    }
    // A directory that was set is kept whatever the name.
    Paths::setPersistentDirectory(dir / "set");
    Paths::setApplicationName("crowdrun");
    EXPECT_EQ(Paths::persistentDirectory(), dir / "set");
}

TEST(DateTimeTest, TextFormRoundTripsAndRejectsMalformedDates) {
    // Month, day, minute and second are chosen so that some need a leading zero: 5 minutes and 9
    // seconds become 05:09.
    DateTime d{2026, 2, 28, 23, 5, 9};
    EXPECT_EQ(d.toString(), "2026-02-28T23:05:09");
    EXPECT_EQ(DateTime::parse(d.toString()).value, d);
    EXPECT_EQ(DateTime{}.toString(), "0001-01-01T00:00:00");
    EXPECT_EQ(engine::Log::format("Oluşturulma tarihi: {0}", d), "Oluşturulma tarihi: 2026-02-28T23:05:09");
    // 2024 is a leap year and has this day; the same day in 2026 is refused below.
    EXPECT_TRUE(DateTime::parse("2024-02-29T00:00:00"));

    // Each text has its own fault, among them month 13, a space for the T, hour 24, a letter for a
    // digit, year 0 and a trailing Z. The one with a plus sign has the right length and would pass
    // a number parser that accepts signs, so the digits themselves must be checked.
    for (const char* bad :
         {"", "2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-01 00:00:00", "2026-01-01T24:00:00",
          "2026-01-01T00:00:0x", "0000-01-01T00:00:00", "2026-01-01T00:00:00Z", "+026-01-01T00:00:00"}) {
        engine::Result<DateTime> r = DateTime::parse(bad);
        EXPECT_FALSE(r) << bad;
        // Each refusal names the form that was expected, whatever the fault was.
        EXPECT_NE(r.error.find("YYYY-MM-DDTHH:MM:SS"), std::string::npos) << r.error;
    }
    DateTime now = DateTime::now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(DateTime::parse(now.toString()));
}

TEST_F(FilesTest, SetAsideNeverOverwritesAnEarlierCopy) {
    std::string path = dir / "levelProgress.json";
    std::vector<std::string> aside;
    // Both rounds use the same path, so the second move meets the first copy if the clock has not
    // gone on.
    for (const char* text : {"first", "second"}) {
        ASSERT_TRUE(Files::writeText(path, text));
        engine::Result<std::string> moved = Files::setAside(path);
        ASSERT_TRUE(moved) << moved.error;
        aside.push_back(moved.value);
        EXPECT_TRUE(aside.back().starts_with(path + ".corrupt-")) << aside.back();
        EXPECT_FALSE(Files::exists(path));
    }
    // Within the same second the second copy takes the next free name.
    if (aside[1].size() == aside[0].size() + 2) {
        EXPECT_EQ(aside[1], aside[0] + "-2");
    } else {
        // The clock moved on between the two moves, so the time in the names already tells them
        // apart.
        EXPECT_NE(aside[0], aside[1]);
    }
    EXPECT_EQ(Files::readText(aside[0]).value, "first");
    EXPECT_EQ(Files::readText(aside[1]).value, "second");

    engine::Result<std::string> nothing = Files::setAside(dir / "nothing.json");
    EXPECT_FALSE(nothing);
    EXPECT_EQ(nothing.error, "cannot move aside " + (dir / "nothing.json") + ": No such file or directory");
}

// Nothing at a path can make a read wait: what is not a regular file is refused at once, with
// what it is; a path that cannot be looked at is an error, never "no file".
TEST_F(FilesTest, OnlyRegularFilesAreReadAndLookingNeverBlocks) {
    // Nobody opens the other end of this FIFO, so an ordinary blocking open for reading would wait
    // here without end.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = dir / "socket";
    // sun_path is a small fixed array, and a long temporary directory might not fit. The strict
    // comparison leaves room for the final zero, which the zeroed address supplies.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The link names itself, so following it ends in ELOOP.
    fs::create_symlink("loop", dir / "loop");
    ASSERT_TRUE(Files::writeText(dir / "plain", "x"));
    ASSERT_TRUE(Files::createDirectories(dir / "sub"));

    struct Case {
        std::string path;
        FileKind kind;
        std::string readError;
        // Left out where kindOf succeeds. Where it is given, kindOf must fail with this text and
        // the row's kind is not compared.
        std::string kindError = {};
    };
    // A missing file is an answer for kindOf but an error for readText, so the row for gone has a
    // read error and no kind error. The loop, and the path that runs through a plain file, are
    // errors for both.
    const Case cases[] = {
        {dir / "fifo", FileKind::Other, "cannot read " + (dir / "fifo") + ": is a FIFO, not a regular file"},
        {socketPath, FileKind::Other, "cannot read " + socketPath + ": is a socket, not a regular file"},
        {"/dev/null", FileKind::Other, "cannot read /dev/null: is a device, not a regular file"},
        {dir / "sub", FileKind::Directory, "cannot read " + (dir / "sub") + ": is a directory"},
        {dir / "gone", FileKind::Missing, "cannot open " + (dir / "gone") + ": No such file or directory"},
        {dir / "loop", FileKind::Missing,
         "cannot read " + (dir / "loop") + ": Too many levels of symbolic links",
         "cannot read " + (dir / "loop") + ": Too many levels of symbolic links"},
        {dir / "plain/x.json", FileKind::Missing,
         "cannot read " + (dir / "plain/x.json") + ": Not a directory",
         "cannot read " + (dir / "plain/x.json") + ": Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Result<std::string> read = Files::readText(c.path);
        EXPECT_FALSE(read);
        EXPECT_EQ(read.error, c.readError);
        engine::Result<FileKind> kind = Files::kindOf(c.path);
        EXPECT_EQ(kind.error, c.kindError);
        if (kind) {
            EXPECT_EQ(kind.value, c.kind);
        }
        // exists gives a plain bool, so it says false both for a missing file and for a path that
        // could not be looked at. A caller that must tell the two apart needs kindOf.
        EXPECT_EQ(Files::exists(c.path), kind && c.kind != FileKind::Missing);
    }
    EXPECT_EQ(Files::kindOf(dir / "plain").value, FileKind::Regular);
    ::close(sock);
}

TEST_F(FilesTest, FileOverTheReadersLimitIsRefusedBeforeReading) {
    // 30 GB that take no room: a sparse file, as truncate makes it.
    std::string huge = dir / "levelProgress.json";
    ASSERT_TRUE(Files::writeText(huge, "{}"));
    ASSERT_EQ(::truncate(huge.c_str(), 30'000'000'000LL), 0);
    engine::Result<std::string> read = Files::readText(huge);
    EXPECT_FALSE(read);
    // 67108864 is 64 * 1024 * 1024, the limit that holds when the caller passes none.
    EXPECT_EQ(read.error, "cannot read " + huge +
                              ": the file is 30000000000 bytes, more than the limit of 67108864 bytes");
    EXPECT_EQ(read.value, "") << "nothing was read";

    std::string small = dir / "small.json";
    ASSERT_TRUE(Files::writeText(small, "12345"));
    // The limit itself is allowed: 5 bytes pass a limit of 5 and are refused at 4.
    EXPECT_EQ(Files::readText(small, 5).value, "12345");
    EXPECT_EQ(Files::readText(small, 4).error,
              "cannot read " + small + ": the file is 5 bytes, more than the limit of 4 bytes");
}

// Each step of a write that fails fails the write, with the step's own words; up to the
// rename the old file stays as it was and no temporary file is left.
TEST_F(FilesTest, EveryFailedStepOfAWriteIsItsFailure) {
    std::string path = dir / "levelProgress.json";
    struct Case {
        WriteStep step;
        std::string error;
        // What the file holds after the failed write.
        const char* after;
    };
    const Case cases[] = {
        {WriteStep::CreateTemporary, "cannot write " + path + ": No space left on device", "old"},
        {WriteStep::SyncFile, "cannot sync " + path + ": Input/output error", "old"},
        {WriteStep::Rename, "cannot replace " + path + ": Input/output error", "old"},
        // The new text is in place, but a crash could still bring the old one back.
        {WriteStep::SyncDirectory,
         "cannot sync directory " + dir.path() + " after replacing " + path + ": Input/output error", "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        // Every round starts from the old text again, since the last case leaves the new one
        // behind.
        ASSERT_TRUE(Files::writeText(path, "old"));
        // The hook is asked at each step: 0 lets the step go on, and an errno makes it fail as if
        // the system had returned it.
        Files::setFaultHook([&](WriteStep step, const std::string&) {
            if (step != c.step) return 0;
            // Two different codes show that the message follows the errno and is not a fixed text.
            return c.step == WriteStep::CreateTemporary ? ENOSPC : EIO;
        });
        engine::Status s = Files::writeText(path, "new");
        // Taken away before anything is checked, so that the next round's first write can succeed.
        Files::setFaultHook({});
        EXPECT_EQ(s.error, c.error);
        // A failed status does not prove that the old text is still there: when the directory sync
        // fails, the rename is already done and the file reads as new.
        EXPECT_EQ(Files::readText(path).value, c.after);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"levelProgress.json"});
    }
}

TEST_F(FilesTest, NewDirectoriesAndSetAsideRenamesAreSynced) {
    std::vector<std::string> synced;
    // Returning 0 for each step makes the hook a mere observer of the directories synced.
    Files::setFaultHook([&](WriteStep step, const std::string& path) {
        if (step == WriteStep::SyncDirectory) synced.push_back(path);
        return 0;
    });
    ASSERT_TRUE(Files::createDirectories(dir / "a/b/c"));
    // A new name is an entry in its parent, so it is the parent that gets synced, from the outside
    // in: making a, b and c syncs dir, then a, then a/b.
    EXPECT_EQ(synced, (std::vector<std::string>{dir.path(), dir / "a", dir / "a/b"}));
    synced.clear();
    ASSERT_TRUE(Files::createDirectories(dir / "a/b/c"));
    EXPECT_TRUE(synced.empty()) << "nothing new, nothing to sync";

    std::string path = dir / "a/preferences.json";
    ASSERT_TRUE(Files::writeText(path, "{"));
    // writeText syncs the directory as well, so its entry must go before setAside is looked at.
    synced.clear();
    ASSERT_TRUE(Files::setAside(path));
    EXPECT_EQ(synced, std::vector<std::string>{dir / "a"});

    // A sync that fails is the operation's failure.
    ASSERT_TRUE(Files::writeText(path, "{"));
    Files::setFaultHook(
        [](WriteStep step, const std::string&) { return step == WriteStep::SyncDirectory ? EIO : 0; });
    engine::Status made = Files::createDirectories(dir / "x/y");
    // The first directory synced is dir, after making x, and the failure there ends the whole
    // call. The message names both the path asked for and the directory that failed.
    EXPECT_EQ(made.error, "cannot create directory " + (dir / "x/y") + ": cannot sync directory " +
                              dir.path() + ": Input/output error");
    engine::Result<std::string> aside = Files::setAside(path);
    EXPECT_FALSE(aside);
    // The rename is done by the time the sync fails, so the error tells where the file went.
    EXPECT_TRUE(aside.error.starts_with("moved " + path + " to " + path + ".corrupt-")) << aside.error;
    EXPECT_TRUE(aside.error.ends_with("but cannot sync directory " + (dir / "a") + ": Input/output error"))
        << aside.error;
}

// Temporary names are drawn at random beside the target, and drawn again while taken.
TEST_F(FilesTest, TemporaryNamesAreUniqueAndATakenOneIsDrawnAgain) {
    std::string path = dir / "levelProgress.json";
    std::vector<std::string> tried;
    Files::setFaultHook([&](WriteStep step, const std::string& temp) {
        if (step != WriteStep::CreateTemporary) return 0;
        tried.push_back(temp);
        // The name is added before the count is compared, so draws one to three are refused as
        // taken and the fourth is accepted.
        return tried.size() <= 3 ? EEXIST : 0;
    });
    ASSERT_TRUE(Files::writeText(path, "text"));
    ASSERT_EQ(tried.size(), 4u);
    for (const std::string& temp : tried) {
        ASSERT_TRUE(temp.starts_with(path + ".tmp-")) << temp;
        // 5 is the length of ".tmp-", so what remains is the random part.
        std::string suffix = temp.substr(path.size() + 5);
        EXPECT_EQ(suffix.size(), 8u) << temp;
        EXPECT_TRUE(std::all_of(suffix.begin(), suffix.end(), [](char ch) { return std::isalnum(ch); }))
            << temp;
    }
    // std::unique compares neighbours alone, so equal names must first be brought together by
    // sorting.
    std::sort(tried.begin(), tried.end());
    EXPECT_EQ(std::unique(tried.begin(), tried.end()), tried.end()) << "each draw is new";
    EXPECT_EQ(Files::readText(path).value, "text");

    // A name that stays taken ends the write after a bounded number of draws.
    Files::setFaultHook(
        [](WriteStep step, const std::string&) { return step == WriteStep::CreateTemporary ? EEXIST : 0; });
    // Without a bound on the draws this call would not return.
    EXPECT_EQ(Files::writeText(path, "more").error, "cannot write " + path + ": File exists");
    EXPECT_EQ(Files::readText(path).value, "text");
}

// A killed run's temporary files of a target go at this run's first read or write of it;
// newer ones (another running copy's write), other names and other targets stay.
TEST_F(FilesTest, StrayTemporariesOfEarlierRunsAreRemovedOnce) {
    // Names that count as temporary ones: eight letters or digits after .tmp-, or two numbers
    // joined by a dash, as in 4242-7.
    for (const char* name : {"levelProgress.json.tmp-Ab3dE9xZ", "levelProgress.json.tmp-4242-7",
                             "levelProgress.json.tmp-12345678"})
        leaveStray(name);
    // Just as old, but each must stay: a suffix of five letters, three numbers instead of two,
    // another target's temporary file, and a copy that was set aside.
    for (const char* name : {"levelProgress.json.tmp-short", "levelProgress.json.tmp-1-2-3",
                             "preferences.json.tmp-Ab3dE9xZ", "levelProgress.json.corrupt-20240101T000000"})
        leaveStray(name);
    // The name has the right form, with eight letters and digits after the dash. Its age alone
    // spares it, as it was written after this process began.
    ASSERT_TRUE(Files::writeText(dir / "levelProgress.json.tmp-Fresh123", "a write in progress"));

    ASSERT_TRUE(Files::writeText(dir / "levelProgress.json", "{}"));
    // One line reports all three removals. The whole log is compared, so the writes that set up
    // the strays must have logged nothing.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Files: removed 3 stray temporary files of " +
                                                    (dir / "levelProgress.json")});
    EXPECT_EQ(dir.entries(),
              (std::vector<std::string>{"levelProgress.json", "levelProgress.json.corrupt-20240101T000000",
                                        "levelProgress.json.tmp-1-2-3", "levelProgress.json.tmp-Fresh123",
                                        "levelProgress.json.tmp-short", "preferences.json.tmp-Ab3dE9xZ"}));

    // Once per target and process: a later stray is not looked for again.
    leaveStray("levelProgress.json.tmp-Later000");
    log.clear();
    ASSERT_TRUE(Files::writeText(dir / "levelProgress.json", "{}"));
    EXPECT_TRUE(log.texts().empty());

    // A read at start-up cleans too: the preferences store's stray goes at its first read.
    EXPECT_EQ(Files::readText(dir / "preferences.json").error,
              "cannot open " + (dir / "preferences.json") + ": No such file or directory");
    // The file itself does not exist and the read fails, yet the stray beside it is removed.
    EXPECT_TRUE(log.contains("Files: removed 1 stray temporary files of " + (dir / "preferences.json")));
    EXPECT_FALSE(Files::exists(dir / "preferences.json.tmp-Ab3dE9xZ"));
}

// Saving through a link writes where the link points, with the temporary file there, and
// leaves the link a link.
TEST_F(FilesTest, WritingThroughALinkReplacesItsTarget) {
    ASSERT_TRUE(Files::createDirectories(dir / "real"));
    ASSERT_TRUE(Files::writeText(dir / "real/progress.json", "old"));
    fs::create_symlink("real/progress.json", dir / "levelProgress.json");
    // A link to a link, so the write has to follow two steps to reach real/progress.json. The
    // first link is relative and counts from its own directory; this one is absolute.
    fs::create_symlink(dir / "levelProgress.json", dir / "second-link.json");

    std::vector<std::string> temps;
    Files::setFaultHook([&](WriteStep step, const std::string& path) {
        if (step == WriteStep::CreateTemporary) temps.push_back(path);
        return 0;
    });
    ASSERT_TRUE(Files::writeText(dir / "second-link.json", "new"));
    ASSERT_EQ(temps.size(), 1u);
    // A rename replaces a file in one step only within one file system, so the temporary file must
    // lie beside the real file and not beside the link.
    EXPECT_EQ(Paths::directoryOf(temps[0]), dir / "real");
    EXPECT_TRUE(fs::is_symlink(dir / "levelProgress.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "second-link.json"));
    EXPECT_EQ(Files::readText(dir / "real/progress.json").value, "new");
    EXPECT_EQ(Files::readText(dir / "levelProgress.json").value, "new");

    // A link to nothing yet: the file it names is made.
    fs::create_symlink("real/later.json", dir / "dangling.json");
    // The link's target does not exist, so the write cannot rely on finding a file at the far end.
    // The directory real has to be there already.
    ASSERT_TRUE(Files::writeText(dir / "dangling.json", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
    EXPECT_EQ(Files::readText(dir / "real/later.json").value, "made");
}

// The writer thread: the caller never waits, reads see the text still on its way, a newer
// text replaces one not yet begun, and the outcomes come back on the caller's thread.
TEST_F(FilesTest, BackgroundWritesReplaceWaitingTextsAndReportBack) {
    // m guards release and holding, which the test and the writer thread share. outcomes needs no
    // lock, as the callbacks run on the test's own thread.
    std::mutex m;
    std::condition_variable cv;
    bool release = false, holding = false;
    // The first write is held just before its rename, so the next ones queue behind it.
    Files::setBeforeRenameHook([&](const std::string&) {
        std::unique_lock lock(m);
        holding = true;
        cv.notify_all();
        // The wait gives up m while it sleeps, so the test can read holding and later set release.
        // The condition is checked again after each wake-up, which covers a false one.
        cv.wait(lock, [&] { return release; });
        return std::string();
    });
    std::string a = dir / "levelProgress.json", b = dir / "Resources/GeneratedLevels.json";
    std::vector<std::string> outcomes;
    auto note = [&](std::string what) {
        // what is copied because note's argument is gone when the callback runs; outcomes is held
        // by reference and must outlive the queue, which finishWrites empties before the test
        // ends.
        return [&outcomes, what](const engine::Status& s) {
            outcomes.push_back(what + (s ? " ok" : " " + s.error));
        };
    };
    Files::writeTextLater(a, "first", note("first"));
    {
        std::unique_lock lock(m);
        // Until the writer has begun the first text, the second would take its place in the queue
        // instead of waiting behind it.
        cv.wait(lock, [&] { return holding; });
    }
    Files::writeTextLater(a, "second", note("second"));
    // The Resources directory does not exist yet; this write makes it and still ends well.
    Files::writeTextLater(b, "levels", note("levels"), true);
    // Replaces the second text, which has not been begun, and keeps that text's place ahead of the
    // levels.
    Files::writeTextLater(a, "third", note("third"));

    // Reads and kindOf answer from the newest queued text, although the disk still has neither
    // file.
    EXPECT_EQ(Files::readText(a).value, "third");
    EXPECT_EQ(Files::readText(b).value, "levels");
    EXPECT_EQ(Files::kindOf(b).value, FileKind::Regular);
    EXPECT_FALSE(fs::exists(dir / "Resources")) << "the writer has not got there yet";
    // Hands over finished writes without waiting for the others. The first is still held, so there
    // is nothing to report.
    Files::deliverWrites();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(Files::writesPending());

    Files::setBeforeRenameHook({});
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    // Waits for the queue to empty and also runs the callbacks, so outcomes is complete after this
    // line.
    Files::finishWrites();
    EXPECT_FALSE(Files::writesPending());
    // The second text was replaced and did not reach the disk, yet its callback still runs and
    // takes the result of the write that replaced it. It comes before the third, and the levels
    // come last.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"first ok", "second ok", "third ok", "levels ok"}));
    EXPECT_EQ(Files::readText(a).value, "third");
    EXPECT_EQ(Files::readText(b).value, "levels");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Resources", "levelProgress.json"}));

    // A failure comes back the same way; the file keeps its last text.
    outcomes.clear();
    Files::setFaultHook(
        [](WriteStep step, const std::string&) { return step == WriteStep::SyncFile ? EIO : 0; });
    Files::writeTextLater(a, "lost", note("lost"));
    Files::finishWrites();
    EXPECT_EQ(outcomes, std::vector<std::string>{"lost cannot sync " + a + ": Input/output error"});
    EXPECT_EQ(Files::readText(a).value, "third");
}

// A run killed at any moment of its writes leaves the old text or a new one whole.
TEST_F(FilesTest, KillDuringBackgroundWritesNeverLeavesATornFile) {
    std::string path = dir / "levelProgress.json";
    // The three texts differ in letter and length, so a mixed or cut one equals none of them. The
    // large sizes keep each write busy long enough for a kill to land inside it.
    const std::string older(300'000, 'o'), newer(200'000, 'n'), first = "first";
    ASSERT_TRUE(Files::writeText(path, first));
    // A fixed seed draws the same delays on each run with the same library; where in a write the
    // kill lands still varies.
    std::mt19937 random(7);
    int replaced = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child has no way out of this loop but the kill, so it cannot return into the
            // test runner and go on with the remaining tests.
            for (int i = 0;; ++i) {
                Files::writeTextLater(path, i % 2 ? newer : older, {});
                Files::finishWrites();
            }
        }
        // Up to 30 ms, so some kills may come before the child has written anything and others in
        // the middle of a later write.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30'000)(random)));
        ::kill(child, SIGKILL);
        // Waiting for the child means it has ended, and can change nothing more, before the file
        // is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string text = Files::readText(path).value;
        // The file is not reset between rounds. A child killed early therefore leaves what an
        // earlier one wrote, and first is possible only until some child has replaced it.
        EXPECT_TRUE(text == first || text == older || text == newer) << "torn: " << text.size() << " bytes";
        // Counts the rounds that end with a text other than the first.
        replaced += text != first;
    }
    // If no child had got as far as a replacement, the checks above would pass without testing
    // anything.
    EXPECT_GT(replaced, 0) << "the kills came before any write";
}
