// Preferences: the process-wide key-value store of integers, floats and strings.
//
// One store per process; it survives scene loads. It is read from "preferences.json" in the
// persistent data directory the first time any function is called (or from the directory
// given to open), and changes stay in memory until save. The application's pause, focus loss
// and quit must call flush (the world does after a pause and a focus loss, the front end at
// quit), so a change is not lost when the player leaves.
//
// Each key holds one value of one kind: setting a key replaces its value and its kind, and a
// get of another kind returns the default (getInt of a string entry gives the default).
//
// The file holds the sections "ints", "floats" and "strings"; other sections are not this
// store's, and are kept as they are and written back at each save.
//
// A store file that cannot be read or is not a store (anything but a regular file, over the
// JSON reader's size limit, malformed) is logged as an error, renamed to
// "preferences.json.corrupt-<date and time>" beside it and replaced by an empty store: the
// game runs on, and the old content stays on disk for inspection. When it cannot even be
// renamed, the store runs on in memory and no save overwrites that file: each save tries the
// rename again first and fails while it cannot be made.
//
// Cost: gets and sets are map look-ups; save writes the whole file atomically (milliseconds,
// see Files). Main thread only; safe inside a frame.
//
//     int level = engine::Preferences::getInt("CurrentLevel", 1);
//     engine::Preferences::setInt("CurrentLevel", level + 1);
//     engine::Preferences::save();
#pragma once

#include <string>
#include <string_view>

#include "engine/io/Result.h"

namespace engine {

class Preferences {
  public:
    static constexpr const char* kFileName = "preferences.json";

    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = "");
    static void setInt(std::string_view key, int value);
    // A non-finite value cannot be stored: it is refused with a warning and the key keeps
    // what it held.
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    // No entry is no error.
    static void deleteKey(std::string_view key);
    static void deleteAll();

    // Writes the whole store now, on the calling thread, creating the directory when missing.
    // A failure is logged as an error and returned; the entries stay in memory and the next
    // save writes them. Callers that report the save check the result.
    static Status save();
    // Saves when anything changed since the last load or save; for pause and quit.
    static Status flush();

    // Drops the store in memory (unsaved changes included) and reads the one in `directory`
    // (empty: the persistent data directory). Tests use it for a fresh store and a restart.
    static void open(std::string_view directory = "");
    // Full path of the store file in use.
    static std::string filePath();
};

}  // namespace engine
