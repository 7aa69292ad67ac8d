// JSON of plain records by their public fields, in declaration order, on nlohmann::ordered_json.
//
// A record declares its fields once, after its definition and in the same namespace:
//
//     struct Data : SaveData { int currentLevel = 0; std::vector<Entry> entries; };
//     GK_JSON_FIELDS(Data, currentLevel, entries)
//     GK_JSON_FIELDS_DERIVED(Special, Data, bonus)      // Data's members first, then Special's
//
// Inside a class body (nested records, class templates) use GK_JSON_MEMBER_FIELDS(Type, ...) or
// GK_JSON_MEMBER_FIELDS_DERIVED(Type, Base, ...), which define the functions as hidden friends.
// Up to 85 fields per record. Each macro defines, found by argument-dependent lookup:
//     void ToJson(JsonValue&, const T&);
//     bool FromJson(const JsonValue&, T&, std::string& error);
//     bool ReadJson(const JsonValue&, T&, JsonReader&);   // the path-tracking form used for nesting
//
// Value forms. Written: integers and enumerations as JSON integers, bools, floats and doubles as
// numbers that read back to the same value (NaN and infinities are written as 0 with a warning),
// strings, std::vector / std::array as arrays, std::optional as the value or null, records as
// objects, glm vectors as {"x","y"[,"z"[,"w"]]} with the component type's form, JsonValue as is.
// Read: on top of the values already in the record (RecordFromText starts from a fresh record);
// missing members keep their values, unknown members are ignored. A value of the wrong type (null
// included, except for std::optional), a fractional number or one out of range for an integer
// field, or a number out of range for a float fails, with an error naming the member:
// "data[2].value: expected integer".
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine {

using JsonValue = nlohmann::ordered_json;

// Texts nested deeper than this (arrays and objects) are rejected by ParseJson.
inline constexpr int JSON_MAX_DEPTH = 64;

// Parses one JSON text; never throws. On failure `error` says where and why.
[[nodiscard]] bool ParseJson(std::string_view text, JsonValue& out, std::string& error);
// Compact text; invalid UTF-8 in strings is replaced by U+FFFD rather than failing.
std::string DumpJson(const JsonValue& value);

// Reading state: the path of the member being read and the first error met.
class JsonReader {
public:
    template <class T>
    bool Member(const JsonValue& object, const char* name, T& value);
    template <class T>
    bool Element(const JsonValue& array, size_t index, T& value);

    // Records the error at the current path; always returns false.
    bool Fail(std::string_view message);
    bool ExpectObject(const JsonValue& value);

    const std::string& Error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

// --- Writing ---------------------------------------------------------------------------------
// Scalars are constrained templates so that nothing converts implicitly into a JSON form.

template <class T>
    requires std::same_as<T, bool>
void ToJson(JsonValue& j, T value) {
    j = value;
}
template <class T>
    requires std::integral<T> && (!std::same_as<T, bool>)
void ToJson(JsonValue& j, T value) {
    j = value;
}
template <class T>
    requires std::is_enum_v<T>
void ToJson(JsonValue& j, T value) {
    j = static_cast<std::underlying_type_t<T>>(value);
}
template <class T>
    requires std::same_as<T, float> || std::same_as<T, double>
void ToJson(JsonValue& j, T value);
template <class T>
    requires std::same_as<T, std::string> || std::same_as<T, JsonValue>
void ToJson(JsonValue& j, const T& value) {
    j = value;
}
template <class T>
void ToJson(JsonValue& j, const std::vector<T>& values);
template <class T, size_t N>
void ToJson(JsonValue& j, const std::array<T, N>& values);
template <class T>
void ToJson(JsonValue& j, const std::optional<T>& value);
template <glm::length_t L, class T, glm::qualifier Q>
void ToJson(JsonValue& j, const glm::vec<L, T, Q>& value);

// --- Reading ---------------------------------------------------------------------------------

bool ReadJson(const JsonValue& j, bool& value, JsonReader& reader);
bool ReadJson(const JsonValue& j, float& value, JsonReader& reader);
bool ReadJson(const JsonValue& j, double& value, JsonReader& reader);
bool ReadJson(const JsonValue& j, std::string& value, JsonReader& reader);
bool ReadJson(const JsonValue& j, JsonValue& value, JsonReader& reader);
template <class T>
    requires std::integral<T> && (!std::same_as<T, bool>)
bool ReadJson(const JsonValue& j, T& value, JsonReader& reader);
template <class T>
    requires std::is_enum_v<T>
bool ReadJson(const JsonValue& j, T& value, JsonReader& reader);
template <class T>
bool ReadJson(const JsonValue& j, std::vector<T>& values, JsonReader& reader);
template <class T, size_t N>
bool ReadJson(const JsonValue& j, std::array<T, N>& values, JsonReader& reader);
template <class T>
bool ReadJson(const JsonValue& j, std::optional<T>& value, JsonReader& reader);
template <glm::length_t L, class T, glm::qualifier Q>
bool ReadJson(const JsonValue& j, glm::vec<L, T, Q>& value, JsonReader& reader);

namespace json_detail {

// Unqualified calls from here see every overload above plus, by argument-dependent lookup, the
// ones the macros define next to each record.
template <class T>
void Write(JsonValue& j, const T& value) {
    ToJson(j, value);
}
template <class T>
bool Read(const JsonValue& j, T& value, JsonReader& reader) {
    return ReadJson(j, value, reader);
}
template <class T>
void WriteMember(JsonValue& object, const char* name, const T& value) {
    Write(object[name], value);
}
template <class T>
bool FromJson(const JsonValue& j, T& value, std::string& error) {
    JsonReader reader;
    if (!Read(j, value, reader)) {
        error = reader.Error();
        return false;
    }
    error.clear();
    return true;
}

void WriteFloat(JsonValue& j, float value);
void WriteDouble(JsonValue& j, double value);
std::string IntegerRangeText(long long minimum, unsigned long long maximum);

}  // namespace json_detail

// --- Records as text -------------------------------------------------------------------------

template <class T>
std::string RecordToText(const T& record) {
    JsonValue j;
    json_detail::Write(j, record);
    return DumpJson(j);
}

// Reads into a default-constructed T and moves it into `record` only on success.
template <class T>
[[nodiscard]] bool RecordFromText(std::string_view text, T& record, std::string& error) {
    JsonValue j;
    if (!ParseJson(text, j, error)) return false;
    T fresh{};
    if (!json_detail::FromJson(j, fresh, error)) return false;
    record = std::move(fresh);
    return true;
}

// --- Definitions -----------------------------------------------------------------------------

template <class T>
bool JsonReader::Member(const JsonValue& object, const char* name, T& value) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    const size_t mark = path_.size();
    if (!path_.empty()) path_ += '.';
    path_ += name;
    if (!json_detail::Read(*it, value, *this)) return false;
    path_.resize(mark);
    return true;
}

template <class T>
bool JsonReader::Element(const JsonValue& array, size_t index, T& value) {
    const size_t mark = path_.size();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    path_ += '[';
    path_.append(digits, end);
    path_ += ']';
    if (!json_detail::Read(array[index], value, *this)) return false;
    path_.resize(mark);
    return true;
}

template <class T>
    requires std::same_as<T, float> || std::same_as<T, double>
void ToJson(JsonValue& j, T value) {
    if constexpr (std::same_as<T, float>) {
        json_detail::WriteFloat(j, value);
    } else {
        json_detail::WriteDouble(j, value);
    }
}

template <class T>
void ToJson(JsonValue& j, const std::vector<T>& values) {
    j = JsonValue::array();
    j.get_ref<JsonValue::array_t&>().reserve(values.size());
    for (const auto& value : values) {
        j.push_back(nullptr);
        json_detail::Write(j.back(), static_cast<const T&>(value));
    }
}

template <class T, size_t N>
void ToJson(JsonValue& j, const std::array<T, N>& values) {
    j = JsonValue::array();
    j.get_ref<JsonValue::array_t&>().reserve(N);
    for (const T& value : values) {
        j.push_back(nullptr);
        json_detail::Write(j.back(), value);
    }
}

template <class T>
void ToJson(JsonValue& j, const std::optional<T>& value) {
    if (value) {
        json_detail::Write(j, *value);
    } else {
        j = nullptr;
    }
}

template <glm::length_t L, class T, glm::qualifier Q>
void ToJson(JsonValue& j, const glm::vec<L, T, Q>& value) {
    static constexpr const char* NAMES[] = {"x", "y", "z", "w"};
    j = JsonValue::object();
    for (glm::length_t i = 0; i < L; ++i) json_detail::WriteMember(j, NAMES[i], value[i]);
}

template <class T>
    requires std::integral<T> && (!std::same_as<T, bool>)
bool ReadJson(const JsonValue& j, T& value, JsonReader& reader) {
    using Limits = std::numeric_limits<T>;
    const auto outOfRange = [&] {
        return reader.Fail("integer out of range " + json_detail::IntegerRangeText(Limits::min(), Limits::max()));
    };
    if (j.is_number_unsigned()) {
        const auto number = j.get<uint64_t>();
        if (!std::in_range<T>(number)) return outOfRange();
        value = static_cast<T>(number);
    } else if (j.is_number_integer()) {
        const auto number = j.get<int64_t>();
        if (!std::in_range<T>(number)) return outOfRange();
        value = static_cast<T>(number);
    } else if (j.is_number_float()) {
        // 3.0 is an integer written by a lenient writer; 3.5 is not.
        const double number = j.get<double>();
        if (!std::isfinite(number) || std::trunc(number) != number) return reader.Fail("expected integer");
        const double below = static_cast<double>(Limits::min());
        const double above = std::ldexp(1.0, Limits::digits);
        if (number < below || number >= above) return outOfRange();
        value = static_cast<T>(number);
    } else {
        return reader.Fail("expected integer");
    }
    return true;
}

template <class T>
    requires std::is_enum_v<T>
bool ReadJson(const JsonValue& j, T& value, JsonReader& reader) {
    auto number = static_cast<std::underlying_type_t<T>>(value);
    if (!ReadJson(j, number, reader)) return false;
    value = static_cast<T>(number);
    return true;
}

template <class T>
bool ReadJson(const JsonValue& j, std::vector<T>& values, JsonReader& reader) {
    if (!j.is_array()) return reader.Fail("expected array");
    std::vector<T> result;
    result.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        T element{};
        if (!reader.Element(j, i, element)) return false;
        result.push_back(std::move(element));
    }
    values = std::move(result);
    return true;
}

