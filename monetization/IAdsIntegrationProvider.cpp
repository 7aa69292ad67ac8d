// The thread-safe provider-result list.
#include "monetization/IAdsIntegrationProvider.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"

namespace game {

// Keeps handlers and their tokens in one vector, and a single mutex guards each access to it.
// Raise holds that mutex through all the calls, which is what makes Unsubscribe wait.
IntegrationAdFinishedEvent::Token IntegrationAdFinishedEvent::Subscribe(IntegrationAdResultDelegate handler) {
    std::lock_guard lock(mutex_);
    // Incremented before use, so the first token is 1 and 0 can mean no subscription.
    const Token token = ++nextToken_;
    handlers_.emplace_back(token, std::move(handler));
    return token;
}

void IntegrationAdFinishedEvent::Unsubscribe(Token token) {
    if (token == 0) return;
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
}

void IntegrationAdFinishedEvent::Raise(AdType adType, AdResult adResult) {
    std::lock_guard lock(mutex_);
    for (const auto& [token, handler] : handlers_) {
        // Calling an empty std::function would throw, so empty entries are skipped; HandlerCount
        // still includes them.
        if (!handler) continue;
        try {
            handler(adType, adResult);
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("Ad result handler threw: ") + e.what());
        } catch (...) {
            engine::Log::Exception("Ad result handler threw an unknown exception");
        }
    }
}

size_t IntegrationAdFinishedEvent::HandlerCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
}

}  // namespace game
