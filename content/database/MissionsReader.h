// Reads missions.json: the missions in the order the popup lists them, each with the event it
// counts, its text, whether it repeats, and its stages (target and reward item).
#pragma once

#include "content/database/ContentReader.h"

namespace game {

class ContentDatabase;
struct ContentFilesRead;

class MissionsReader {
public:
    // Read after currencies.json and heroes.json (stage rewards are items).
    MissionsReader(ContentDatabase& db, const ContentFilesRead& read) : db_(db), read_(read) {}
    void Read(ContentReader& r);

private:
    void ReadMission(ContentReader& r, const engine::JsonValue& entry, const std::string& at);

    ContentDatabase& db_;
    const ContentFilesRead& read_;
    bool countsUnread_ = false;  // a mission's event was faulty: its missing holder is not reported again
};

}  // namespace game
