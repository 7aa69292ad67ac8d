// Shared set-up of the analytics adapter tests: a headless engine with a root object for the
// adapters, a fresh data directory for the stand-ins' files, the facade's lists emptied before and
// after, and privacy bundles built from a few answers.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"
#include "tests/common/ScopedDataDirectory.h"

namespace gk::test {

// What the consent layer would answer.
struct PrivacyAnswers {
    std::set<std::string> consents;  // identifiers with consent
    bool ccpa = false;
    std::string userId = "user-7";

    beacon::PrivacyBundle Bundle() const {
        beacon::PrivacyBundle bundle;
        bundle.getUserId = [id = userId] { return id; };
        bundle.getConsentByDpsTemplateIdOrName = [c = consents](const std::string& id) { return c.count(id) > 0; };
        bundle.getCcpaFlag = [flag = ccpa] { return flag; };
        bundle.getCoppaFlag = [] { return false; };
        bundle.getAttFlag = [] { return false; };
        return bundle;
    }
};

class AnalyticsAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        beacon::Beacon::ResetRegistry();
        engine::MainThreadQueue::Clear();
        beacon::BeaconEnvironment::SetDevelopmentHost(false);
        beacon::BeaconEnvironment::SetDevelopmentBuild(false);
        harness.BuildScene([](engine::Scene&) {}, "Bootstrap");
        root = &harness.engine().activeScene().CreateObject("Beacon (singleton)");
    }
    void TearDown() override {
        beacon::Beacon::ResetRegistry();
        engine::MainThreadQueue::Clear();
        beacon::BeaconEnvironment::SetDevelopmentHost(false);
        beacon::BeaconEnvironment::SetDevelopmentBuild(false);
        engine::Time::SetTimeScale(1);
    }

    // Log lines (in order) that contain `fragment`.
    std::vector<std::string> LogsWith(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : harness.logs())
            if (line.text.find(fragment) != std::string::npos) out.push_back(line.text);
        return out;
    }

    // Members in lifetime order: the data directory outlives the services that write into it.
    ScopedDataDirectory data;
    engine::Harness harness;
    engine::GameObject* root = nullptr;
};

}  // namespace gk::test
