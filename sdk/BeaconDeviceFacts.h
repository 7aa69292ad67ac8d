// The description of the device and the build that opens every Beaconlytics session, collected
// once at start-up, in the order the new-session request sends it.
#pragma once

#include <optional>
#include <string>

namespace platform {
class DeviceInfo;
}

namespace beacon {

struct BeaconDeviceFacts {
    std::string platform;      // "Linux"
    std::string buildVersion;
    std::string companyName;
    std::string productName;
    std::string identifier;    // application package identifier
    std::string buildGuid;     // derived from the identifier and the version, stable for one build
    std::string korvoVersion;  // the engine runtime's version (the engine is built with the game)
    std::string deviceUniqueIdentifier;  // app-specific hash of the machine id; empty when unknown
    bool advertisingTrackingEnabled = true;
    std::optional<std::string> advertisingId;  // none without consent, when limited or on failure
    std::optional<std::string> installerName;  // no store installs the desktop game
    std::string systemLanguage;                // e.g. "English"
    std::string deviceModel;
    std::string deviceName;
    std::string operatingSystem;
    int systemMemorySize = 0;    // MB
    int processorCount = 0;
    int processorFrequency = 0;  // MHz
    std::string processorType;
    std::string graphicsDeviceName;
    std::string graphicsDeviceType;  // the graphics interface: "Null" headless, "SDL_Renderer" in the window
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceVersion;
    int graphicsMemorySize = 0;  // MB
    bool graphicsMultiThreaded = false;
    int graphicsShaderLevel = 0;  // the renderer shades on the processor
};

// This machine's and build's facts. Advertising data are asked of the advertising-identifier
// service only with consent: tracking counts as enabled unless the service says the user limited
// it (a failing query counts as not limited), and the identifier is kept only when not limited and
// the query succeeds.
BeaconDeviceFacts CollectBeaconDeviceFacts(bool hasConsent, const platform::DeviceInfo& device);

}  // namespace beacon
