// Device facts read from /etc, /proc and /sys.
#include "platform/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace platform {

namespace {

// Builds device facts from small text files under root_. ReadFile gives an empty text for a file
// it cannot open, and Trim, FieldOf and LeadingInt carry that on as an empty value or 0, which the
// public methods test to choose a fallback. Nothing is cached, so each call reads its files again.
// The language, the processor count and the uname and gethostname fallbacks come from the running
// system and ignore root_.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The value of `key` in "key<separator>value" lines (os-release, cpuinfo, meminfo), trimmed and
// without surrounding quotes; empty when absent.
std::string FieldOf(std::string_view text, std::string_view key, char separator) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Moved on before the tests below, so that a skipped line cannot be read again. After a
        // last line without a newline it lies past the end and stops the loop.
        start = end + 1;
        const size_t sep = line.find(separator);
        // The whole trimmed key must match, so "model" does not find "model name". The padding
        // that cpuinfo puts before its colon is trimmed away, and the first match wins, which
        // there is the first processor listed.
        if (sep == std::string_view::npos || Trim(line.substr(0, sep)) != key) continue;
        // Split at the first separator only; the value may contain more of them.
        std::string_view value = Trim(line.substr(sep + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return {};
}

// Reads the number at the start and ignores the rest: "16318412 kB" gives 16318412 and "2400.000"
// gives 2400. Text without a leading number, or one too large for int, gives 0, which callers
// treat as unknown.
int LeadingInt(std::string_view text) {
    text = Trim(text);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : 0;
}

std::string Architecture() {
    utsname names{};
    if (uname(&names) != 0) return "Unknown";
    return names.machine;
}

// Requires exactly 32 hexadecimal digits, so an empty or incomplete file is not accepted as an
// identifier.
bool IsMachineId(std::string_view id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Compares the text exactly, with the 0x prefix and lower-case digits. An unlisted id gives null,
// and GraphicsAdapter then shows the id itself.
const char* PciVendorName(std::string_view vendorId) {
    static constexpr std::pair<std::string_view, const char*> VENDORS[] = {
        {"0x10de", "NVIDIA"},
        {"0x1002", "AMD"},
        {"0x1022", "AMD"},
        {"0x8086", "Intel"},
        {"0x15ad", "VMware"},
        {"0x1af4", "Red Hat"},
        {"0x1234", "QEMU"},
        {"0x1414", "Microsoft"},
    };
    for (const auto& [id, name] : VENDORS)
        if (id == vendorId) return name;
    return nullptr;
}

}  // namespace

DeviceInfo::DeviceInfo(std::string root) : root_(std::move(root)) {
    if (root_.empty()) root_ = "/";
    // Paths passed to ReadFile begin with a slash, so one at the end of the root is removed: "/"
    // becomes "" and "/tmp/root/" becomes "/tmp/root". The line above makes sure back() has a
    // character to look at.
    if (root_.back() == '/') root_.pop_back();
}

std::string DeviceInfo::ReadFile(std::string_view path) const {
    std::ifstream in(root_ + std::string(path), std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    // Streamed to the end, not sized first, because files in /proc commonly report a size of 0.
    text << in.rdbuf();
    return text.str();
}

std::string DeviceInfo::DeviceUniqueIdentifier(std::string_view appId) const {
    // The copy into a std::string is needed: Trim returns a view into ReadFile's temporary, which
    // is gone after this statement.
    std::string machineId(Trim(ReadFile("/etc/machine-id")));
    if (!IsMachineId(machineId)) machineId = std::string(Trim(ReadFile("/var/lib/dbus/machine-id")));
    // With no valid id in either file the result is empty, not a hash of unusable text.
    if (!IsMachineId(machineId)) return {};
    // The app id is the key and the machine id the message, so apps with different ids get
    // different identifiers on one machine, and the machine id itself is not returned.
    return KeyedHash(appId, machineId);
}

std::string DeviceInfo::KeyedHash(std::string_view key, std::string_view message) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), digest.data(), &length))
        return {};
    std::string hex;
    hex.reserve(length * 2);
    // Two digits per byte keep leading zeros (10 becomes "0a"), so the 32 bytes of SHA-256 always
    // give 64 characters.
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

std::string DeviceInfo::OperatingSystem() const {
    std::string name = FieldOf(ReadFile("/etc/os-release"), "PRETTY_NAME", '=');
    if (name.empty()) name = "Linux";
    const std::string release(Trim(ReadFile("/proc/sys/kernel/osrelease")));
    return release.empty() ? name : fmt::format("{} ({})", name, release);
}