// A shorter array keeps the remaining elements; a longer one would lose data, so it fails.
template <class T, size_t N>
bool ReadJson(const JsonValue& j, std::array<T, N>& values, JsonReader& reader) {
    if (!j.is_array()) return reader.Fail("expected array");
    if (j.size() > N) return reader.Fail("expected at most " + std::to_string(N) + " elements");
    for (size_t i = 0; i < j.size(); ++i) {
        if (!reader.Element(j, i, values[i])) return false;
    }
    return true;
}

template <class T>
bool ReadJson(const JsonValue& j, std::optional<T>& value, JsonReader& reader) {
    if (j.is_null()) {
        value.reset();
        return true;
    }
    T inner = value.value_or(T{});
    if (!json_detail::Read(j, inner, reader)) return false;
    value = std::move(inner);
    return true;
}

template <glm::length_t L, class T, glm::qualifier Q>
bool ReadJson(const JsonValue& j, glm::vec<L, T, Q>& value, JsonReader& reader) {
    static constexpr const char* NAMES[] = {"x", "y", "z", "w"};
    if (!reader.ExpectObject(j)) return false;
    for (glm::length_t i = 0; i < L; ++i) {
        if (!reader.Member(j, NAMES[i], value[i])) return false;
    }
    return true;
}

}  // namespace engine

