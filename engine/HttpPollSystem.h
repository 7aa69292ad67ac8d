// Polls the attached HTTP clients once per frame, right after the main-thread queue is drained, so
// request callbacks run on the main thread at one known point of the frame, before the updates.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Engine.h"
#include "engine/HttpClient.h"

namespace engine {

class HttpPollSystem final : public EngineSystem {
public:
    // Not owned: whoever owns the client detaches it before destroying it. Attaching twice is one
    // attachment. A client may be detached from inside one of its callbacks.
    void Attach(HttpClient& client);
    void Detach(HttpClient& client);
    bool IsAttached(const HttpClient& client) const;
    // Requests started and not yet answered, over every attached client.
    size_t InFlightCount() const;

    void OnFrameStart() override;

private:
    std::vector<HttpClient*> clients_;  // a detached entry is null until the poll pass ends
    bool polling_ = false;
};

}  // namespace engine
