// A named key-value table persisted as one save file; the game has an int and a bool one.
#pragma once

#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/OrderedMap.h"
#include "foundation/SaveData.h"
#include "foundation/SaveUtility.h"

namespace game {

template <class T>
class ValueDatabase {
public:
    struct DataPair : SaveData {
        T value{};
        std::string key;
        GK_JSON_MEMBER_FIELDS_DERIVED(DataPair, SaveData, value, key)
    };
    struct SerializedData : SaveData {
        std::vector<DataPair> data;
        GK_JSON_MEMBER_FIELDS_DERIVED(SerializedData, SaveData, data)
    };

    bool autoSave = true;
    std::string fileName;
    engine::OrderedMap<std::string, T> database;

    // Loads the file; a missing one is written empty at once. An unreadable one is kept aside as
    // "<name>.quill.corrupt" (by SaveUtility::Load) and replaced by an empty table.
    explicit ValueDatabase(std::string name) : fileName(std::move(name)) {
        SerializedData loaded;
        const LoadStatus status = SaveUtility::Load(fileName, loaded);
        if (status == LoadStatus::Loaded) {
            for (const DataPair& pair : loaded.data) database.Set(pair.key, pair.value);
            return;
        }
        SaveToDisk();
    }

    void Set(const std::string& key, T value) {
        database.Set(key, value);
        if (autoSave) SaveToDisk();
    }
    T Get(const std::string& key, T defaultValue) const {
        const T* found = database.Find(key);
        return found ? *found : defaultValue;
    }
    bool HasKey(const std::string& key) const { return database.Has(key); }
    void ClearAndSave() {
        database.Clear();
        SaveToDisk();
    }
    void SaveToDisk() const {
        SerializedData out;
        out.data.reserve(database.size());
        for (const auto& [key, value] : database) {
            DataPair pair;
            pair.key = key;
            pair.value = value;
            out.data.push_back(std::move(pair));
        }
        SaveUtility::SaveToDisk(fileName, out);
    }
};

}  // namespace game
