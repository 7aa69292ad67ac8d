// Checked reading of content data files.
#include "content/database/ContentReader.h"

#include <charconv>
#include <cmath>

#include "engine/Files.h"

namespace game {

namespace {
// Shortest text that reads back as the same float (content numbers are floats).
std::string Number(double d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(d));
    return std::string(buf, res.ptr);
}

// "must be at least 1", "must be at most 3" or "must be in [1, 3]".
std::string RangeText(const std::string& min, const std::string& max, bool unboundedBelow, bool unboundedAbove) {
    if (unboundedAbove) return "must be at least " + min;
    if (unboundedBelow) return "must be at most " + max;
    return "must be in [" + min + ", " + max + "]";
}

const engine::JsonValue& EmptyArray() {
    static const engine::JsonValue empty = engine::JsonValue::array();
    return empty;
}
}  // namespace

bool ContentReader::Load(const std::string& path) {
    engine::ReadResult read = engine::Files::ReadText(path);
    if (!read.ok) {
        errors_.push_back(file_ + ": cannot read: " + (read.missing ? std::string("file not found") : read.error));
        return false;
    }
    return LoadText(read.text);
}

bool ContentReader::LoadText(std::string_view text) {
    std::string error;
    if (!engine::ParseJson(text, root_, error)) {
        errors_.push_back(file_ + ": not valid JSON: " + error);
        root_ = engine::JsonValue::object();
        return false;
    }
    return true;
}

std::string ContentReader::Join(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

void ContentReader::Error(const std::string& path, const std::string& message) {
    errors_.push_back(file_ + ": " + (path.empty() ? std::string("(top)") : path) + ": " + message);
}

bool ContentReader::ExpectObject(const engine::JsonValue& object, const std::string& path) {
    if (object.is_object()) return true;
    Error(path, "expected an object");
    return false;
}

const engine::JsonValue* ContentReader::Member(const engine::JsonValue& object, const std::string& path,
                                               const char* name, bool required) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        if (required) Error(Join(path, name), "missing required field");
        return nullptr;
    }
    return &*it;
}

int ContentReader::Int(const engine::JsonValue& object, const std::string& path, const char* name,
                       std::optional<int> fallback, int min, int max) {
    const int def = fallback.value_or(min > 0 ? min : (max < 0 ? max : 0));
    const engine::JsonValue* v = Member(object, path, name, !fallback.has_value());
    if (!v) return def;
    if (!v->is_number_integer() && !v->is_number_unsigned()) {
        Error(Join(path, name), "expected an integer");
        return def;
    }
    const long long n = v->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                      v->get<unsigned long long>(), LLONG_MAX))
                                                : v->get<long long>();
    if (n < min || n > max) {
        Error(Join(path, name), RangeText(std::to_string(min), std::to_string(max), min == INT_MIN, max == INT_MAX) + " (got " + std::to_string(n) + ")");
        return static_cast<int>(n < min ? min : max);
    }
    return static_cast<int>(n);
}

float ContentReader::Float(const engine::JsonValue& object, const std::string& path, const char* name,
                           std::optional<float> fallback, float min, float max) {
    const float def = fallback.value_or(min > 0 ? min : (max < 0 ? max : 0.0f));
    const engine::JsonValue* v = Member(object, path, name, !fallback.has_value());
    if (!v) return def;
    if (!v->is_number()) {
        Error(Join(path, name), "expected a number");
        return def;
    }
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
        Error(Join(path, name), RangeText(Number(min), Number(max), min == -FLT_MAX, max == FLT_MAX) + " (got " + Number(d) + ")");
        return std::isfinite(d) ? (d < min ? min : max) : def;
    }
    return static_cast<float>(d);
}

bool ContentReader::Bool(const engine::JsonValue& object, const std::string& path, const char* name,
                         std::optional<bool> fallback) {
    const engine::JsonValue* v = Member(object, path, name, !fallback.has_value());
    if (!v) return fallback.value_or(false);
    if (!v->is_boolean()) {
        Error(Join(path, name), "expected true or false");
        return fallback.value_or(false);
    }
    return v->get<bool>();
}

std::string ContentReader::String(const engine::JsonValue& object, const std::string& path, const char* name,
                                  std::optional<std::string> fallback, bool allowEmpty) {
    const engine::JsonValue* v = Member(object, path, name, !fallback.has_value());
    if (!v) return fallback.value_or(std::string());
    if (!v->is_string()) {
        Error(Join(path, name), "expected a string");
        return fallback.value_or(std::string());
    }
    std::string s = v->get<std::string>();
    if (s.empty() && !allowEmpty) Error(Join(path, name), "must not be empty");
    return s;
}

const engine::JsonValue& ContentReader::Array(const engine::JsonValue& object, const std::string& path,
                                              const char* name, bool required, size_t minSize) {
    const engine::JsonValue* v = Member(object, path, name, required);
    if (!v) return EmptyArray();
    if (!v->is_array()) {
        Error(Join(path, name), "expected an array");
        return EmptyArray();
    }
    if (required && v->size() < minSize)
        Error(Join(path, name), "needs at least " + std::to_string(minSize) + " entries (got " +
                                    std::to_string(v->size()) + ")");
    return *v;
}

glm::vec4 ContentReader::Color(const engine::JsonValue& object, const std::string& path, const char* name,
                               std::optional<glm::vec4> fallback) {
    const glm::vec4 def = fallback.value_or(glm::vec4(1));
    const engine::JsonValue* v = Member(object, path, name, !fallback.has_value());
    if (!v) return def;
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        unsigned value = 0;
        const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         std::from_chars(s.data() + 1, s.data() + s.size(), value, 16).ptr == s.data() + s.size();
        if (!hex) {
            Error(Join(path, name), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\" (got \"" + s + "\")");
            return def;
        }
        if (s.size() == 7) value = (value << 8) | 0xFFu;
        return glm::vec4(((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f,
                         ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f);
    }
    if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        glm::vec4 c(1);
        for (size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_number()) {
                Error(Join(path, name), "colour components must be numbers");
                return def;
            }
            c[static_cast<int>(i)] = (*v)[i].get<float>();
        }
        return c;
    }
    Error(Join(path, name), "expected a colour");
    return def;
}

glm::vec3 ContentReader::Vec3(const engine::JsonValue& object, const std::string& path, const char* name,
                              std::optional<glm::vec3> fallback) {
    const glm::vec3 def = fallback.value_or(glm::vec3(0));
    const engine::JsonValue* v = Member(object, path, name, !fallback.has_value());
    if (!v) return def;
    if (!v->is_array() || v->size() != 3) {
        Error(Join(path, name), "expected [x, y, z]");
        return def;
    }
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        if (!(*v)[static_cast<size_t>(i)].is_number()) {
            Error(Join(path, name), "expected [x, y, z] numbers");
            return def;
        }
        out[i] = (*v)[static_cast<size_t>(i)].get<float>();
    }
    return out;
}

}  // namespace game
