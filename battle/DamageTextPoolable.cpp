// Floating damage number.
#include "battle/DamageTextPoolable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "interface/CameraManager.h"

namespace game {

namespace {
constexpr float MAX_TILT_DEGREES = 10.0f;
constexpr float OFFSET_HEIGHT_FRACTION = 0.025f;
constexpr float SPEED_DECAY_PER_SECOND = 2.0f;
}  // namespace

std::string DamageTextPoolable::FormatNumber(float number) {
    // NaN fails both range comparisons below and would reach the integer cast, where the result is
    // undefined.
    if (std::isnan(number)) return "0";
    // The limit is 2 to the power of 31, which a float holds exactly, while INT32_MAX itself has
    // no exact float. Any value from here up does not fit the cast.
    if (number >= 2147483648.0f) return std::to_string(INT32_MAX);
    if (number <= -2147483648.0f) return std::to_string(INT32_MIN);
    return std::to_string(static_cast<int32_t>(number));
}

void DamageTextPoolable::OnCreate() {
    counter = gameObject().GetComponentInChildren<engine::Text>(true);
    if (engine::Text* text = counter.Get())
        originalColor = text->color();
    else
        engine::Log::Error("DamageTextPoolable | No text among the children of " + gameObject().name());
}

void DamageTextPoolable::OnStart() {
    transform().SetLocalEulerAngles({0.0f, 0.0f, engine::Random::Range(-MAX_TILT_DEGREES, MAX_TILT_DEGREES)});
    if (engine::Text* text = counter.Get()) text->SetFontSize(text->fontSize() + engine::Random::Range(-1, 2));
}

void DamageTextPoolable::Show(float number, const glm::vec3& worldPos) {
    // An unset parent marks the first use. The parent and the random offset are settled once here
    // and kept by later calls.
    if (!parent) {
        parent = dynamic_cast<engine::RectTransform*>(transform().parent());
        if (!parent) {
            engine::Log::Error("DamageTextPoolable | " + gameObject().name() + " is not inside an interface rectangle");
            // Given back at once, because without a parent rectangle the text can be neither
            // placed nor given a rising speed.
            Dispose();
            return;
        }
        // A random point within 2.5 % of the parent's height: for a height of 1000, at most 25
        // units from the target.
        const glm::vec2 p = engine::Random::InsideUnitCircle() * (parent->size().y * OFFSET_HEIGHT_FRACTION);
        offset = {p.x, p.y, 0.0f};
    }
    const glm::vec2 parentSize = parent->size();
    // Set again on each use, because OnUpdate keeps reducing it. A height of 1000 and a speed of
    // 0.5 give 500 units per second at the start.
    actualSpeed = parentSize.y * speed;

    // The middle of the viewport is the fallback, so without a main camera the number appears at
    // the centre plus its offset.
    glm::vec3 viewport(0.5f, 0.5f, 0.0f);
    if (engine::Camera* camera = CameraManager::GetMainCamera()) viewport = camera->WorldToViewportPoint(worldPos);
    // Subtracting 0.5 moves the origin from the viewport's corner to its centre: 0.75 across a
    // parent 800 wide becomes 200 units to the right.
    transform().SetLocalPosition(
        {(viewport.x - 0.5f) * parentSize.x + offset.x, (viewport.y - 0.5f) * parentSize.y + offset.y, offset.z});

    disposeTimestamp = engine::Time::time() + showTime;
    if (engine::Text* text = counter.Get()) {
        text->SetText(FormatNumber(number));
        // Alpha returns to 1 because the previous use may have ended almost faded out.
        text->SetColor({originalColor.r, originalColor.g, originalColor.b, 1.0f});
    }
}

void DamageTextPoolable::OnUpdate() {
    const double now = engine::Time::time();
    // Checked first, so the remaining time computed below is positive and the alpha cannot go
    // negative.
    if (now >= disposeTimestamp) {
        Dispose();
        return;
    }
    const float dt = engine::Time::deltaTime();
    glm::vec3 position = transform().localPosition();
    position.y += actualSpeed * dt;
    transform().SetLocalPosition(position);

    // With a fade time of 0.3, a text with 0.15 s left is drawn at half opacity.
    const float remaining = static_cast<float>(disposeTimestamp - now);
    // A zero fade time means no fade, not a division by zero.
    if (fadeTime > 0.0f && remaining < fadeTime)
        if (engine::Text* text = counter.Get()) text->SetAlpha(remaining / fadeTime);

    // Exponential slow-down; a very long frame stops the rise instead of reversing it.
    actualSpeed *= std::max(0.0f, 1.0f - SPEED_DECAY_PER_SECOND * dt);
}

}  // namespace game