std::string DeviceInfo::DeviceModel() const {
    const std::string vendor(Trim(ReadFile("/sys/class/dmi/id/sys_vendor")));
    const std::string product(Trim(ReadFile("/sys/class/dmi/id/product_name")));
    if (vendor.empty() && product.empty()) return Architecture();
    // At most one of the two is present here, so joining them returns that one without a stray
    // space.
    if (vendor.empty() || product.empty()) return vendor + product;
    return fmt::format("{} {}", vendor, product);
}

std::string DeviceInfo::DeviceName() const {
    std::string name(Trim(ReadFile("/proc/sys/kernel/hostname")));
    if (!name.empty()) return name;
    std::array<char, 256> buffer{};
    // Passing one byte less than the zero-filled buffer keeps the last byte zero, so the name is
    // terminated even if it was cut short.
    if (gethostname(buffer.data(), buffer.size() - 1) == 0) return buffer.data();
    return "Unknown";
}

int DeviceInfo::SystemMemoryMB() const {
    const std::string total = FieldOf(ReadFile("/proc/meminfo"), "MemTotal", ':');  // "16318412 kB"
    // Rounds down: 16318412 / 1024 gives 15935. A missing or unreadable total gives 0.
    if (const int kib = LeadingInt(total); kib > 0) return kib / 1024;
    return 0;
}

// The standard library may return 0 when the count is not known; callers get at least 1.
int DeviceInfo::ProcessorCount() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

int DeviceInfo::ProcessorFrequencyMHz() const {
    // This file is in kHz, so 3600000 gives 3600. Without it the first "cpu MHz" entry of cpuinfo
    // is used with its fraction cut off, and 0 is returned if that is absent too.
    if (const int khz = LeadingInt(ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")); khz > 0) return khz / 1000;
    return LeadingInt(FieldOf(ReadFile("/proc/cpuinfo"), "cpu MHz", ':'));
}

std::string DeviceInfo::ProcessorType() const {
    std::string model = FieldOf(ReadFile("/proc/cpuinfo"), "model name", ':');
    return model.empty() ? Architecture() : model;
}

GraphicsAdapterFacts DeviceInfo::GraphicsAdapter() const {
    GraphicsAdapterFacts facts;
    const std::string vendorId(Trim(ReadFile("/sys/class/drm/card0/device/vendor")));
    const std::string deviceId(Trim(ReadFile("/sys/class/drm/card0/device/device")));
    const char* vendor = PciVendorName(vendorId);
    facts.vendor = vendor ? vendor : (vendorId.empty() ? "Unknown" : vendorId);
    // Joins the vendor text and the raw device id, for example "NVIDIA 0x1234".
    facts.name = deviceId.empty() ? "Unknown" : fmt::format("{} {}", facts.vendor, deviceId);
    facts.driver = FieldOf(ReadFile("/sys/class/drm/card0/device/uevent"), "DRIVER", '=');
    const std::string vram(Trim(ReadFile("/sys/class/drm/card0/device/mem_info_vram_total")));  // bytes
    long long bytes = 0;
    // On failure from_chars leaves bytes at 0, so a driver without this file reports 0 MB. The
    // 64-bit type is needed before the division: 8589934592 bytes exceed an int but give 8192 MB.
    std::from_chars(vram.data(), vram.data() + vram.size(), bytes);
    facts.memoryMB = static_cast<int>(bytes / (1024 * 1024));
    return facts;
}

std::string DeviceInfo::LanguageName(std::string_view localeName) {
    static constexpr std::pair<std::string_view, const char*> LANGUAGES[] = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
        {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
        {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
        {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},  {"nn", "Norwegian"},  {"pl", "Polish"},
        {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "Serbo-Croatian"}, {"hr", "Serbo-Croatian"},
        {"sk", "Slovak"},    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
        {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    };
    // "de_DE.UTF-8@euro" -> "de"
    const size_t end = localeName.find_first_of("_.@");
    // Without any of these separators end is npos and the whole name is the code. "C.UTF-8"
    // becomes "c", which is not listed and gives "Unknown".
    std::string code(localeName.substr(0, end));
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [language, name] : LANGUAGES)
        if (language == code) return name;
    return "Unknown";
}

std::string DeviceInfo::SystemLanguage() {
    // Follows the POSIX precedence for messages. The first variable that is set and not empty
    // decides, even if its language is unknown: LC_ALL=C with LANG=de_DE gives "Unknown".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return LanguageName(value);
    }
    return "Unknown";
}

}  // namespace platform
