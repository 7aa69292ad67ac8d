// Checked reading of content data files.
#include "content/database/ContentReader.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/Files.h"

namespace game {

namespace {
// Shortest text that reads back as the same float (content numbers are floats).
std::string Number(double d) {
    char buf[64];
    // The cast to float comes first: a limit of 0.1f widened to double would otherwise print as
    // 0.10000000149011612 instead of 0.1.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(d));
    return std::string(buf, res.ptr);
}

// "must be 3", "must be at least 1", "must be at most 3" or "must be in [1, 3]".
std::string RangeText(const std::string& min, const std::string& max, bool unboundedBelow, bool unboundedAbove) {
    // Tested first, so a range of one value reads as that value even if it is also an extreme of
    // the type.
    if (min == max) return "must be " + min;
    // With no real bound on either side, the type's own limits are shown; this happens when a
    // value does not fit the type at all.
    if (unboundedAbove && unboundedBelow) return "must be in [" + min + ", " + max + "]";
    if (unboundedAbove) return "must be at least " + min;
    if (unboundedBelow) return "must be at most " + max;
    return "must be in [" + min + ", " + max + "]";
}

const engine::JsonValue& EmptyArray() {
    // Static, because Array hands out a reference to it. Callers can loop over the result without
    // testing for a missing field.
    static const engine::JsonValue empty = engine::JsonValue::array();
    return empty;
}

// Collects the text of every non-integer number of a JSON text by its path ("levels[2].reward").
class NumberTexts : public nlohmann::json_sax<engine::JsonValue> {
public:
    explicit NumberTexts(std::map<std::string, std::string, std::less<>>& out) : out_(out) {}

    // Values that are not recorded still go through Value(), since each one takes up a place in
    // its array. Skipping one would shift the paths of the numbers after it.
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    // The parser passes the number's source text along with its value; that text is what gets
    // stored.
    bool number_float(number_float_t, const string_t& text) override {
        out_[NextPath()] = text;
        return true;
    }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        // Kept until the member's value arrives, when NextPath joins it to the object's path.
        frames_.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    // Returning false stops the parse. Texts gathered up to that point stay in the map.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // One open object or array. `next` is the index of the coming element and is used for arrays;
    // `key` is the latest member name and is used for objects.
    struct Frame {
        std::string path;
        bool array = false;
        size_t next = 0;
        std::string key;
    };

