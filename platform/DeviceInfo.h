// Facts about the machine the game runs on, read from the operating system for the analytics
// backend's description of the device.
//
// Implements: an app-specific device identifier (a keyed hash of the machine id, never the raw id),
// the operating system, model and host name, memory, processor count, frequency and type, the
// graphics adapter's vendor and name as far as the kernel tells them, and the system language's name.
// Deliberately not: anything that needs a graphics context (driver version, shader level, video
// memory outside the drivers that publish it) or elevated rights.
//
// Files are read below `root` (the real system by default), so tests can lay out a fake system.
// Missing or unreadable files give empty texts and zero numbers, never an error.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct GraphicsAdapterFacts {
    std::string name;    // e.g. "Intel 0x9a49"; "Unknown" when the kernel names no adapter
    std::string vendor;  // e.g. "Intel"; "Unknown" likewise
    std::string driver;  // kernel driver, e.g. "i915"; empty when unknown
    int memoryMB = 0;    // dedicated memory where the driver publishes it, else 0
};

class DeviceInfo {
public:
    explicit DeviceInfo(std::string root = "/");

    // 64 hex digits: HMAC-SHA-256 of the machine id keyed with `appId`, so two applications on the
    // same machine see unrelated identifiers and the machine id cannot be read back. Empty when the
    // machine has no valid machine id.
    std::string DeviceUniqueIdentifier(std::string_view appId) const;
    // The distribution's name and the kernel release, e.g. "Debian GNU/Linux 12 (bookworm) (6.1.0-13)".
    std::string OperatingSystem() const;
    // Maker and product of the machine, e.g. "LENOVO 20XW"; the processor architecture when unknown.
    std::string DeviceModel() const;
    std::string DeviceName() const;  // the host name
    int SystemMemoryMB() const;
    static int ProcessorCount();
    int ProcessorFrequencyMHz() const;  // the highest the first processor reaches, 0 when unknown
    std::string ProcessorType() const;  // the model name, or the architecture
    GraphicsAdapterFacts GraphicsAdapter() const;

    // 64 hex digits of HMAC-SHA-256(key, message); empty if the hash fails.
    static std::string KeyedHash(std::string_view key, std::string_view message);

    // The English name of a locale's language: "de_DE.UTF-8" -> "German"; "Unknown" for "C",
    // "POSIX", an empty text or a language not in the table.
    static std::string LanguageName(std::string_view localeName);
    // The language the user's environment asks for (LC_ALL, then LC_MESSAGES, then LANG).
    static std::string SystemLanguage();

private:
    std::string ReadFile(std::string_view path) const;
    std::string root_;
};

}  // namespace platform
