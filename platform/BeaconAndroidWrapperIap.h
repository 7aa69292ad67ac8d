// A local stand-in for the publisher's purchase plug-in, which reports every store purchase and
// purchase failure to one listener as a JSON object text.
//
// Implements: getInstance() (none on this platform unless a test switches the stand-in on),
// initializePlugin(listener), and the reports, which a test may give from any thread; they reach
// the listener on the main thread (engine::MainThreadQueue). Deliberately not: a store, products,
// receipts.
#pragma once

#include <string>

namespace platform {

class BeaconAndroidWrapperIap {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnPurchaseSuccess(const std::string& purchaseData) = 0;
        virtual void OnPurchaseFailure(const std::string& errorData) = 0;
    };

    // The plug-in; null on platforms without it (this one, unless switched on for a test).
    static BeaconAndroidWrapperIap* getInstance();
    // `listener` receives the reports until initializePlugin(nullptr) or Reset.
    void initializePlugin(Listener* listener);

    // Test hooks: make the plug-in available here, and deliver a report as the store would.
    static void SetAvailable(bool available);
    static void ReportPurchaseSuccess(std::string purchaseData);
    static void ReportPurchaseFailure(std::string errorData);
    static void Reset();
};

}  // namespace platform
