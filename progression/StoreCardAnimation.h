// A shop card that floats: it rises a little and sinks back, without end.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/ui/RectTransform.h"

namespace game {

class StoreCardAnimation : public engine::Behaviour {
public:
    static constexpr float RISE = 25.0f;  // canvas units
    static constexpr float RISE_SECONDS = 2.0f;
    static constexpr float SINK_SECONDS = 2.5f;

    engine::Ref<engine::RectTransform> rect;  // taken from the object when created
    engine::SequenceHandle sequence;

    void OnCreate() override;
    // Starts the rise and sink from the card's place at its first run.
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace game
