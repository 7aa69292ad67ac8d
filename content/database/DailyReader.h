// Reads daily.json: the seven rewards of the daily-reward week, day 1 first.
#pragma once

#include "content/database/ContentReader.h"

namespace game {

class ContentDatabase;
struct ContentFilesRead;

class DailyReader {
public:
    // Read after currencies.json and heroes.json, which the rewards name.
    DailyReader(ContentDatabase& db, const ContentFilesRead& read) : db_(db), read_(read) {}
    void Read(ContentReader& r);

private:
    ContentDatabase& db_;
    const ContentFilesRead& read_;
};

}  // namespace game