// --- Field-list macros -----------------------------------------------------------------------

// A FOR_EACH over up to 85 arguments: each rescan level multiplies the expansion depth by four.
#define GK_JSON_PARENS ()
#define GK_JSON_EXPAND(...) GK_JSON_EXPAND2(GK_JSON_EXPAND2(GK_JSON_EXPAND2(GK_JSON_EXPAND2(__VA_ARGS__))))
#define GK_JSON_EXPAND2(...) GK_JSON_EXPAND1(GK_JSON_EXPAND1(GK_JSON_EXPAND1(GK_JSON_EXPAND1(__VA_ARGS__))))
#define GK_JSON_EXPAND1(...) GK_JSON_EXPAND0(GK_JSON_EXPAND0(GK_JSON_EXPAND0(GK_JSON_EXPAND0(__VA_ARGS__))))
#define GK_JSON_EXPAND0(...) __VA_ARGS__
#define GK_JSON_FOR_EACH(macro, ...) __VA_OPT__(GK_JSON_EXPAND(GK_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define GK_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(GK_JSON_FOR_EACH_AGAIN GK_JSON_PARENS(macro, __VA_ARGS__))
#define GK_JSON_FOR_EACH_AGAIN() GK_JSON_FOR_EACH_STEP

#define GK_JSON_DETAIL_WRITE_FIELD(field) ::engine::json_detail::WriteMember(j, #field, v.field);
#define GK_JSON_DETAIL_READ_FIELD(field) &&r.Member(j, #field, v.field)

