#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/IsolatedTest.h"

using engine::DateTime;
using engine::Files;
using engine::Paths;
using testing_support::TempDir;

namespace {

class FilesTest : public testing_support::IsolatedTest {
  protected:
    TempDir dir;
};

}  // namespace

TEST(PathsTest, CombineDirectoryAndFileName) {
    EXPECT_EQ(Paths::combine("data", "Resources", "GeneratedLevels.json"),
              "data/Resources/GeneratedLevels.json");
    EXPECT_EQ(Paths::combine("data/", "x"), "data/x");
    EXPECT_EQ(Paths::combine("", "x"), "x");
    EXPECT_EQ(Paths::combine("data", ""), "data");
    EXPECT_EQ(Paths::combine("data", "/abs"), "/abs");

    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    };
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
    EXPECT_FALSE(Files::createDirectories(dir / "file/sub"));
}

TEST_F(FilesTest, InterruptedWriteLeavesTheEarlierFileIntact) {
    std::string path = dir / "levelProgress.json";
    ASSERT_TRUE(Files::writeText(path, "old progress"));

    std::string seenTarget;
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
    EXPECT_FALSE(Files::exists(wanted));
    EXPECT_EQ(Paths::persistentDirectory(), wanted);
    EXPECT_TRUE(Files::exists(wanted));
}

TEST(DateTimeTest, TextFormRoundTripsAndRejectsMalformedDates) {
    DateTime d{2026, 2, 28, 23, 5, 9};
    EXPECT_EQ(d.toString(), "2026-02-28T23:05:09");
    EXPECT_EQ(DateTime::parse(d.toString()).value, d);
    EXPECT_EQ(DateTime{}.toString(), "0001-01-01T00:00:00");
    EXPECT_EQ(engine::Log::format("Oluşturulma tarihi: {0}", d), "Oluşturulma tarihi: 2026-02-28T23:05:09");
    EXPECT_TRUE(DateTime::parse("2024-02-29T00:00:00"));

    for (const char* bad :
         {"", "2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-01 00:00:00", "2026-01-01T24:00:00",
          "2026-01-01T00:00:0x", "0000-01-01T00:00:00", "2026-01-01T00:00:00Z", "+026-01-01T00:00:00"}) {
        engine::Result<DateTime> r = DateTime::parse(bad);
        EXPECT_FALSE(r) << bad;
        EXPECT_NE(r.error.find("YYYY-MM-DDTHH:MM:SS"), std::string::npos) << r.error;
    }
    DateTime now = DateTime::now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(DateTime::parse(now.toString()));
}

TEST_F(FilesTest, SetAsideNeverOverwritesAnEarlierCopy) {
    std::string path = dir / "levelProgress.json";
    std::vector<std::string> aside;
    for (const char* text : {"first", "second"}) {
        ASSERT_TRUE(Files::writeText(path, text));
        aside.push_back(Files::setAside(path));
        ASSERT_FALSE(aside.back().empty());
        EXPECT_TRUE(aside.back().starts_with(path + ".corrupt-")) << aside.back();
        EXPECT_FALSE(Files::exists(path));
    }
    // Within the same second the second copy takes the next free name.
    if (aside[1].size() == aside[0].size() + 2) {
        EXPECT_EQ(aside[1], aside[0] + "-2");
    } else {
        EXPECT_NE(aside[0], aside[1]);
    }
    EXPECT_EQ(Files::readText(aside[0]).value, "first");
    EXPECT_EQ(Files::readText(aside[1]).value, "second");

    EXPECT_EQ(Files::setAside(dir / "nothing.json"), "");
}
