// Base of every record the save store writes: plain public fields, declared to JSON with
// GK_JSON_FIELDS / GK_JSON_FIELDS_DERIVED (engine/Json.h).
#pragma once

#include "engine/Json.h"

namespace game {

struct SaveData {};

// SaveData has no fields; records derived from it list only their own.
inline void ToJson(engine::JsonValue& j, const SaveData&) { j = engine::JsonValue::object(); }
inline bool ReadJson(const engine::JsonValue& j, SaveData&, engine::JsonReader& r) { return r.ExpectObject(j); }

}  // namespace game
