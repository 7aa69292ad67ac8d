// Collecting the device and build facts from the engine and the platform.
#include "sdk/BeaconDeviceFacts.h"

#include <random>
#include <string>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/Preferences.h"
#include "platform/AdvertisingIdClient.h"
#include "platform/DeviceInfo.h"

namespace beacon {

namespace {

// A UUID-shaped text from the first 32 hex digits of a keyed hash of the build's identity.
std::string BuildGuid() {
    const std::string hash = platform::DeviceInfo::KeyedHash("build", engine::Application::identifier() + "/" + engine::Application::version());
    if (hash.size() < 32) return {};
    return fmt::format("{}-{}-{}-{}-{}", hash.substr(0, 8), hash.substr(8, 4), hash.substr(12, 4), hash.substr(16, 4), hash.substr(20, 12));
}

void CollectAdvertisingData(BeaconDeviceFacts& facts) {
    bool limited = false;
    try {
        limited = platform::AdvertisingIdClient::GetAdvertisingIdInfo().isLimitAdTrackingEnabled();
    } catch (const std::exception&) {
        limited = false;
    }
    facts.advertisingTrackingEnabled = !limited;
    if (limited) return;
    try {
        facts.advertisingId = platform::AdvertisingIdClient::GetAdvertisingIdInfo().getId();
    } catch (const std::exception&) {
        facts.advertisingId.reset();
    }
}

// A machine without a machine id (a container, a minimal system) still needs a stable device id:
// a random one made on the first launch and kept in the preferences, hashed like the machine id.
std::string InstallationDeviceId() {
    constexpr const char* KEY = "Beacon.InstallationId";
    std::string id = engine::Preferences::GetString(KEY);
    if (id.empty()) {
        std::random_device entropy;  // not the game's generator: the battles' draws stay as they are
        for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", entropy());
        engine::Preferences::SetString(KEY, id);
        engine::Preferences::Save();
    }
    return platform::DeviceInfo::KeyedHash(engine::Application::identifier(), id);
}

}  // namespace

BeaconDeviceFacts CollectBeaconDeviceFacts(bool hasConsent, const platform::DeviceInfo& device) {
    BeaconDeviceFacts facts;
    facts.platform = engine::Application::platformName();
    facts.buildVersion = engine::Application::version();
    facts.companyName = engine::Application::companyName();
    facts.productName = engine::Application::productName();
    facts.identifier = engine::Application::identifier();
    facts.buildGuid = BuildGuid();
    facts.korvoVersion = engine::Application::version();
    facts.deviceUniqueIdentifier = device.DeviceUniqueIdentifier(engine::Application::identifier());
    if (facts.deviceUniqueIdentifier.empty()) facts.deviceUniqueIdentifier = InstallationDeviceId();
    if (hasConsent) CollectAdvertisingData(facts);
    facts.systemLanguage = platform::DeviceInfo::SystemLanguage();
    facts.deviceModel = device.DeviceModel();
    facts.deviceName = device.DeviceName();
    facts.operatingSystem = device.OperatingSystem();
    facts.systemMemorySize = device.SystemMemoryMB();
    facts.processorCount = platform::DeviceInfo::ProcessorCount();
    facts.processorFrequency = device.ProcessorFrequencyMHz();
    facts.processorType = device.ProcessorType();
    const platform::GraphicsAdapterFacts adapter = device.GraphicsAdapter();
    facts.graphicsDeviceName = adapter.name;
    facts.graphicsDeviceType = engine::Application::isHeadless() ? "Null" : "SDL_Renderer";
    facts.graphicsDeviceVendor = adapter.vendor;
    facts.graphicsDeviceVersion = adapter.driver.empty() ? "Unknown" : adapter.driver;
    facts.graphicsMemorySize = adapter.memoryMB;
    return facts;
}

}  // namespace beacon
