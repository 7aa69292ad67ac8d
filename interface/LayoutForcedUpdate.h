// Marks its vertical layout for a rebuild every frame, for lists whose items change size.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

class LayoutForcedUpdate : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("layoutGroup", layoutGroup);
    }
    engine::Ref<engine::VerticalLayoutGroup> layoutGroup;  // on the same object

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace game
