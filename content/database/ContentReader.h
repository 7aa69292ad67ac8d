// Reads one content data file with checks: every problem is recorded as "file: path.field: what",
// and a sane default is returned so loading goes on and reports every fault at once. The reader
// records each member it was asked for, so that whatever the file holds beyond that is reported
// as an unknown field (most likely a misspelt one whose default would otherwise be used silently).
#pragma once

#include <climits>
#include <cfloat>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"

namespace game {

// One entry of a fixed list of names, for ContentReader::Choice.
template <class E>
struct Named {
    const char* name;
    E value;
};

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
    // ("levels[2].waves[0]"). Out-of-range values are reported as written in the file and clamped
    // into the range.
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
    // A required member that must be an object; null (reported) otherwise.
    const engine::JsonValue* Object(const engine::JsonValue& object, const std::string& path, const char* name);
    // Colour "#RRGGBB" / "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    glm::vec4 Color(const engine::JsonValue& object, const std::string& path, const char* name,
                    std::optional<glm::vec4> fallback);
    glm::vec3 Vec3(const engine::JsonValue& object, const std::string& path, const char* name,
                   std::optional<glm::vec3> fallback);
    // A required name from a fixed list; empty after reporting an unknown or missing one.
    template <class E, size_t N>
    std::optional<E> Choice(const engine::JsonValue& object, const std::string& path, const char* name,
                            const Named<E> (&table)[N], const char* what);
    // Whether the member is present (and not null); counts as read.
    bool Has(const engine::JsonValue& object, const char* name);

    // Calls fn(element, path) for every element of `array` that is an object; reports the others.
    template <class Fn>
    void ForEachObject(const engine::JsonValue& array, const std::string& path, Fn fn);

    // Reports every member of the file that no reader asked for: "file: path.field: unknown field".
    // Call once, after the whole file was read.
    void ReportUnread();

    // Checks that `object` is a JSON object; reports it otherwise.
    bool ExpectObject(const engine::JsonValue& object, const std::string& path);
    void Error(const std::string& path, const std::string& message);
    // Errors reported so far (of every file of the load): a reader compares counts to see whether a
    // part it read was sound.
    size_t ErrorCount() const { return errors_.size(); }
    static std::string Join(const std::string& path, const char* name);
    static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

    const std::string& file() const { return file_; }

private:
    const engine::JsonValue* Member(const engine::JsonValue& object, const std::string& path, const char* name,
                                    bool required);
    void MarkRead(const engine::JsonValue& object, const char* name);
    void ReportUnread(const engine::JsonValue& value, const std::string& path);
    // The number at `at` as the file spells it (integers are exact in the parsed value; other
    // numbers are looked up in the text, so 1e39 does not read back as inf).
    std::string Written(const engine::JsonValue& number, const std::string& at);
    static std::string Choices(const char* const* names, size_t count);

    std::string file_;
    std::vector<std::string>& errors_;
    engine::JsonValue root_;
    std::string text_;
    // Member names read, per object of root_ (which never changes after loading).
    std::map<const engine::JsonValue*, std::set<std::string, std::less<>>> read_;
    // Path → text of each non-integer number, filled on the first out-of-range report.
    std::optional<std::map<std::string, std::string, std::less<>>> numberTexts_;
};

template <class E, size_t N>
std::optional<E> ContentReader::Choice(const engine::JsonValue& object, const std::string& path, const char* name,
                                       const Named<E> (&table)[N], const char* what) {
    const std::string text = String(object, path, name, std::nullopt);
    if (text.empty()) return std::nullopt;
    const char* names[N];
    for (size_t i = 0; i < N; ++i) {
        if (text == table[i].name) return table[i].value;
        names[i] = table[i].name;
    }
    Error(Join(path, name), "unknown " + std::string(what) + " \"" + text + "\" (expected " + Choices(names, N) + ")");
    return std::nullopt;
}

template <class Fn>
void ContentReader::ForEachObject(const engine::JsonValue& array, const std::string& path, Fn fn) {
    for (size_t i = 0; i < array.size(); ++i) {
        const std::string at = Index(path, i);
        if (ExpectObject(array[i], at)) fn(array[i], at);
    }
}

}  // namespace game
