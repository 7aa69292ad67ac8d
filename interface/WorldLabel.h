// A caption pinned to a world object: a text (with an optional dark backing) in the scene's
// WorldLabelLayer, kept every frame at the screen position of a point above or below the object.
// It stays whole on screen, shows only while the object is active (a pooled enemy's label hides
// with it) and goes with it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "interface/WorldLabelLayer.h"
#include "interface/WorldLabelLook.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class WorldLabel : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Optional("label", label);
        w.RequiredInScene<WorldLabelLayer>();
    }

    std::string caption;
    WorldLabelLook look;

    // Made on first enable under the layer; destroyed with this component.
    engine::Ref<engine::RectTransform> label;
    engine::Ref<engine::Text> text;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // After everything moved this frame, so the label never trails its object.
    void OnLateUpdate() override;

    void SetCaption(const std::string& caption);
    // Shown, placed and not behind the camera.
    [[nodiscard]] bool IsShown() const;

private:
    void Build();
    void Place();
};

}  // namespace game
