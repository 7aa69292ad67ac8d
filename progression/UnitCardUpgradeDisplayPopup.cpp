// The level-up celebration popup.
#include "progression/UnitCardUpgradeDisplayPopup.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/TweenShortcuts.h"
#include "progression/HeroCardSO.h"

namespace game {

namespace {
// Fills the popup with before and after numbers, shows it and plays a chain: the card grows and
// spins, then punches, then a routine pops in the grid's cells one by one. Each later step is
// started by the completion of the one before it and first checks isShown, because killing the
// tweens also completes them. KillAnimations is the shared clean-up for hiding, destroying and
// restarting.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* l = label.Get()) l->SetText(text);
}
}  // namespace

void UnitCardUpgradeDisplayPopup::OnCreate() {
    BasePopup::OnCreate();
    if (IsStray()) return;
    if (engine::Button* button = continueButton.Get()) button->onClick.Subscribe<&UnitCardUpgradeDisplayPopup::Hide>(this);
}

void UnitCardUpgradeDisplayPopup::OnDestroy() { KillAnimations(); }

void UnitCardUpgradeDisplayPopup::SetAndShowCardDisplay(HeroCardSO* heroCardSO) {
    // The present numbers serve as the before state too, so both sides of each row are equal.
    if (heroCardSO) SetAndShowCardDisplay(heroCardSO, HeroCardStats::Of(*heroCardSO));
}

void UnitCardUpgradeDisplayPopup::SetAndShowCardDisplay(HeroCardSO* heroCardSO, const HeroCardStats& before) {
    if (!heroCardSO) return;
    // Read from the card at this moment, so the caller has to apply the level-up before this call
    // and capture `before` ahead of it.
    const HeroCardStats after = HeroCardStats::Of(*heroCardSO);
    if (engine::Image* icon = cardIcon.Get()) icon->SetSprite(heroCardSO->heroIcon);
    SetText(nameLabel, heroCardSO->heroName);
    SetText(levelCounter, HeroCardStats::Change(std::to_string(before.level), std::to_string(after.level)));
    SetText(damageCounter, HeroCardStats::Change(before.DamageText(), after.DamageText()));
    SetText(fireRateCounter, HeroCardStats::Change(before.FireRateText(), after.FireRateText()));
    SetText(gridSizeCounter, HeroCardStats::Change(before.GridSizeText(), after.GridSizeText()));
    Show();
    CardAnim();
}

void UnitCardUpgradeDisplayPopup::Show() {
    if (engine::RectTransform* grid = gridRect.Get())
        for (engine::Transform* cell : grid->children()) cell->SetLocalScale(glm::vec3(0.0f));
    BasePopup::Show();
}

// The order matters: KillAnimations completes the tweens and their callbacks test isShown, so the
// base hide has to come first.
void UnitCardUpgradeDisplayPopup::Hide() {
    BasePopup::Hide();
    KillAnimations();
}

void UnitCardUpgradeDisplayPopup::KillAnimations() {
    // Left running, the routine would go on to start new tweens on the cells still to come.
    StopRoutine(gridRoutine);
    if (engine::RectTransform* card = cardRect.Get()) engine::KillTweens(card, true);
    if (engine::RectTransform* grid = gridRect.Get())
        for (engine::Transform* cell : grid->children()) {
            engine::KillTweens(cell, true);
            // A cell whose turn had not come has no tween to complete and is still at scale zero,
            // so full size is set directly.
            cell->SetLocalScale(glm::vec3(1.0f));
        }
}

void UnitCardUpgradeDisplayPopup::CardAnim() {
    engine::RectTransform* card = cardRect.Get();
    if (!card) return;
    KillAnimations();
    // KillAnimations has just put the cells at full size, so they are hidden again after it and
    // not before.
    if (engine::RectTransform* grid = gridRect.Get())
        for (engine::Transform* cell : grid->children()) cell->SetLocalScale(glm::vec3(0.0f));
    card->SetLocalScale(glm::vec3(0.0f));
    // The identity rotation, w first; three full turns from here bring the card back to the same
    // facing.
    card->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::TweenScale(*card, 1.0f, GROW_SECONDS).UseRealTime();
    // A Hide completes these tweens: the steps after them run only while the popup is shown.
    engine::Ref<UnitCardUpgradeDisplayPopup> self(this);
    // The callbacks hold a Ref and look the popup up again when they run, so one that fires after
    // the popup is gone does nothing.
    engine::TweenRotateAround(*card, SPIN_DEGREES, SPIN_SECONDS).UseRealTime().OnComplete([self] {
        UnitCardUpgradeDisplayPopup* popup = self.Get();
        engine::RectTransform* target = popup ? popup->cardRect.Get() : nullptr;
        if (!target || !popup->isShown) return;
        engine::PunchScale(*target, glm::vec3(PUNCH), PUNCH_SECONDS, 0, 0.0f).UseRealTime().OnComplete([self] {
            UnitCardUpgradeDisplayPopup* shown = self.Get();
            if (shown && shown->isShown) shown->gridRoutine = shown->StartRoutine(shown->GridRoutine());
        });
    });
}

engine::Routine UnitCardUpgradeDisplayPopup::GridRoutine() {
    engine::RectTransform* grid = gridRect.Get();
    if (!grid) co_return;
    // The routine is suspended between cells, so it walks its own list of refs; a cell destroyed
    // during a wait is skipped.
    std::vector<engine::Ref<engine::Transform>> cells;
    for (engine::Transform* cell : grid->children()) cells.emplace_back(cell);
    for (const auto& ref : cells) {
        engine::Transform* cell = ref.Get();
        if (!cell) continue;
        // Each cell jumps from 0 to 1.4 and shrinks to 1. The wait below lasts as long as the
        // tween, so four cells take 1.6 s.
        cell->SetLocalScale(glm::vec3(CELL_START_SCALE));
        engine::TweenScale(*cell, 1.0f, CELL_SECONDS).SetEase(engine::Ease::Linear).UseRealTime();
        co_await engine::WaitRealSeconds(CELL_SECONDS);
    }
}

}  // namespace game
