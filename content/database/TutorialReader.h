// Reads tutorial.json: the tutorial's level with its waves (put first in the content's levels),
// its heroes, prompts and timing.
#pragma once

#include "content/database/ContentReader.h"

namespace game {

class ContentDatabase;
struct ContentFilesRead;

class TutorialReader {
public:
    // Read after levels.json; `read` says which files it refers to could be read at all.
    TutorialReader(ContentDatabase& db, const ContentFilesRead& read) : db_(db), read_(read) {}
    void Read(ContentReader& r);

private:
    void ReadLevel(ContentReader& r);
    void ReadHeroes(ContentReader& r);
    void ReadTexts(ContentReader& r);

    ContentDatabase& db_;
    const ContentFilesRead& read_;
};

}  // namespace game
