// Shine sweep.
#include "interface/UIShiny.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace game {

// Sweeps a highlight across the object by setting its anchored x at each update. Play resets the
// clock and shows the highlight, OnUpdate advances the clock and wraps or stops it, progress turns
// it into a fraction and Place turns that into a position. The highlight stays hidden until Play.
void UIShiny::OnCreate() {
    if (!highlight) {
        engine::Transform& self = transform();
        // Used only when no highlight was assigned: the search ends at the first child that has an
        // interface rectangle.
        for (int i = 0; i < self.childCount() && !highlight; ++i)
            highlight = engine::GetRectTransform(self.GetChild(i)->gameObject());
    }
    if (!highlight) engine::Log::Error("UIShiny | " + gameObject().name() + " has no highlight; the shine does not play");
    ShowHighlight(false);
}

void UIShiny::Play() {
    if (!highlight) return;
    playing = true;
    elapsed = 0;
    ShowHighlight(true);
    Place(0);
}

void UIShiny::Stop() {
    playing = false;
    elapsed = 0;
    ShowHighlight(false);
}

float UIShiny::progress() const {
    if (!playing) return 0;
    // Avoids dividing by zero; a sweep without length counts as finished.
    if (duration <= 0) return 1;
    return static_cast<float>(std::min(elapsed / duration, 1.0));
}

void UIShiny::OnUpdate() {
    if (!playing) return;
    if (!highlight) {
        playing = false;
        return;
    }
    elapsed += engine::Time::unscaledDeltaTime();
    const double sweep = std::max(duration, 0.0f);
    if (elapsed >= sweep) {
        if (!loop) {
            Stop();
            return;
        }
        // The highlight is hidden in the pause between sweeps.
        const double cycle = sweep + std::max(interval, 0.0f);
        if (cycle > 0 && elapsed >= cycle) elapsed = std::fmod(elapsed, cycle);
    }
    ShowHighlight(elapsed < sweep);
    Place(progress());
}

void UIShiny::Place(float t) {
    engine::RectTransform* rect = highlight.Get();
    if (!rect) return;
    const auto* area = engine::GetRectTransform(gameObject());
    const float areaWidth = area ? area->size().x : 0.0f;
    // From the left edge of the area to its right edge, inside it: nothing clips interface
    // drawing, so a highlight outside the area would show over whatever lies beside it.
    const float reach = std::max(0.5f * (areaWidth - rect->size().x), 0.0f);
    const glm::vec2 at = rect->anchoredPosition();
    rect->SetAnchoredPosition({-reach + 2.0f * reach * t, at.y});
}

void UIShiny::ShowHighlight(bool visible) {
    if (engine::RectTransform* rect = highlight.Get()) rect->gameObject().SetActive(visible);
}

}  // namespace game
