/*
 * Drives the preferences store through real files in a temporary directory: values are set, saved
 * or flushed, and the store is opened again on the same directory to stand for a restart.
 * Preferences is used through static calls, so its state is shared, and opening a directory
 * replaces what it held. Results are judged by the getters, the exact text of the file, the
 * directory's entries and the captured log. Faults are injected through hooks in Files, which are
 * static as well and have to be taken out again within the test.
 */
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "support/IsolatedTest.h"
#include "support/ReferenceJson.h"
#include "support/UnreadablePaths.h"

using engine::Files;
using engine::Preferences;
using testing_support::TempDir;

namespace {

class PreferencesTest : public testing_support::IsolatedTest {
  protected:
    // The members below are built before this body runs, so the directory exists and the log is
    // already captured when the store opens.
    PreferencesTest() { Preferences::open(dir.path()); }
    std::string storePath() const { return dir / Preferences::kFileName; }

    TempDir dir;
    engine::LogCapture log;
};

}  // namespace

TEST_F(PreferencesTest, EntriesSurviveARestartOnlyOnceSaved) {
    EXPECT_EQ(Preferences::getInt("CurrentLevel", 1), 1);
    // A get with a default only hands the default back; it must not create the entry.
    EXPECT_FALSE(Preferences::hasKey("CurrentLevel"));

    Preferences::setInt("CurrentLevel", 7);
    Preferences::setFloat("Volume", 0.1f);
    Preferences::setString("CurrentLevelState", "{\"currentLevel\":3}");
    Preferences::setInt("FromRewardedAd", 1);
    Preferences::deleteKey("FromRewardedAd");
    // Deleting a key that does not exist has to pass quietly, since the log is expected to be
    // empty at the end of the test.
    Preferences::deleteKey("NeverSet");
    ASSERT_TRUE(Preferences::save());

    // Set after the save, so it lives in memory only. Opening again reloads the file, and this
    // entry must be gone.
    Preferences::setInt("Unsaved", 5);
    Preferences::open(dir.path());  // restart
    EXPECT_EQ(Preferences::getInt("CurrentLevel", 1), 7);
    EXPECT_EQ(Preferences::getFloat("Volume"), 0.1f);
    EXPECT_EQ(Preferences::getString("CurrentLevelState"), "{\"currentLevel\":3}");
    EXPECT_FALSE(Preferences::hasKey("FromRewardedAd"));
    EXPECT_FALSE(Preferences::hasKey("Unsaved"));
    // A get of another kind gives the default; a set replaces the kind.
    EXPECT_EQ(Preferences::getString("CurrentLevel", "none"), "none");
    // Kinds are not converted: Volume holds the float 0.1, and asking for an int gives the default
    // -1 rather than a truncated 0.
    EXPECT_EQ(Preferences::getInt("Volume", -1), -1);
    Preferences::setString("CurrentLevel", "eight");
    EXPECT_EQ(Preferences::getInt("CurrentLevel", 1), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, FlushWritesOnlyPendingChanges) {
    // With no change pending, flush reports success without creating a file.
    ASSERT_TRUE(Preferences::flush());
    EXPECT_FALSE(Files::exists(storePath())) << "nothing changed, nothing written";

    Preferences::setInt("CurrentLevel", 2);
    ASSERT_TRUE(Preferences::flush());
    ASSERT_TRUE(Files::exists(storePath()));
    // The exact text pins the layout: all three sections are written, even the empty ones, in a
    // fixed order.
    EXPECT_EQ(Files::readText(storePath()).value,
              "{\n    \"ints\": {\n        \"CurrentLevel\": 2\n    },\n    \"floats\": {},\n    "
              "\"strings\": {}\n}");

    Preferences::open(dir.path());
    EXPECT_EQ(Preferences::getInt("CurrentLevel"), 2);
}

TEST_F(PreferencesTest, NonFiniteFloatIsRefused) {
    Preferences::setFloat("Speed", 2.5f);
    Preferences::setFloat("Speed", std::nanf(""));
    // The refused value leaves the earlier entry in place; it neither replaces nor removes it.
    EXPECT_EQ(Preferences::getFloat("Speed"), 2.5f);
    EXPECT_TRUE(log.contains("Preferences: Speed not stored: the value is not a finite number"));
}

TEST_F(PreferencesTest, UnreadableStoreIsSetAsideAndReplacedByAnEmptyOne) {
    struct Case {
        const char* content;
        // A part of the expected log line. The words around it are checked separately below.
        const char* reason;
    };
    for (const Case& c :
         {Case{"{\"ints\": {\"CurrentLevel\": 4", "parse error"}, Case{"", "the file is empty"},
          Case{"[1, 2]", "expected an object, found array"},
          Case{"{\"ints\": {\"CurrentLevel\": \"4\"}}", "ints.CurrentLevel: expected an integer"},
          Case{"{\"ints\": {\"CurrentLevel\": 2147483648}}", "outside the signed 32-bit range"},
          Case{"{\"strings\": []}", "strings: expected an object, found array"}}) {
        SCOPED_TRACE(c.content);
        // Each case gets its own directory, so the entries counted below come from this case
        // alone.
        TempDir fresh;
        std::string path = fresh / Preferences::kFileName;
        ASSERT_TRUE(Files::writeText(path, c.content));
        // The fixture and earlier cases share this log, and the check below expects exactly one
        // line from the open that follows.
        log.clear();

        Preferences::open(fresh.path());
        // Nothing is taken over in part: the first text gives CurrentLevel as 4 before it breaks
        // off, yet the key must be absent.
        EXPECT_FALSE(Preferences::hasKey("CurrentLevel"));
        EXPECT_EQ(Preferences::getInt("CurrentLevel", 1), 1);

        ASSERT_EQ(log.lines().size(), 1u);
        const engine::LogLine& line = log.lines()[0];
        EXPECT_EQ(line.level, engine::LogLevel::Error);
        EXPECT_TRUE(line.text.starts_with("Preferences: cannot read " + path + ": ")) << line.text;
        EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
        EXPECT_TRUE(line.text.ends_with(", starting with an empty store")) << line.text;

        // The old content is kept beside, under the name the log gives.
        std::vector<std::string> entries = fresh.entries();
        // One entry means that the bad file was moved and not copied, and that opening alone does
        // not write a new store.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].starts_with("preferences.json.corrupt-")) << entries[0];
        // The end of the new name is not known in advance, so it is read from the directory and
        // then looked up in the log line.
        EXPECT_NE(line.text.find("set aside as " + (fresh / entries[0])), std::string::npos) << line.text;
        EXPECT_EQ(Files::readText(fresh / entries[0]).value, c.content);

        // The store has to work normally after the failure, with a save and another open.
        Preferences::setInt("CurrentLevel", 3);
        ASSERT_TRUE(Preferences::save());
        Preferences::open(fresh.path());
        EXPECT_EQ(Preferences::getInt("CurrentLevel"), 3);
    }
}

TEST_F(PreferencesTest, FailedSaveIsLoggedAndKeepsTheChanges) {
    Preferences::setInt("CurrentLevel", 9);
    // A text returned by the hook makes the write fail with that text as the reason, before the
    // finished file takes its place.
    Files::setBeforeRenameHook([](const std::string&) { return std::string("disk full"); });
    engine::Status s = Preferences::save();
    // Takes the hook out before anything else is written. Left in place it would also fail the
    // flush below.
    Files::setBeforeRenameHook({});
    EXPECT_FALSE(s);
    EXPECT_TRUE(log.contains("Preferences: cannot save: cannot write " + storePath() + ": disk full"));
    EXPECT_EQ(Preferences::getInt("CurrentLevel"), 9);
    // A failed save must leave the changes marked as pending. Otherwise flush would find nothing
    // to do and report success, and the value 9 would be missing after the open below.
    ASSERT_TRUE(Preferences::flush()) << "still pending, so the next flush writes";
    Preferences::open(dir.path());
    EXPECT_EQ(Preferences::getInt("CurrentLevel"), 9);
}

// Sections that are not this store's (a newer game's, a tool's) are written back as they were.
TEST_F(PreferencesTest, SectionsItDoesNotKnowAreKept) {
    ASSERT_TRUE(Files::writeText(storePath(),
                                 "{\"ints\": {\"CurrentLevel\": 4}, \"audio\": {\"music\": [1, 2]}, "
                                 "\"version\": 3}"));
    Preferences::open(dir.path());
    EXPECT_EQ(Preferences::getInt("CurrentLevel"), 4);
    Preferences::setInt("CurrentLevel", 5);
    ASSERT_TRUE(Preferences::save());
    // The store's own three sections come first, then the unknown ones in the order of the file.
    // Numbers keep their kind, so the version stays 3 and does not become 3.0.
    EXPECT_EQ(
        Files::readText(storePath()).value,
        "{\n    \"ints\": {\n        \"CurrentLevel\": 5\n    },\n    \"floats\": {},\n    \"strings\": {},\n"
        "    \"audio\": {\n        \"music\": [\n            1,\n            2\n        ]\n    },\n"
        "    \"version\": 3\n}");
    EXPECT_TRUE(log.lines().empty());
}

// Nothing at the store's path hangs the start or costs its size in memory: a FIFO, a sparse
// file of 30 GB and a loop of links are each refused and set aside like any unreadable file.
TEST_F(PreferencesTest, PathThatIsNoReadableFileIsSetAside) {
    for (const testing_support::UnreadablePath& c : testing_support::unreadablePaths(67108864)) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        std::string path = fresh / Preferences::kFileName;
        c.make(path);
        log.clear();
        Preferences::open(fresh.path());
        ASSERT_EQ(log.lines().size(), 1u);
        // The path comes twice because the store's message wraps the one from reading the file,
        // which names the path again.
        EXPECT_TRUE(log.lines()[0].text.starts_with("Preferences: cannot read " + path + ": cannot read " +
                                                    path + ": " + c.reason + "; set aside as "))
            << log.lines()[0].text;
        Preferences::setInt("CurrentLevel", 3);
        ASSERT_TRUE(Preferences::save());
        EXPECT_EQ(fresh.entries().size(), 2u) << "the new store and the old file beside it";
    }
}

