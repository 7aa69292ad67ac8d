// The resume files of a battle in progress: a marker naming the battle scene, and one record file
// per component ("_resumeData_" + key).
#pragma once

#include <string>
#include <string_view>

#include "foundation/SaveUtility.h"

namespace game {

class ResumeDataManager {
public:
    static constexpr const char* RESUME_DATA_SAVE_KEY = "ResumeData";
    static constexpr const char* DATA_MARKER_PREPEND = "_resumeData_";

    struct Data : SaveData {
        int levelIndex = 0;
        GK_JSON_MEMBER_FIELDS_DERIVED(Data, SaveData, levelIndex)
    };

    template <class T>
    static void Save(std::string_view saveName, const T& data) {
        SaveUtility::SaveToDisk(GenerateFilename(saveName), data);
    }
    template <class T>
    static bool TryLoad(std::string_view saveName, T& data) {
        return SaveUtility::TryLoadFromDisk(GenerateFilename(saveName), data);
    }

    // Starts a fresh level: clears everything of an earlier one, then writes the marker.
    static void CreateResumeData(int levelIndex);
    static bool TryGetResumeData(Data& data);
    // Deletes the marker first, then every "_resumeData_*" file (temporary files of them included;
    // the ".corrupt" copies of damaged ones are kept).
    static void ClearResumeData();

private:
    static std::string GenerateFilename(std::string_view saveName) {
        return std::string(DATA_MARKER_PREPEND) + std::string(saveName);
    }
};

}  // namespace game
