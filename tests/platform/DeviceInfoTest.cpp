// Device facts read from a fake system laid out in a temporary directory, and the advertising-
// identifier stand-in's three answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AdvertisingIdClient.h"
#include "platform/DeviceInfo.h"
#include "tests/common/TempDirectory.h"

using platform::AdvertisingIdClient;
using platform::AdvertisingIdMode;
using platform::DeviceInfo;

namespace {

class FakeSystem {
public:
    // Takes an absolute path of the real system and writes the file at the same place below the
    // temporary directory.
    void Write(const std::string& path, const std::string& text) {
        // The leading slash has to go: joining a directory with an absolute path gives the
        // absolute path alone, and the test would write to the real system. "/etc/machine-id"
        // becomes "etc/machine-id" under dir.
        const std::filesystem::path file = dir.path() / path.substr(1);
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before the next Info() reads it.
        std::ofstream(file) << text;
    }
    // Makes a new DeviceInfo on each call, so a test can add files and ask again.
    DeviceInfo Info() const { return DeviceInfo(dir.str()); }

    gk::test::TempDirectory dir;
};

constexpr const char* MACHINE_ID = "3d1219c7c4c5404aaa1f6d2a48adfda4";

}  // namespace

TEST(DeviceInfo, TheDeviceIdentifierIsAnAppSpecificHashNeverTheMachineId) {
    FakeSystem system;
    // The newline is part of the real file's format and must not spoil the identifier.
    system.Write("/etc/machine-id", std::string(MACHINE_ID) + "\n");
    const std::string id = system.Info().DeviceUniqueIdentifier("org.gridkeep.game");
    // 256 bits of hash written as hexadecimal digits of 4 bits each give 64 characters.
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(id.find(MACHINE_ID), std::string::npos);
    EXPECT_EQ(id, system.Info().DeviceUniqueIdentifier("org.gridkeep.game")) << "stable across runs";
    EXPECT_NE(id, system.Info().DeviceUniqueIdentifier("org.other.app")) << "another application sees another id";
    // HMAC-SHA-256 keyed with the application id (a known answer guards the hash itself).
    EXPECT_EQ(DeviceInfo::KeyedHash("key", "The quick brown fox jumps over the lazy dog"),
              "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
}

// An empty string stands for "no identifier", both when no file exists and when the text is not a
// machine id.
TEST(DeviceInfo, AMissingOrMalformedMachineIdGivesNoIdentifier) {
    FakeSystem none;
    EXPECT_EQ(none.Info().DeviceUniqueIdentifier("app"), "");
    FakeSystem malformed;
    malformed.Write("/etc/machine-id", "not-a-machine-id\n");
    EXPECT_EQ(malformed.Info().DeviceUniqueIdentifier("app"), "");
    FakeSystem dbus;
    // Only this file exists in the third system, and it has no newline at its end.
    dbus.Write("/var/lib/dbus/machine-id", MACHINE_ID);
    EXPECT_EQ(dbus.Info().DeviceUniqueIdentifier("app").size(), 64u) << "the older location is used as a fallback";
}

TEST(DeviceInfo, FactsComeFromTheSystemFiles) {
    FakeSystem system;
    // The expected name is the PRETTY_NAME value without its quotes; NAME comes first in the file
    // and must not be taken for it.
    system.Write("/etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    system.Write("/proc/sys/kernel/osrelease", "6.1.0-13-amd64\n");
    system.Write("/proc/sys/kernel/hostname", "testhost\n");
    // 16318412 kB / 1024 = 15935.95, cut down to 15935 MB.
    system.Write("/proc/meminfo", "MemTotal:       16318412 kB\nMemFree:  1000 kB\n");
    // Without a cpufreq file the clock comes from "cpu MHz": 2999.998 is cut to 2999, not rounded
    // to 3000.
    system.Write("/proc/cpuinfo", "processor\t: 0\nmodel name\t: Test CPU @ 3.00GHz\ncpu MHz\t\t: 2999.998\n");
    system.Write("/sys/class/dmi/id/sys_vendor", "LENOVO\n");
    system.Write("/sys/class/dmi/id/product_name", "20XW\n");
    // The vendor number is turned into a name, while the device number stays as it is in "Intel
    // 0x9a49".
    system.Write("/sys/class/drm/card0/device/vendor", "0x8086\n");
    system.Write("/sys/class/drm/card0/device/device", "0x9a49\n");
    system.Write("/sys/class/drm/card0/device/uevent", "DRIVER=i915\nPCI_CLASS=30000\n");
    const DeviceInfo info = system.Info();
    EXPECT_EQ(info.OperatingSystem(), "Debian GNU/Linux 12 (bookworm) (6.1.0-13-amd64)");
    EXPECT_EQ(info.DeviceName(), "testhost");
    EXPECT_EQ(info.DeviceModel(), "LENOVO 20XW");
    EXPECT_EQ(info.SystemMemoryMB(), 15935);
    EXPECT_EQ(info.ProcessorType(), "Test CPU @ 3.00GHz");
    EXPECT_EQ(info.ProcessorFrequencyMHz(), 2999);
    // Static, so it does not know the fake system and depends on the machine running the test;
    // only a lower bound can be checked.
    EXPECT_GE(DeviceInfo::ProcessorCount(), 1);
    const platform::GraphicsAdapterFacts gpu = info.GraphicsAdapter();
    EXPECT_EQ(gpu.vendor, "Intel");
    EXPECT_EQ(gpu.name, "Intel 0x9a49");
    EXPECT_EQ(gpu.driver, "i915");

    // This file counts in kHz: 4700000 / 1000 = 4700 MHz.
    system.Write("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4700000\n");
    EXPECT_EQ(system.Info().ProcessorFrequencyMHz(), 4700) << "the highest frequency wins over the current one";

    // With no files at all each fact falls back to a default: a general name, 0 for numbers, and
    // some non-empty text for the processor.
    FakeSystem bare;
    const DeviceInfo unknown = bare.Info();
    EXPECT_EQ(unknown.OperatingSystem(), "Linux");
    EXPECT_EQ(unknown.SystemMemoryMB(), 0);
    EXPECT_EQ(unknown.ProcessorFrequencyMHz(), 0);
    EXPECT_FALSE(unknown.ProcessorType().empty());
    EXPECT_EQ(unknown.GraphicsAdapter().name, "Unknown");
}

TEST(DeviceInfo, LanguageNamesComeFromTheLocaleName) {
    // The language part alone decides; country, encoding and modifier are ignored, as
    // "de_DE.UTF-8@euro" and the bare "fr" show. Names without a known language, the empty one
    // included, give "Unknown".
    const std::vector<std::pair<const char*, const char*>> cases{
        {"en_US.UTF-8", "English"}, {"de_DE.UTF-8@euro", "German"}, {"pt_BR", "Portuguese"}, {"nb_NO.UTF-8", "Norwegian"},
        {"fr", "French"},           {"C", "Unknown"},               {"POSIX", "Unknown"},   {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(DeviceInfo::LanguageName(locale), language) << locale;
}

TEST(AdvertisingIdClient, AnswersAsConfigured) {
    // The configuration is static and shared by the whole process, so each Configure replaces the
    // one before.
    AdvertisingIdClient::Configure({AdvertisingIdMode::Available, "ad-1"});
    EXPECT_EQ(AdvertisingIdClient::GetAdvertisingIdInfo().getId(), "ad-1");
    EXPECT_FALSE(AdvertisingIdClient::GetAdvertisingIdInfo().isLimitAdTrackingEnabled());
    AdvertisingIdClient::Configure({AdvertisingIdMode::Limited, "ad-1"});
    EXPECT_TRUE(AdvertisingIdClient::GetAdvertisingIdInfo().isLimitAdTrackingEnabled());
    // With tracking limited the configured identifier must not be handed out.
    EXPECT_NE(AdvertisingIdClient::GetAdvertisingIdInfo().getId(), "ad-1");
    AdvertisingIdClient::Configure({AdvertisingIdMode::Throws, "ad-1"});
    EXPECT_THROW(AdvertisingIdClient::GetAdvertisingIdInfo(), platform::AdvertisingIdError);
    // The test has made five queries by now but just one since the last Configure, the one that
    // threw.
    EXPECT_EQ(AdvertisingIdClient::queryCount(), 1);
    // Puts the default settings back, since the static state outlives this test.
    AdvertisingIdClient::Configure({});
}