// A store file that could be neither read nor moved aside is never overwritten: the store
// runs in memory, and each save tries the move first.
TEST_F(PreferencesTest, UnreadableStoreThatCannotBeSetAsideIsNeverOverwritten) {
    ASSERT_TRUE(Files::writeText(storePath(), "{\"ints\": {\"CurrentLevel\": 4"));
    bool renameFails = true;
    // The hook returns an errno value to fail a step and 0 to let it pass. It applies only to
    // renames with the store's path. The flag is captured by reference, so changing it later takes
    // effect without installing the hook again.
    Files::setFaultHook([&](engine::WriteStep step, const std::string& path) {
        return step == engine::WriteStep::Rename && path == storePath() && renameFails ? EACCES : 0;
    });
    Preferences::open(dir.path());
    // "Permission denied" is the system's text for the EACCES that the hook returns.
    std::string cannotMove = "cannot move aside " + storePath() + ": Permission denied";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].text.ends_with("; it could not be set aside (" + cannotMove +
                                              "), starting with an empty store"))
        << log.lines()[0].text;

    Preferences::setInt("CurrentLevel", 9);
    engine::Status s = Preferences::save();
    EXPECT_EQ(s.error, storePath() + " could not be read and could not be set aside (" + cannotMove + ")");
    EXPECT_TRUE(log.contains("Preferences: cannot save: " + s.error));
    // The failed save must leave the broken text on disk byte for byte, as it is the only copy of
    // the user's data.
    EXPECT_EQ(Files::readText(storePath()).value, "{\"ints\": {\"CurrentLevel\": 4");

    renameFails = false;
    // The same call now moves the old file aside and then writes the new one, which gives the two
    // entries counted below.
    ASSERT_TRUE(Preferences::save());
    // Also needed for lifetime: the lambda refers to locals of this test and must not be called
    // after they are gone.
    Files::setFaultHook({});
    EXPECT_EQ(dir.entries().size(), 2u);
    Preferences::open(dir.path());
    // The value was set while the store ran in memory only, and it must have survived the refused
    // save.
    EXPECT_EQ(Preferences::getInt("CurrentLevel"), 9);
}

