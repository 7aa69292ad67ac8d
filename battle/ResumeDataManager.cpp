// Resume files.
#include "battle/ResumeDataManager.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace game {

// Creates, reads and deletes the files that let a battle be resumed. The marker is what makes a
// resume possible, so it is erased before the records and written only after the clearing has run;
// stopping halfway leaves no marker beside a partly deleted set of records.
void ResumeDataManager::CreateResumeData(int levelIndex) {
    ClearResumeData();
    Data marker;
    marker.levelIndex = levelIndex;
    SaveUtility::SaveToDisk(RESUME_DATA_SAVE_KEY, marker);
}

bool ResumeDataManager::TryGetResumeData(Data& data) { return SaveUtility::TryLoadFromDisk(RESUME_DATA_SAVE_KEY, data); }

void ResumeDataManager::ClearResumeData() {
    SaveUtility::EraseData(RESUME_DATA_SAVE_KEY);
    // A component record that failed to be written belongs to the battle that is now over.
    SaveUtility::DropUnsaved(DATA_MARKER_PREPEND);
    const std::string& dir = engine::Files::DataDirectory();
    if (dir.empty()) return;
    engine::ListResult list = engine::Files::ListDirectory(dir, DATA_MARKER_PREPEND);
    if (!list.ok) {
        engine::Log::Error("ClearResumeData: " + list.error);
        return;
    }
    for (const std::string& name : list.names) {
        if (name.ends_with(".corrupt")) continue;  // a damaged file's copy is kept for recovery
        const std::string path = engine::Files::JoinPath(dir, name);
        if (!engine::Files::Exists(path)) continue;
        engine::IoResult removed = engine::Files::Delete(path);
        if (!removed.ok) engine::Log::Error("ClearResumeData: " + removed.error);
    }
}

}  // namespace game
