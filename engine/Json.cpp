// Scalar conversions, bounded parsing and compact output for the record JSON layer.
#include "engine/Json.h"

#include <exception>

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {

namespace {

// Doubles at or beyond this round to infinity as floats: FLT_MAX plus half its last step.
constexpr double FLOAT_OVERFLOW = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103

// nlohmann recurses when copying and dumping, so deep texts are refused before parsing. The scan
// follows strings (and their escapes) so that brackets inside them do not count.
bool CheckDepth(std::string_view text, std::string& error) {
    int depth = 0;
    size_t line = 1;
    size_t lineStart = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '\n':
                ++line;
                lineStart = i + 1;
                break;
            case '[':
            case '{':
                if (++depth > JSON_MAX_DEPTH) {
                    error = fmt::format("parse error at line {}, column {}: nesting deeper than {} levels", line,
                                        i - lineStart + 1, JSON_MAX_DEPTH);
                    return false;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return true;
}

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ...".
std::string WithoutExceptionTag(const char* what) {
    std::string_view text(what);
    if (text.starts_with("[json.exception.")) {
        const size_t close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

bool ReadNumber(const JsonValue& j, double& number, JsonReader& reader) {
    if (!j.is_number()) return reader.Fail("expected number");
    number = j.get<double>();
    if (!std::isfinite(number)) return reader.Fail("number out of range");
    return true;
}

}  // namespace

bool ParseJson(std::string_view text, JsonValue& out, std::string& error) {
    if (!CheckDepth(text, error)) return false;
    try {
        out = JsonValue::parse(text.data(), text.data() + text.size());
    } catch (const std::exception& e) {
        error = WithoutExceptionTag(e.what());
        return false;
    }
    error.clear();
    return true;
}

std::string DumpJson(const JsonValue& value) {
    try {
        return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
    } catch (const std::exception& e) {
        // Only allocation failure is left once invalid UTF-8 is replaced.
        Log::Error(std::string("JSON output failed: ") + e.what());
        return {};
    }
}

bool JsonReader::Fail(std::string_view message) {
    if (path_.empty()) {
        error_ = message;
    } else {
        error_.reserve(path_.size() + 2 + message.size());
        error_ = path_;
        error_ += ": ";
        error_ += message;
    }
    return false;
}

bool JsonReader::ExpectObject(const JsonValue& value) { return value.is_object() || Fail("expected object"); }

bool ReadJson(const JsonValue& j, bool& value, JsonReader& reader) {
    if (!j.is_boolean()) return reader.Fail("expected boolean");
    value = j.get<bool>();
    return true;
}

bool ReadJson(const JsonValue& j, float& value, JsonReader& reader) {
    double number = 0;
    if (!ReadNumber(j, number, reader)) return false;
    if (std::fabs(number) >= FLOAT_OVERFLOW) return reader.Fail("number out of range for float");
    value = static_cast<float>(number);
    return true;
}

bool ReadJson(const JsonValue& j, double& value, JsonReader& reader) {
    double number = 0;
    if (!ReadNumber(j, number, reader)) return false;
    value = number;
    return true;
}

bool ReadJson(const JsonValue& j, std::string& value, JsonReader& reader) {
    if (!j.is_string()) return reader.Fail("expected string");
    value = j.get_ref<const std::string&>();
    return true;
}

bool ReadJson(const JsonValue& j, JsonValue& value, JsonReader&) {
    value = j;
    return true;
}

namespace json_detail {

// A float goes out as the double nearest to its shortest decimal form, so 0.1f is written "0.1"
// rather than "0.10000000149011612"; both read back to 0.1f, the short one is also readable.
void WriteFloat(JsonValue& j, float value) {
    if (!std::isfinite(value)) {
        Log::Warning(std::string("JSON: a non-finite float (") + (std::isnan(value) ? "NaN" : "infinity") +
                     ") was written as 0");
        j = 0.0;
        return;
    }
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    const auto parsed = std::from_chars(text, written.ptr, shortest);
    // The check guards against the rare decimal whose double lies on a float rounding midpoint.
    if (written.ec == std::errc() && parsed.ec == std::errc() && std::fabs(shortest) < FLOAT_OVERFLOW &&
        static_cast<float>(shortest) == value) {
        j = shortest;
    } else {
        j = static_cast<double>(value);
    }
}

void WriteDouble(JsonValue& j, double value) {
    if (!std::isfinite(value)) {
        Log::Warning(std::string("JSON: a non-finite double (") + (std::isnan(value) ? "NaN" : "infinity") +
                     ") was written as 0");
        j = 0.0;
        return;
    }
    j = value;
}

std::string IntegerRangeText(long long minimum, unsigned long long maximum) {
    return fmt::format("[{}, {}]", minimum, maximum);
}

}  // namespace json_detail

}  // namespace engine
