// Special-attack button bar.
#include "heroes/HeroSpecialAttackLister.h"

#include <algorithm>

#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/HeroSpecialAttackButton.h"

namespace game {

void HeroSpecialAttackLister::OnCreate() { MonoSingleton::OnCreate(); }

void HeroSpecialAttackLister::OnStart() {
    // A stray instance takes no canvas group and no wave events, so the bar is driven by one
    // object only.
    if (IsStray()) return;
    canvasGroup = GetComponent<engine::CanvasGroup>();
    // Only a warning: buttons can still be added and removed, but SetVisible then does nothing.
    if (!canvasGroup) engine::Log::Warning("HeroSpecialAttackLister | " + gameObject().name() + " has no CanvasGroup");
    SetVisible(false);
    if (WaveManager* waves = WaveManager::Instance()) {
        waves->WaveStartedEvent.Subscribe<&HeroSpecialAttackLister::OnWaveStarted>(this);
        waves->WaveFinishedEvent.Subscribe<&HeroSpecialAttackLister::OnWaveFinished>(this);
    }
}

void HeroSpecialAttackLister::OnWaveStarted() { SetVisible(true); }

void HeroSpecialAttackLister::OnWaveFinished() { SetVisible(false); }

// Alpha and raycasts change together, since a group that is merely transparent would still catch
// taps. The object itself stays active, so buttons can be added while the bar is hidden.
void HeroSpecialAttackLister::SetVisible(bool visible) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    group->SetAlpha(visible ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(visible);
}

// Nothing checks for an existing button: adding the same attack twice gives two, and each removal
// takes away one.
void HeroSpecialAttackLister::AddSpecialAttack(HeroSpecialAttack* specialAttack) {
    if (!specialAttack) return;
    if (!specialAttackButtonTemplate) {
        engine::Log::Error("HeroSpecialAttackLister | No specialAttackButtonTemplate; the special attack of " +
                           specialAttack->gameObject().name() + " gets no button");
        return;
    }
    engine::GameObject& object = engine::Instantiate(*specialAttackButtonTemplate, specialAttackHolder.Get());
    HeroSpecialAttackButton* button = object.GetComponent<HeroSpecialAttackButton>();
    if (!button) {
        engine::Log::Error("HeroSpecialAttackLister | Template '" + specialAttackButtonTemplate->name +
                           "' has no HeroSpecialAttackButton");
        // The copy already hangs under the holder, so it is destroyed here or it would stay in the
        // bar unlisted.
        engine::Destroy(&object);
        return;
    }
    // RemoveSpecialAttack finds the button through this link.
    button->SetSpecialAttack(specialAttack);
    specialAttackButtons.emplace_back(button);
}

void HeroSpecialAttackLister::RemoveSpecialAttack(HeroSpecialAttack* specialAttack) {
    // Buttons destroyed with their parent read as empty: drop them on the way.
    std::erase_if(specialAttackButtons, [](const engine::Ref<HeroSpecialAttackButton>& b) { return !b; });
    // The lambda dereferences each entry, which is sound only because the empty ones were erased
    // just above.
    const auto it = std::find_if(specialAttackButtons.begin(), specialAttackButtons.end(),
                                 [&](const engine::Ref<HeroSpecialAttackButton>& b) {
                                     return b->GetSpecialAttack() == specialAttack;
                                 });
    if (it == specialAttackButtons.end()) return;
    // The object is reached through the list entry, so it is destroyed before the entry is erased.
    engine::Destroy(&(*it)->gameObject());
    specialAttackButtons.erase(it);
}

}  // namespace game
