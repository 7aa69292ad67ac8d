// The SDK's mediation adapter on its local mediation service, with ad units configured, quick
// timings and its initialisation run, for the tests of the adapter, the ads layer and the game.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/backend/headless/Harness.h"
#include "platform/TestMediationService.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconConfigObject.h"
#include "sdk/BeaconMaxSdk.h"

namespace gk::test {

// Registers its configuration with the facade while it lives; the facade's registry is emptied
// when it is created and when it goes.
struct MediationRig {
    static constexpr const char* REWARDED_UNIT = "rewarded-test-unit";
    static constexpr const char* INTERSTITIAL_UNIT = "interstitial-test-unit";
    static constexpr const char* BANNER_UNIT = "banner-test-unit";
    static constexpr const char* SDK_KEY = "sdk-key-not-for-logs";

    beacon::BeaconConfigObject config;
    beacon::BeaconMaxSdk* adapter = nullptr;

    MediationRig() {
        beacon::Beacon::ResetRegistry();
        engine::MainThreadQueue::Clear();
        config.maxsdk_applovinSdkKey = SDK_KEY;
        config.maxsdk_adUnitAndroidRewarded = REWARDED_UNIT;
        config.maxsdk_adUnitAndroidInterstitial = INTERSTITIAL_UNIT;
        config.maxsdk_adUnitAndroidBanner = BANNER_UNIT;
        beacon::Beacon::BeaconConfigObject = &config;
    }
    ~MediationRig() {
        beacon::Beacon::ResetRegistry();
        engine::MainThreadQueue::Clear();
    }
    MediationRig(const MediationRig&) = delete;
    MediationRig& operator=(const MediationRig&) = delete;

    // Loads, initialisation and on-screen answers without delay; a 1 s rewarded countdown.
    static platform::TestMediationSettings QuickSettings() {
        platform::TestMediationSettings settings;
        settings.defaultUnit.loadDelayMs = 0;
        settings.initializeDelayMs = 0;
        settings.countdownSeconds = 1.0f;
        settings.answerDelayMs = 0;
        return settings;
    }

    // Creates the adapter under `parent` (main thread, with an engine).
    beacon::BeaconMaxSdk& Create(engine::GameObject& parent,
                                 const platform::TestMediationSettings& settings = QuickSettings()) {
        adapter = &beacon::AddBeaconMaxSdk(parent);
        adapter->service().SetSettings(settings);
        return *adapter;
    }

    // Runs the adapter's initialisation as the pipeline does and steps frames until it has ended;
    // false if it did not within `maxFrames`.
    bool Initialize(engine::Harness& harness, int maxFrames = 120) {
        engine::RoutineHandle routine = adapter->StartRoutine(adapter->InitializeAsync(beacon::Beacon::MakePrivacyBundle()));
        for (int frame = 0; frame < maxFrames && routine.IsRunning(); ++frame) harness.Step();
        return !routine.IsRunning();
    }
};

}  // namespace gk::test
