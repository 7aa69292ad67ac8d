// Pieces shared by the ads layer tests: a provider that answers when the test says (from the main
// thread or a thread of its own), a scene with the manager on it, and a recorder of results.
#pragma once

#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/backend/headless/Harness.h"
#include "monetization/AdsManager.h"
#include "monetization/IAdsIntegrationProvider.h"

namespace ads_test {

// Records what it is asked; answers only through Answer / AnswerFromThread, or inside ShowAd
// itself when `answerInsideShowAd` is set.
class FakeAdProvider : public engine::Behaviour, public game::IAdsIntegrationProvider {
public:
    game::IntegrationAdFinishedEvent AdFinishedEvent_ThreadUnsafe;
    std::vector<game::AdRequest> requests;
    std::vector<bool> banners;
    std::function<void(const game::AdRequest&)> answerInsideShowAd;

    game::IntegrationAdFinishedEvent::Token SubscribeAdFinishedEvent_ThreadUnsafe(
        game::IntegrationAdResultDelegate handler) override {
        return AdFinishedEvent_ThreadUnsafe.Subscribe(std::move(handler));
    }
    void UnsubscribeAdFinishedEvent_ThreadUnsafe(game::IntegrationAdFinishedEvent::Token token) override {
        AdFinishedEvent_ThreadUnsafe.Unsubscribe(token);
    }
    void ShowAd(const game::AdRequest& request) override {
        requests.push_back(request);
        if (answerInsideShowAd) answerInsideShowAd(request);
    }
    void SetBanner(bool active) override { banners.push_back(active); }

    void Answer(game::AdType type, game::AdResult result) { AdFinishedEvent_ThreadUnsafe.Raise(type, result); }
    // Raises from a std::thread of its own and waits for it to end.
    void AnswerFromThread(game::AdType type, game::AdResult result) {
        std::thread([this, type, result] { Answer(type, result); }).join();
    }
};

// One delivered result: what, and on which thread.
struct Delivered {
    game::AdResult result;
    std::thread::id thread;
};

// A harness with an "Ads" object carrying a FakeAdProvider and the AdsManager, and the results of
// the callbacks made by Callback().
class AdsFixture {
public:
    engine::Harness harness;
    FakeAdProvider* provider = nullptr;
    game::AdsManager* ads = nullptr;
    std::vector<Delivered> delivered;

    // `more` adds objects to the same scene before the manager's object.
    void Build(bool withProvider = true, const std::function<void(engine::Scene&)>& more = {}) {
        harness.BuildScene([&](engine::Scene& scene) {
            if (more) more(scene);
            engine::GameObject& object = scene.CreateObject("Ads");
            if (withProvider) provider = &object.AddComponent<FakeAdProvider>();
            ads = &object.AddComponent<game::AdsManager>();
        });
    }

    game::AdResultDelegate Callback() {
        return [this](game::AdResult result) { delivered.push_back({result, std::this_thread::get_id()}); };
    }

    static game::AdRequest Rewarded(std::string placement = "revive") {
        return {game::AdType::Rewarded, std::move(placement)};
    }
    static game::AdRequest Interstitial() { return {game::AdType::Interstitial, ""}; }
};

}  // namespace ads_test
