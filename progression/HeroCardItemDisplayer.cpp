// Received-card views.
#include "progression/HeroCardItemDisplayer.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TweenShortcuts.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "progression/HeroCardSO.h"

namespace game {

void HeroCardItemDisplayer::DisplayHeroCardItem(const HeroCardItem& heroCardItem, const glm::vec3& spawnPos) {
    if (paintCard && heroCardItem.heroCardSO) paintCard(heroCardItem);
    if (HeroCardSO* card = heroCardItem.heroCardSO) {
        if (engine::Image* icon = itemIcon.Get()) icon->SetSprite(card->heroIcon);
        if (engine::Text* name = itemName.Get()) name->SetText(card->heroName);
    }
    if (engine::Text* amount = itemAmount.Get()) amount->SetText("x" + std::to_string(heroCardItem.amount));

    engine::Transform* card = cardItem.Get();
    if (!card) {
        engine::Log::Error("HeroCardItemDisplayer | " + gameObject().name() + " has no cardItem to animate");
        return;
    }
    // A view just created under a layout group has not been placed yet.
    auto* holder = dynamic_cast<engine::RectTransform*>(transform().parent());
    if (engine::RectTransform* rect = holder ? holder : engine::GetRectTransform(gameObject()))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    // The place is kept in the view's own space: the popup around it may still be popping in
    // (scaled), and a world position taken now would be wrong once it stands.
    const glm::vec3 slot = card->localPosition();

    card->SetLocalScale(glm::vec3(0.0f));
    engine::TweenScale(*card, 1.0f, GROW_SECONDS);
    engine::TweenRotateAround(*card, SPIN_DEGREES, SPIN_SECONDS, glm::vec3(0.0f, 1.0f, 0.0f));
    card->SetPosition(spawnPos);
    engine::Ref<engine::Transform> cardRef(card);
    engine::TweenLocalPosition(*card, slot, MOVE_SECONDS).OnComplete([cardRef] {
        if (engine::Transform* target = cardRef.Get()) engine::PunchScale(*target, glm::vec3(PUNCH), PUNCH_SECONDS, 0, 0.0f);
    });
}

void HeroCardItemDisplayer::OnDestroy() {
    // Completing them here would start a new punch on a card that is going away.
    if (engine::Transform* card = cardItem.Get()) engine::KillTweens(card, false);
}

}  // namespace game
