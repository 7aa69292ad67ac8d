// Reading the backend's answers into their records.
#include "sdk/BeaconlyticsResponse.h"

#include <charconv>
#include <cstddef>
#include <limits>

namespace beacon {

namespace {

// Copies the members a record knows from a parsed JSON object into its fields. The
// ReadBeaconlyticsResponse overloads first check through RequireObject that the body is an object,
// then ReadString and ReadInt32 look up members with Member and write a field only when the value
// fits. A missing or unusable member is therefore no error: the call succeeds and the field keeps
// what it held.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, independent of the locale; other bytes must match exactly.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The member whose key equals `name` without regard to case (an exact match wins), or nullptr.
const engine::JsonValue* Member(const engine::JsonValue& object, std::string_view name) {
    // Needs an object, since key() throws on array iterators. The result points into that object
    // and is valid only while it lives unchanged.
    const engine::JsonValue* found = nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == name) return &it.value();
        // Remembers the first loose match but keeps searching: in {"gaid":"a","GaID":"b"} a lookup
        // of "GaID" gives "b".
        if (!found && SameIgnoringCase(it.key(), name)) found = &it.value();
    }
    return found;
}

void ReadString(const engine::JsonValue& object, std::string_view name, std::string& out) {
    const engine::JsonValue* value = Member(object, name);
    if (!value) return;
    // Integers are accepted as text, so 42 reads as "42"; fractions, booleans and null leave the
    // field alone.
    if (value->is_string()) out = value->get<std::string>();
    else if (value->is_number_integer()) out = value->dump();
}

void ReadInt32(const engine::JsonValue& object, std::string_view name, int32_t& out) {
    const engine::JsonValue* value = Member(object, name);
    if (!value) return;
    if (value->is_number_integer()) {
        // Unsigned values are compared as uint64_t, because one above the int64_t range would wrap
        // if read as signed. 2147483648 is one too large and is ignored, not clamped.
        if (value->is_number_unsigned()) {
            const uint64_t v = value->get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) out = static_cast<int32_t>(v);
        } else {
            const int64_t v = value->get<int64_t>();
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) out = static_cast<int32_t>(v);
        }
    } else if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        int32_t parsed = 0;
        // The whole text must be consumed: "12" and "-3" are taken, while "12a", " 12", "+12" and
        // "" leave the field unchanged.
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (ec == std::errc() && ptr == text.data() + text.size()) out = parsed;
    }
}

bool RequireObject(const engine::JsonValue& body, std::string& error) {
    if (body.is_object()) return true;
    error = "response is not a JSON object";
    return false;
}

}  // namespace

bool ReadBeaconlyticsResponse(const engine::JsonValue& body, BeaconlyticsResponseNewSession& out, std::string& error) {
    if (!RequireObject(body, error)) return false;
    ReadString(body, "GaID", out.GaID);
    ReadString(body, "BuID", out.BuID);
    ReadString(body, "DeID", out.DeID);
    ReadString(body, "GeID", out.GeID);
    ReadString(body, "SeID", out.SeID);
    ReadInt32(body, "SeNo", out.SeNo);
    return true;
}

bool ReadBeaconlyticsResponse(const engine::JsonValue& body, BeaconlyticsResponseHandleRemoteConfig& out, std::string& error) {
    if (!RequireObject(body, error)) return false;
    // Strictly a boolean: "true" or 1 leaves the flag at its default.
    if (const engine::JsonValue* t = Member(body, "T"); t && t->is_boolean()) out.T = t->get<bool>();
    ReadString(body, "ExID", out.ExID);
    ReadString(body, "ExIDX", out.ExIDX);
    // Stored as a copy, so the record does not depend on the body's lifetime.
    if (const engine::JsonValue* rc = Member(body, "Rc"); rc && rc->is_object()) out.Rc = nlohmann::json(*rc);
    return true;
}

bool ReadBeaconlyticsResponse(const engine::JsonValue& body, BeaconlyticsResponseCustomEvent&, std::string& error) {
    return RequireObject(body, error);
}

bool ReadBeaconlyticsResponse(const engine::JsonValue& body, BeaconlyticsResponseHandleAttribution&, std::string& error) {
    return RequireObject(body, error);
}

}  // namespace beacon