    // Gives the path of the value about to be handled and, in an array, moves on to the next
    // index. It must therefore be called exactly once per value. In the array "levels", two calls
    // give "levels[0]" and then "levels[1]". The root has an empty path.
    std::string NextPath() {
        if (frames_.empty()) return {};
        Frame& f = frames_.back();
        return f.array ? ContentReader::Index(f.path, f.next++) : ContentReader::Join(f.path, f.key.c_str());
    }
    bool Value() {
        // Called for its effect on the index; the path itself is not needed.
        NextPath();
        return true;
    }
    bool Open(bool array) {
        // NextPath runs before the push, so it still sees the parent: the parent's index advances
        // and the new frame stores its own full path.
        frames_.push_back(Frame{NextPath(), array, 0, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }

    std::map<std::string, std::string, std::less<>>& out_;
    // The innermost open container is last; empty before the root opens and after it closes.
    std::vector<Frame> frames_;
};
}  // namespace

bool ContentReader::Load(const std::string& path) {
    engine::ReadResult read = engine::Files::ReadText(path);
    if (!read.ok) {
        // A missing file gets a plain message; other failures carry the file layer's own text.
        errors_.push_back(file_ + ": cannot read: " + (read.missing ? std::string("file not found") : read.error));
        return false;
    }
    return LoadText(read.text);
}

bool ContentReader::LoadText(std::string_view text) {
    std::string error;
    if (!engine::ParseJson(text, root_, error)) {
        errors_.push_back(file_ + ": not valid JSON: " + error);
        // A failed parse leaves an empty object, so later reads find no members instead of half a
        // document.
        root_ = engine::JsonValue::object();
        return false;
    }
    // Kept because Written may parse it a second time to recover how a number was spelled.
    text_ = text;
    return true;
}

// Gives a number as the file spells it, for error messages. Integers are exact in the parsed
// value, but a float has lost its spelling: 1.50 and 1.5 parse alike. `at` must be the same path
// that NumberTexts builds, or the lookup misses.
std::string ContentReader::Written(const engine::JsonValue& number, const std::string& at) {
    if (number.is_number_unsigned()) return std::to_string(number.get<unsigned long long>());
    if (number.is_number_integer()) return std::to_string(number.get<long long>());
    // The second parse is done at most once per text and only when a float has to be reported, so
    // a file without such faults does not pay for it.
    if (!numberTexts_) {
        numberTexts_.emplace();
        NumberTexts texts(*numberTexts_);
        engine::JsonValue::sax_parse(text_, &texts);
    }
    auto it = numberTexts_->find(at);
    // If the path is not in the map, the shortest float text stands in.
    return it != numberTexts_->end() ? it->second : Number(number.get<double>());
}

std::string ContentReader::Choices(const char* const* names, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        // The last name is joined with "or", the others with commas: three names give "A, B or C".
        if (i > 0) out += i + 1 == count ? " or " : ", ";
        out += names[i];
    }
    return out;
}

void ContentReader::MarkRead(const engine::JsonValue& object, const char* name) {
    // Keyed by the object's address, so the parsed tree must not be copied or changed between
    // reading and ReportUnread.
    std::set<std::string, std::less<>>& names = read_[&object];
    // The lookup by view avoids building a string when the name is already marked.
    if (!names.contains(std::string_view(name))) names.emplace(name);
}

bool ContentReader::Has(const engine::JsonValue& object, const char* name) {
    if (!object.is_object()) return false;
    // Asking counts as reading, so a field that is tested with Has and then ignored is not
    // reported as unknown.
    MarkRead(object, name);
    auto it = object.find(name);
    return it != object.end() && !it->is_null();
}

const engine::JsonValue* ContentReader::Object(const engine::JsonValue& object, const std::string& path,
                                               const char* name) {
    // A required member: absence is reported by Member and a wrong type by ExpectObject, so a null
    // result has had its error, unless `object` itself was no object.
    const engine::JsonValue* v = Member(object, path, name, true);
    return v && ExpectObject(*v, Join(path, name)) ? v : nullptr;
}

void ContentReader::ReportUnread() { ReportUnread(root_, ""); }

// Objects nobody read from are not descended into: their parent's member is reported instead.
void ContentReader::ReportUnread(const engine::JsonValue& value, const std::string& path) {
    if (value.is_array()) {
        // Elements that are plain values return at once below; nested arrays and objects are
        // searched further.
        for (size_t i = 0; i < value.size(); ++i) ReportUnread(value[i], Index(path, i));
        return;
    }
    if (!value.is_object()) return;
    // No entry means nothing was asked of this object, so each of its members is reported. This
    // can happen to the root or to an array's element.
    auto read = read_.find(&value);
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string at = Join(path, it.key().c_str());
        // Only members that were read are searched deeper. An unknown object is thus one error,
        // not one for each field inside it.
        if (read != read_.end() && read->second.contains(std::string_view(it.key())))
            ReportUnread(*it, at);
        else
            Error(at, "unknown field");
    }
}

std::string ContentReader::Join(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

void ContentReader::Error(const std::string& path, const std::string& message) {
    // Gives for example "levels.json: spawners[0].name: must not be empty"; "(top)" stands for the
    // root's empty path.
    errors_.push_back(file_ + ": " + (path.empty() ? std::string("(top)") : path) + ": " + message);
}

bool ContentReader::ExpectObject(const engine::JsonValue& object, const std::string& path) {
    if (object.is_object()) return true;
    Error(path, "expected an object");
    return false;
}

// The common step of the typed getters: it marks the name as read and finds the value. A JSON null
// counts as absent. A parent that is not an object gives null without an error here, as its type
// is checked by ExpectObject.
const engine::JsonValue* ContentReader::Member(const engine::JsonValue& object, const std::string& path,
                                               const char* name, bool required) {
    if (!object.is_object()) return nullptr;
    MarkRead(object, name);
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        if (required) Error(Join(path, name), "missing required field");
        return nullptr;
    }
    return &*it;
}

int ContentReader::Int(const engine::JsonValue& object, const std::string& path, const char* name,
                       std::optional<int> fallback, int min, int max) {
    // Without a fallback, the default is the value nearest zero that the range allows: min 1 gives
    // 1, max -5 gives -5, and a range around zero gives 0. Loading can then go on and collect
    // further faults.
    const int def = fallback.value_or(min > 0 ? min : (max < 0 ? max : 0));
    // The absence of a fallback is what makes a field required; the other getters follow the same
    // rule.
    const engine::JsonValue* v = Member(object, path, name, !fallback.has_value());
    if (!v) return def;
    // Message parts, built only for a value that is reported.
    const auto at = [&] { return Join(path, name); };
    const auto range = [&] {
        return RangeText(std::to_string(min), std::to_string(max), min == INT_MIN, max == INT_MAX);
    };
    if (!v->is_number_integer()) {
        // A whole number too long for 64 bits is parsed as a float; it is out of range, not a fraction.
        const std::string text = v->is_number_float() ? Written(*v, at()) : std::string();
        // The spelling tells the cases apart: 100000000000000000000 has no point or exponent and
        // is out of range, while 2.5 and 3.0 are not integers.
        if (!text.empty() && text.find_first_of(".eE") == std::string::npos) {
            Error(at(), text + " is out of range (" + range() + ")");
            // The parsed value is of no use as an int here, so the sign picks the bound.
            return text[0] == '-' ? min : max;
        }
        Error(at(), "expected an integer");
        return def;
    }
    // The signed read is made only for values not stored as unsigned. Reading a negative number as
    // unsigned would wrap it to a huge one.
    const bool negative = !v->is_number_unsigned() && v->get<long long>() < 0;
    // Checked in 64 bits before the narrowing below: 3000000000 would not survive the conversion
    // to int.
    const bool fits = negative ? v->get<long long>() >= INT_MIN : v->get<unsigned long long>() <= INT_MAX;
    if (!fits) {
        Error(at(), Written(*v, at()) + " is out of range (" + range() + ")");
        return negative ? min : max;
    }
    const int n = v->get<int>();
    // A value outside the range is reported and clamped: with the range 1 to 3, a 5 gives "must be
    // in [1, 3] (got 5)" and returns 3.
    if (n < min || n > max) {
        Error(at(), range() + " (got " + Written(*v, at()) + ")");
        return n < min ? min : max;
    }
    return n;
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
    // Compared as a double, so a number too large for a float is caught before it is narrowed.
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
        const std::string at = Join(path, name);
        const std::string range = RangeText(Number(min), Number(max), min == -FLT_MAX, max == FLT_MAX);
        // Beyond a float at all (1e39 would read as inf): said as such, not as a broken bound.
        if (!std::isfinite(d) || std::abs(d) > FLT_MAX)
            Error(at, Written(*v, at) + " is out of range (" + range + ")");
        else
            Error(at, range + " (got " + Written(*v, at) + ")");
        // A finite value is clamped to the bound it passed: 5 in the range 0 to 1 returns 1. A
        // value that is not finite gives the default.
        return std::isfinite(d) ? (d < min ? min : max) : def;
    }
    return static_cast<float>(d);
}

