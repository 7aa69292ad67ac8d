// Hero panel card views.
#include "progression/HeroCardController.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/TweenShortcuts.h"
#include "progression/CardCollectionManager.h"
#include "progression/HeroCardSO.h"
#include "progression/UnitUpgradePopup.h"

namespace game {

// Draws one card view from the stored progress of heroSO. OnStart subscribes UpdateCardDetails to
// the card-added and card-upgraded events and then draws once; each redraw reads the whole state
// again and passes CanBeUpgraded to UpgradeAnim. heroSO has to be set before OnStart for that
// first draw, which HeroPanelManager does right after creating the view.
void HeroCardController::OnCreate() {
    if (engine::Button* b = button.Get()) b->onClick.Subscribe<&HeroCardController::OnTap>(this);
}

void HeroCardController::OnStart() {
    if (CardCollectionManager* cards = CardCollectionManager::Instance())
        cards->CardAddedEvent.Subscribe<&HeroCardController::UpdateCardDetails>(this);
    if (UnitUpgradePopup* popup = UnitUpgradePopup::Instance())
        popup->CardUpgradeEvent.Subscribe<&HeroCardController::UpdateCardDetails>(this);
    UpdateCardDetails();
}

// The bounce loops without end, so it has to be stopped here; it would not finish by itself.
void HeroCardController::OnDestroy() { upgradeTween.Kill(false); }

void HeroCardController::UpdateCardDetails() {
    const HeroCardSO* card = heroSO;
    // Without a hero the view keeps its present look; a later event draws it once heroSO is set.
    if (!card) return;
    if (paintCard) paintCard(*card);
    if (engine::Image* icon = heroIcon.Get()) icon->SetSprite(card->heroIcon);
    if (engine::Text* text = levelText.Get()) text->SetText(fmt::format("LVL: {}", card->GetLevel()));
    if (engine::Text* text = cardDetailText.Get()) text->SetText(card->GetCardDetail());
    if (engine::Text* text = nameText.Get()) text->SetText(card->heroName);
    const bool locked = !card->GetUnlockState();
    if (engine::GameObject* lock = lockHolder.Get()) lock->SetActive(locked);
    if (engine::Image* fill = progressFill.Get()) fill->SetFillAmount(card->GetFragmentShare());
    UpgradeAnim(card->CanBeUpgraded());
}

void HeroCardController::UpgradeAnim(bool state) {
    // Every redraw comes through here, so the previous endless tween goes first; otherwise two
    // would move the same arrow.
    upgradeTween.Kill(false);
    engine::Transform* a = arrow.Get();
    if (!a) return;
    // The rest position is read once, before the arrow first moves. Read again in mid-bounce it
    // would drift: with rest height 10 and bounce 2.8, the second call could take 7.2 as the rest.
    if (!arrowRestKnown) {
        arrowRest = a->localPosition();
        arrowRestKnown = true;
    }
    a->gameObject().SetActive(state);
    // Starts at the low end so that the yoyo swings evenly about the rest: from 7.2 to 12.8 for a
    // rest height of 10, half a second each way.
    a->SetLocalPosition(arrowRest - glm::vec3(0.0f, arrowBounce, 0.0f));
    upgradeTween = engine::TweenLocalPosition(*a, arrowRest + glm::vec3(0.0f, arrowBounce, 0.0f), ARROW_BOUNCE_SECONDS)
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(-1, engine::LoopType::Yoyo);
}

void HeroCardController::OnTap() {
    if (UnitUpgradePopup* popup = UnitUpgradePopup::Instance(); popup && heroSO) popup->Show(heroSO);
}

bool HeroCardController::IsArrowShown() const {
    const engine::Transform* a = arrow.Get();
    return a && a->gameObject().activeSelf();
}

bool HeroCardController::IsLockShown() const {
    const engine::GameObject* lock = lockHolder.Get();
    return lock && lock->activeSelf();
}

}  // namespace game
