// A pooled label on the interface canvas that rises from a merged hero and shows, with arrows,
// which of its numbers the new type changes; it fades out and returns to its pool.
#pragma once

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/StandardPoolable.h"

namespace game {

class HeroStatSO;

class MergeTextPoolable : public StandardPoolable {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("fireRateChangeArrow", fireRateChangeArrow);
        w.Required("damageChangeArrow", damageChangeArrow);
        w.Required("abilityCooldownChangeArrow", abilityCooldownChangeArrow);
        w.RequiredFound("canvasGroup", canvasGroup);
    }
    // Content settings.
    float speed = 0.05f;    // rising speed in heights of the parent rectangle per second
    float showTime = 1.5f;  // seconds from Show to the return to the pool
    float fadeTime = 0.5f;  // the fade-out at the end of showTime
    // Each arrow sits inside its own group object, which is shown or hidden with it.
    engine::Ref<engine::Image> fireRateChangeArrow;
    engine::Ref<engine::Image> damageChangeArrow;
    engine::Ref<engine::Image> abilityCooldownChangeArrow;

    float actualSpeed = 0;        // interface units per second
    double disposeTimestamp = 0;  // game time of the return to the pool
    engine::Ref<engine::CanvasGroup> canvasGroup;  // on the same object, taken when created
    engine::Ref<engine::RectTransform> parent;     // taken at the first Show

    static constexpr glm::vec4 RAISED_COLOR{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 LOWERED_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

    void OnCreate() override;
    void OnUpdate() override;

    // Places the label over `worldPos` (main camera) and sets the arrows for a hero of footprint
    // `heroGridSize` that has become `mergedHero`. No type, or a type without a template,
    // shows no footprint arrows.
    virtual void Show(const HeroStatSO* mergedHero, glm::ivec2 heroGridSize, const glm::vec3& worldPos);

    // Hidden for a change of about 0; otherwise pointing up in green for a rise, down in red.
    static void UpdateStatChangeArrow(engine::Image* arrow, float statChange);
    // |value| below max(0.000001 × |value|, 8 × the smallest positive float).
    static bool IsApproximatelyZero(float value);
};

}  // namespace game
