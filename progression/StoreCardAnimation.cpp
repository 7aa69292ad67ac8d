// Floating shop cards.
#include "progression/StoreCardAnimation.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace game {

// Caches the card's rect at creation, then on start builds one endless tween sequence that changes
// only the card's height, and kills it on destruction.
void StoreCardAnimation::OnCreate() { rect = engine::GetRectTransform(gameObject()); }

void StoreCardAnimation::OnStart() {
    engine::RectTransform* card = rect.Get();
    if (!card) return;
    // Both legs aim at absolute heights: from 100 the card rises to 125 and returns to exactly
    // 100, so repeated loops cannot drift.
    const float start = card->anchoredPosition().y;
    auto moveTo = [card](float y, float seconds) {
        return engine::TweenFloat(
                   card, [card] { return card->anchoredPosition().y; },
                   [card](float value) { card->SetAnchoredPosition({card->anchoredPosition().x, value}); }, y, seconds)
            .SetEase(engine::Ease::Linear);
    };
    sequence = engine::NewSequence();
    sequence.SetTarget(this);
    sequence.Append(moveTo(start + RISE, RISE_SECONDS)).Append(moveTo(start, SINK_SECONDS)).SetLoops(-1);
}

void StoreCardAnimation::OnDestroy() { sequence.Kill(); }

}  // namespace game