bool ContentReader::Bool(const engine::JsonValue& object, const std::string& path, const char* name,
                         std::optional<bool> fallback) {
    const engine::JsonValue* v = Member(object, path, name, !fallback.has_value());
    if (!v) return fallback.value_or(false);
    // Numbers and strings are not converted: 1 and "true" are both errors.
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
    // Reported, yet the empty string is still returned, not the fallback.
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
    // The size is checked for required arrays only; an optional one may be shorter. A short array
    // is still returned, so that its entries can be checked too.
    if (required && v->size() < minSize)
        Error(Join(path, name), "needs at least " + std::to_string(minSize) + " entries (got " +
                                    std::to_string(v->size()) + ")");
    return *v;
}

glm::vec4 ContentReader::Color(const engine::JsonValue& object, const std::string& path, const char* name,
                               std::optional<glm::vec4> fallback) {
    // Opaque white when the field is required but missing or malformed.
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
        // Six digits get full alpha, which brings both forms to the same layout: FF8000 becomes
        // FF8000FF, and the shifts below give red 1, green 128 / 255 = 0.502, blue 0 and alpha 1.
        if (s.size() == 7) value = (value << 8) | 0xFFu;
        return glm::vec4(((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f,
                         ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f);
    }
    if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        // Starts at 1 so that three components leave the alpha opaque.
        glm::vec4 c(1);
        for (size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_number()) {
                Error(Join(path, name), "colour components must be numbers");
                return def;
            }
            // Taken as written: components are not divided by 255 and have no range check, unlike
            // the hexadecimal form.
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
    // Exactly three entries; a shorter array is not filled up with zeros.
    if (!v->is_array() || v->size() != 3) {
        Error(Join(path, name), "expected [x, y, z]");
        return def;
    }
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        if (!(*v)[static_cast<size_t>(i)].is_number()) {
            Error(Join(path, name), "expected [x, y, z] numbers");
            // One bad component drops the whole vector, so the result never mixes file values with
            // the default.
            return def;
        }
        out[i] = (*v)[static_cast<size_t>(i)].get<float>();
    }
    return out;
}

}  // namespace game
