// Reading a world label's look.
#include "content/database/WorldLabelReader.h"

#include "content/database/ContentLimits.h"

namespace game {

namespace {
// Reads the look of a world-pinned label from one JSON object and returns it by value, with limits
// that keep its sizes and offsets within bounds.
constexpr float MAX_LABEL_SIZE = 2000.0f;  // canvas units: wider than the reference screen
constexpr float MAX_OFFSET = 2000.0f;
constexpr float MAX_WORLD_HEIGHT = 50.0f;
}  // namespace

WorldLabelLook ReadWorldLabelLook(ContentReader& r, const engine::JsonValue& label, const std::string& at) {
    WorldLabelLook look;
    look.fontSize = r.Int(label, at, "fontSize", std::nullopt, 8, 200);
    look.color = r.Color(label, at, "color", std::nullopt);
    look.backing = r.Color(label, at, "backing", std::nullopt);
    look.size.x = r.Float(label, at, "width", std::nullopt, POSITIVE, MAX_LABEL_SIZE);
    look.size.y = r.Float(label, at, "height", std::nullopt, POSITIVE, MAX_LABEL_SIZE);
    // The range is symmetric, so a negative height puts the label below the anchor point. Only y
    // is read; the other components keep their defaults.
    look.worldOffset.y = r.Float(label, at, "worldHeight", std::nullopt, -MAX_WORLD_HEIGHT, MAX_WORLD_HEIGHT);
    look.screenOffset.y = r.Float(label, at, "screenOffset", std::nullopt, -MAX_OFFSET, MAX_OFFSET);
    return look;
}

}  // namespace game
