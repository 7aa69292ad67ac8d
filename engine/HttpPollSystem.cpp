// Once-per-frame polling of the HTTP clients.
#include "engine/HttpPollSystem.h"

#include <algorithm>

namespace engine {

// Polls a list of clients it does not own at each frame start. A client detached during the pass
// only has its entry nulled, and OnFrameStart erases the nulls afterwards.
void HttpPollSystem::Attach(HttpClient& client) {
    if (!IsAttached(client)) clients_.push_back(&client);
}

void HttpPollSystem::Detach(HttpClient& client) {
    auto it = std::find(clients_.begin(), clients_.end(), &client);
    if (it == clients_.end()) return;
    // Erasing mid-pass would shift later entries down, and the loop would skip one.
    if (polling_) {
        *it = nullptr;
    } else {
        clients_.erase(it);
    }
}

bool HttpPollSystem::IsAttached(const HttpClient& client) const {
    return std::find(clients_.begin(), clients_.end(), &client) != clients_.end();
}

size_t HttpPollSystem::InFlightCount() const {
    size_t count = 0;
    for (const HttpClient* client : clients_)
        if (client) count += client->InFlightCount();
    return count;
}

void HttpPollSystem::OnFrameStart() {
    polling_ = true;
    // By index: a callback may attach another client.
    for (size_t i = 0; i < clients_.size(); ++i) {
        // A client attached during the pass is appended, so it is polled in this same pass.
        if (clients_[i]) clients_[i]->Poll();
    }
    polling_ = false;
    std::erase(clients_, nullptr);
}

}  // namespace engine