#define GK_JSON_DETAIL_DEFINE(SPECIFIER, Type, WRITE_BASE, READ_BASE, ...)                           \
    SPECIFIER void ToJson(::engine::JsonValue& j, const Type& v) {                                  \
        j = ::engine::JsonValue::object();                                                           \
        WRITE_BASE                                                                                   \
        GK_JSON_FOR_EACH(GK_JSON_DETAIL_WRITE_FIELD, __VA_ARGS__)                                    \
        (void)v;                                                                                     \
    }                                                                                                \
    SPECIFIER bool ReadJson(const ::engine::JsonValue& j, Type& v, ::engine::JsonReader& r) {       \
        (void)v;                                                                                     \
        return r.ExpectObject(j) READ_BASE GK_JSON_FOR_EACH(GK_JSON_DETAIL_READ_FIELD, __VA_ARGS__); \
    }                                                                                                \
    SPECIFIER bool FromJson(const ::engine::JsonValue& j, Type& v, ::std::string& error) {          \
        return ::engine::json_detail::FromJson(j, v, error);                                         \
    }

#define GK_JSON_DETAIL_WRITE_BASE(Base) ::engine::json_detail::Write(j, static_cast<const Base&>(v));
#define GK_JSON_DETAIL_READ_BASE(Base) &&::engine::json_detail::Read(j, static_cast<Base&>(v), r)

#define GK_JSON_FIELDS(Type, ...) GK_JSON_DETAIL_DEFINE(inline, Type, , , __VA_ARGS__)
#define GK_JSON_FIELDS_DERIVED(Type, Base, ...) \
    GK_JSON_DETAIL_DEFINE(inline, Type, GK_JSON_DETAIL_WRITE_BASE(Base), GK_JSON_DETAIL_READ_BASE(Base), __VA_ARGS__)
#define GK_JSON_MEMBER_FIELDS(Type, ...) GK_JSON_DETAIL_DEFINE(friend, Type, , , __VA_ARGS__)
#define GK_JSON_MEMBER_FIELDS_DERIVED(Type, Base, ...) \
    GK_JSON_DETAIL_DEFINE(friend, Type, GK_JSON_DETAIL_WRITE_BASE(Base), GK_JSON_DETAIL_READ_BASE(Base), __VA_ARGS__)
