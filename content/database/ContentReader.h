// Reads one content data file with checks: every problem is recorded as "file: path.field: what",
// and a sane default is returned so loading goes on and reports every fault at once.
#pragma once

#include <climits>
#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace game {

class ContentReader {
public:
    // `file` is the name used in messages (relative to the content directory).
    ContentReader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

    // Reads and parses the file at `path`; false (with an error) when it is missing or not JSON.
    bool Load(const std::string& path);
    // Parses text directly (tests).
    bool LoadText(std::string_view text);
    const engine::JsonValue& root() const { return root_; }

    // Field readers. A field without a default is required. `path` names the object in messages
    // ("levels[2].waves[0]"). Out-of-range values are reported and clamped into the range.
    int Int(const engine::JsonValue& object, const std::string& path, const char* name, std::optional<int> fallback,
            int min = INT_MIN, int max = INT_MAX);
    float Float(const engine::JsonValue& object, const std::string& path, const char* name,
                std::optional<float> fallback, float min = -FLT_MAX, float max = FLT_MAX);
    bool Bool(const engine::JsonValue& object, const std::string& path, const char* name, std::optional<bool> fallback);
    std::string String(const engine::JsonValue& object, const std::string& path, const char* name,
                       std::optional<std::string> fallback, bool allowEmpty = false);
    // An array member; required ones must have at least `minSize` entries. Empty when absent or wrong.
    const engine::JsonValue& Array(const engine::JsonValue& object, const std::string& path, const char* name,
                                   bool required, size_t minSize = 0);
    // Colour "#RRGGBB" / "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    glm::vec4 Color(const engine::JsonValue& object, const std::string& path, const char* name,
                    std::optional<glm::vec4> fallback);
    glm::vec3 Vec3(const engine::JsonValue& object, const std::string& path, const char* name,
                   std::optional<glm::vec3> fallback);

    // Checks that `object` is a JSON object; reports it otherwise.
    bool ExpectObject(const engine::JsonValue& object, const std::string& path);
    void Error(const std::string& path, const std::string& message);
    static std::string Join(const std::string& path, const char* name);
    static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

    const std::string& file() const { return file_; }

private:
    const engine::JsonValue* Member(const engine::JsonValue& object, const std::string& path, const char* name,
                                    bool required);

    std::string file_;
    std::vector<std::string>& errors_;
    engine::JsonValue root_;
};

}  // namespace game