TEST_F(PreferencesTest, StoreFileReadsAndWritesAsTheDocumentMappingDid) {
    const char* const texts[] = {
        R"({"ints": {"b": 2, "a": 1, "b": 3}, "floats": {"a": 0.5, "v": 1e-45}, "strings": {"s": "\u00e7\n"}})",
        R"({"floats": {"x": 2}, "ints": {"x": 1}, "other": [1, {"y": 2}]})",
        // Other programs' sections, kept as they were: duplicates, nesting, every kind of number.
        R"({"tool": {"y": 2, "z": [], "y": {"deep": [true, null, "s\n"]}}, "ints": {"a": 1}, "tool": 3, "x": {}})",
        R"({"numbers": [1e2, -0, 1.50, 18446744073709551616, -9223372036854775809, 0.1, 4.4028237e19, 5e-324]})",
        R"({"ints": {"a": "x", "a": 1}})",
        R"({"ints": {"a": 1, "b": "x", "a": "y"}})",
        R"({"ints": {"a": 1}, "floats": {"f": "x"}, "strings": {"s": 1}})",
        R"({"ints": {"a": 1e2}})",
        R"({"floats": {"huge": 3.5e38}})",
        R"({"strings": null})",
        "{\"ints\": {\"a\": 1,",
        "null",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TempDir fresh;
        ASSERT_TRUE(Files::writeText(fresh / Preferences::kFileName, text));
        reference_json::PreferenceEntries expected;
        reference_json::OtherSections others;
        // The reference decodes the same text and so supplies the expected entries, the unknown
        // sections and, on failure, the reason.
        engine::Status decoded = reference_json::decodePreferences(text, expected, &others);
        log.clear();
        Preferences::open(fresh.path());
        if (decoded) {
            EXPECT_TRUE(log.lines().empty());
        } else {
            // When the text cannot be decoded the store starts empty, so the expectations are
            // emptied too. The loop over the entries then has nothing to check, and the file saved
            // later may hold only the two new values.
            expected.clear();
            others.clear();
            ASSERT_EQ(log.lines().size(), 1u);
            std::string reason = log.lines()[0].text;
            // The text with 1e2 is the exception: the store words this misfit differently from the
            // reference, so its own words are checked instead.
            if (reason.find("1e2") != std::string::npos)
                EXPECT_NE(reason.find("ints.a: expected an integer, found 1e2: not a whole number"),
                          std::string::npos);
            else
                EXPECT_NE(reason.find(": " + decoded.error + "; set aside as "), std::string::npos) << reason;
        }
        for (const auto& [key, value] : expected) {
            SCOPED_TRACE(key);
            if (const int* i = std::get_if<int>(&value)) {
                // The default of -1 occurs in none of the texts, so a missing entry cannot pass
                // for a matching one.
                EXPECT_EQ(Preferences::getInt(key, -1), *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                EXPECT_EQ(Preferences::getFloat(key, -1), *f);
            } else {
                EXPECT_EQ(Preferences::getString(key), std::get<std::string>(value));
            }
        }
        // The literal is split because a hex escape takes in all hex digits that follow, and the
        // "e" would become part of \xa7. In the key, the space after \x01 keeps the "c" out in the
        // same way.
        Preferences::setString("\x01 control \"quoted\"",
                               "T\xc3\xbcrk\xc3\xa7"
                               "e");
        Preferences::setFloat("awkward", 4.4028237e19f);
        expected["\x01 control \"quoted\""] = std::string(
            "T\xc3\xbcrk\xc3\xa7"
            "e");
        // A float whose printed form is not its shortest one, so the files agree only if both
        // sides print it alike.
        expected["awkward"] = 4.4028237e19f;
        ASSERT_TRUE(Preferences::save());
        // Compares the whole file, which covers the order of entries, the escapes in the key and
        // the unknown sections in one step.
        EXPECT_EQ(Files::readText(fresh / Preferences::kFileName).value,
                  reference_json::encodePreferences(expected, others).value);
    }
}
