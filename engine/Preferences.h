// The player's key-value preferences (integers and strings), stored in one SQLite database.
#pragma once

#include <string>
#include <string_view>

#include "engine/Files.h"

namespace engine {

// Every Set and Delete is committed at once, in its own transaction, before the call returns
// (WAL journal with synchronous=NORMAL: a committed value survives the process being killed;
// a power cut may lose the last commits but never tears the file). Reads come from a memory copy.
//
// If the database cannot be opened or written, one error is logged and the store keeps working
// from memory; the values changed since are written by the next write that succeeds, and Save()
// also retries opening. Before Open and after Close the store is memory-only and empty.
// An integer and a string live under the same key space: setting one replaces the other, and
// GetInt of a key holding a string returns the default (and vice versa). Safe from any thread.
class Preferences {
public:
    static constexpr const char* FILE_NAME = "preferences.sqlite";

    // Opens (creating if needed) FILE_NAME in `directory` and loads every value, replacing what
    // the store held. A file that is not a database of ours (damaged, empty, another program's
    // tables, or not a regular file at all) is kept as FILE_NAME + ".corrupt" with a warning and a
    // new one started. On failure the error is logged and also returned; the store stays usable.
    // Failed and recovered writes are reported to engine::SaveHealth.
    static IoResult Open(const std::string& directory);
    // Writes anything still pending, closes the database and empties the store.
    static void Close();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes are immediate, so this only retries what an earlier failure left pending.
    static void Save();
    // True when a database is open and holds every value of the store.
    static bool IsPersistent();
};

}  // namespace engine
