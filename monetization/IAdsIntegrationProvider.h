// The advertising-service side of the ads layer: one provider component on the AdsManager's object,
// and the thread-safe list through which it reports results from whatever thread it is on.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "monetization/AdRequest.h"
#include "monetization/AdType.h"

namespace game {

// A provider's report that an advertisement of `adType` ended with `adResult`.
using IntegrationAdResultDelegate = std::function<void(AdType adType, AdResult adResult)>;

// Multicast list of provider-result handlers that may be raised from any thread (the engine's
// Event may not: it reads destruction-aware handles of the main thread). Handlers run on the
// raising thread while the list's lock is held, so they must be short, must not touch main-thread
// state, and must not subscribe, unsubscribe or raise this list. In exchange, once Unsubscribe
// returns the handler is neither running nor ever called again: a subscriber may be destroyed right
// after unsubscribing even while another thread raises.
class IntegrationAdFinishedEvent {
public:
    using Token = uint64_t;

    Token Subscribe(IntegrationAdResultDelegate handler);
    // Waits for a raise in progress on another thread; unknown tokens and 0 are ignored.
    void Unsubscribe(Token token);
    // Calls every handler in subscription order on the calling thread; an escaping exception is
    // logged and the remaining handlers still run.
    void Raise(AdType adType, AdResult adResult);
    size_t HandlerCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Token, IntegrationAdResultDelegate>> handlers_;
    Token nextToken_ = 0;
};

// Operations in the order the ads layer knows them. ShowAd and SetBanner are called on the main
// thread; the provider answers every ShowAd with exactly one AdFinishedEvent_ThreadUnsafe raise
// (on any thread, possibly inside ShowAd itself).
class IAdsIntegrationProvider {
public:
    virtual ~IAdsIntegrationProvider() = default;

    virtual IntegrationAdFinishedEvent::Token SubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdResultDelegate handler) = 0;
    virtual void UnsubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdFinishedEvent::Token token) = 0;
    virtual void ShowAd(const AdRequest& request) = 0;
    virtual void SetBanner(bool active) = 0;
};

}  // namespace game
