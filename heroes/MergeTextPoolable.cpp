// Merge label.
#include "heroes/MergeTextPoolable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "heroes/HeroStatSO.h"
#include "interface/CameraManager.h"

namespace game {

// Show positions the label, sets its three arrows and stamps the time of its end; OnUpdate then
// moves it, fades it and disposes it once that time has passed. Show must run on each reuse,
// because it renews the timestamp and opacity that the previous run used up. IsApproximatelyZero
// decides whether an arrow's group is visible at all.
bool MergeTextPoolable::IsApproximatelyZero(float value) {
    const float magnitude = std::abs(value);
    // The relative term is far smaller than the value itself, so the absolute floor decides: only
    // magnitudes below about 9.4e-38 count as zero, and a change of 0.05 does not.
    return magnitude < std::max(0.000001f * magnitude, 8.0f * std::numeric_limits<float>::min());
}

void MergeTextPoolable::UpdateStatChangeArrow(engine::Image* arrow, float statChange) {
    if (!arrow) return;
    // The group is switched rather than the arrow, so whatever else it holds disappears with it.
    if (engine::Transform* group = arrow->transform().parent())
        group->gameObject().SetActive(!IsApproximatelyZero(statChange));
    const bool raised = statChange > 0;
    // The arrow's picture points down; turned about the viewing axis it points up.
    arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, raised ? 180.0f : 0.0f});
    arrow->SetColor(raised ? RAISED_COLOR : LOWERED_COLOR);
}

void MergeTextPoolable::OnCreate() { canvasGroup = GetComponent<engine::CanvasGroup>(); }

void MergeTextPoolable::Show(const HeroStatSO* mergedHero, glm::ivec2 heroGridSize, const glm::vec3& worldPos) {
    if (!parent) {
        parent = dynamic_cast<engine::RectTransform*>(transform().parent());
        if (!parent) {
            engine::Log::Error("MergeTextPoolable | " + gameObject().name() + " is not inside an interface rectangle");
            Dispose();
            return;
        }
        // Computed just once, when the parent is first found: 0.05 in a parent 1000 units high
        // gives 50 units per second. A later change of the parent's height does not alter it.
        actualSpeed = parent->size().y * speed;
    }
    const glm::vec2 parentSize = parent->size();

    // The middle of the view is the fallback without a main camera and gives a local position of
    // zero.
    glm::vec3 viewport(0.5f, 0.5f, 0.0f);
    if (engine::Camera* camera = CameraManager::GetMainCamera()) viewport = camera->WorldToViewportPoint(worldPos);
    // Viewport coordinates are made relative to the middle: x = 0.75 in a parent 800 wide becomes
    // 200.
    transform().SetLocalPosition({(viewport.x - 0.5f) * parentSize.x, (viewport.y - 0.5f) * parentSize.y, 0.0f});

    // Cells the hero has beyond the new type's own footprint; a type without a body to measure
    // counts as the hero's own footprint.
    const int heroCells = heroGridSize.x * heroGridSize.y;
    const int ownCells = mergedHero && mergedHero->heroTemplate ? mergedHero->GetGridSize() : heroCells;
    // A hero on 2 × 3 cells whose new type covers 4 gives n = 2, so a size bonus of 0.1 reads as
    // 20. With equal footprints n is 0 and both footprint arrows hide; a negative n flips their
    // direction.
    const float n = static_cast<float>(heroCells - ownCells);
    UpdateStatChangeArrow(fireRateChangeArrow.Get(), mergedHero ? mergedHero->mergeLevelFireRateBonus * 100.0f : 0.0f);
    UpdateStatChangeArrow(damageChangeArrow.Get(), mergedHero ? mergedHero->sizeDamageBonus * n * 100.0f : 0.0f);
    UpdateStatChangeArrow(abilityCooldownChangeArrow.Get(),
                          mergedHero ? mergedHero->sizeSpecialCooldownReduction * n * 100.0f : 0.0f);

    disposeTimestamp = engine::Time::time() + showTime;
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.0f);
}

void MergeTextPoolable::OnUpdate() {
    const double now = engine::Time::time();
    if (disposeTimestamp < now) {
        Dispose();
        return;
    }
    const float step = actualSpeed * engine::Time::deltaTime();
    // The step follows the label's own up axis, so a tilted label rises along its tilt.
    transform().SetLocalPosition(transform().localPosition() + transform().localRotation() * glm::vec3(0.0f, step, 0.0f));

    // Not negative here, as the check above has already returned. With a fade time of 0.5, 0.25 s
    // left gives half opacity.
    const float remaining = static_cast<float>(disposeTimestamp - now);
    // A zero fade time means no fade, not a division by zero.
    if (fadeTime > 0.0f && remaining < fadeTime)
        if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(remaining / fadeTime);
}

}  // namespace game
