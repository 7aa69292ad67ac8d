// A pooled floating damage number inside a full-screen interface canvas: rises, slows down, fades
// out and returns to its pool.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/StandardPoolable.h"

namespace game {

class DamageTextPoolable : public StandardPoolable {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("counter", counter);
    }
    float speed = 0.5f;     // content: rising speed in parent heights per second
    float showTime = 1.0f;  // content: seconds from showing to release
    float fadeTime = 0.3f;  // content: seconds before release during which the text fades out

    float actualSpeed = 0;        // interface units per second
    double disposeTimestamp = 0;  // game time of release
    glm::vec4 originalColor{1.0f};
    glm::vec3 offset{0.0f};  // fixed per object, drawn on first use
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::RectTransform> parent;

    void OnCreate() override;
    // Once per pooled object: a tilt of up to ±10° and a font size change of −1, 0 or +1, kept for
    // every later use.
    void OnStart() override;
    void OnUpdate() override;

    // Places the text at the screen point of `worldPos` (main camera) and starts its life.
    virtual void Show(float number, const glm::vec3& worldPos);
    // The colour of the next Show (its alpha is rewritten while fading).
    void SetColor(const glm::vec4& color) { originalColor = color; }

    // The number truncated toward zero, in decimal; NaN reads "0" and values beyond the 32-bit
    // range saturate, since damage can be huge or infinite.
    static std::string FormatNumber(float number);
};

}  // namespace game
