// Special-attack button bar.
#include "heroes/HeroSpecialAttackLister.h"

#include <algorithm>

#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridCell.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/HeroSpecialAttackButton.h"

namespace game {

void HeroSpecialAttackLister::OnCreate() { MonoSingleton::OnCreate(); }

void HeroSpecialAttackLister::OnStart() {
    // A stray instance stops here, so it never follows the waves.
    if (IsStray()) return;
    // Must come before SetVisible, which does nothing while no group is known.
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) engine::Log::Warning("HeroSpecialAttackLister | " + gameObject().name() + " has no CanvasGroup");
    SetVisible(false);
    if (WaveManager* waves = WaveManager::Instance()) {
        waves->WaveStartedEvent.Subscribe<&HeroSpecialAttackLister::OnWaveStarted>(this);
        waves->WaveFinishedEvent.Subscribe<&HeroSpecialAttackLister::OnWaveFinished>(this);
    }
}

void HeroSpecialAttackLister::OnUpdate() { SortButtons(); }

namespace {
// The first placed cell stands for the whole footprint, so a hero covering several cells has one
// fixed sorting point. A button whose attack is gone sorts as if at the origin.
glm::vec3 GridPlace(const HeroSpecialAttackButton& button) {
    const HeroSpecialAttack* attack = button.GetSpecialAttack();
    if (!attack) return glm::vec3(0.0f);
    if (const DraggableObject* hero = attack->gameObject().GetComponentInParent<DraggableObject>()) {
        const auto& cells = hero->GetPlacedGridCells();
        if (!cells.empty() && cells.front()) return cells.front()->transform().position();
    }
    return attack->transform().position();
}
}  // namespace

void HeroSpecialAttackLister::SortButtons() {
    // Has to run before the entries are built, because GridPlace is handed each button by
    // dereferencing its reference.
    std::erase_if(specialAttackButtons, [](const engine::Ref<HeroSpecialAttackButton>& b) { return !b; });
    sortEntries_.clear();
    for (const auto& button : specialAttackButtons) sortEntries_.push_back({GridPlace(*button), button});
    // A stable insertion sort: the bar is nearly always in order already, and std::stable_sort
    // would take a buffer from the heap every frame.
    auto before = [](const SortEntry& a, const SortEntry& b) {
        // Places at (x, z) of (0, 2), (1, 0) and (0, 1) come out as (0, 1), (0, 2), (1, 0). The
        // comparison is strict, so buttons with equal places keep their order and don't swap from
        // frame to frame.
        return a.place.x != b.place.x ? a.place.x < b.place.x : a.place.z < b.place.z;
    };
    // For x values 1, 3, 2 the second entry is skipped as already in order. The third is lifted
    // out, 3 shifts one slot right, and 2 lands in the gap.
    for (size_t i = 1; i < sortEntries_.size(); ++i) {
        if (!before(sortEntries_[i], sortEntries_[i - 1])) continue;
        SortEntry moving = std::move(sortEntries_[i]);
        size_t j = i;
        for (; j > 0 && before(moving, sortEntries_[j - 1]); --j) sortEntries_[j] = std::move(sortEntries_[j - 1]);
        sortEntries_[j] = std::move(moving);
    }
    // Both lists have the same length here, so the sorted order can be written back slot by slot.
    // Going from left to right means a moved button lands behind those already settled. The index
    // is set only when it differs, which spares the hierarchy a change on frames where nothing
    // moved.
    for (size_t i = 0; i < sortEntries_.size(); ++i) {
        specialAttackButtons[i] = sortEntries_[i].button;
        engine::Transform& t = specialAttackButtons[i]->transform();
        if (t.GetSiblingIndex() != static_cast<int>(i)) t.SetSiblingIndex(static_cast<int>(i));
    }
}

void HeroSpecialAttackLister::OnWaveStarted() { SetVisible(true); }

void HeroSpecialAttackLister::OnWaveFinished() { SetVisible(false); }

// Hiding works through the group alone and leaves the object active, so sorting and the wave
// events carry on while the bar can't be seen. Raycasts are switched along with alpha, or the
// invisible buttons would still take taps.
void HeroSpecialAttackLister::SetVisible(bool visible) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    group->SetAlpha(visible ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(visible);
}

// Called when an attack registers, which can be in the middle of a wave or between two. Visibility
// belongs to the bar's group, so the new button needs no handling of its own. If no button can be
// made the attack stays registered and only goes without one.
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
        // The copy already hangs under the holder at this point, so it is destroyed rather than
        // left there as a dead entry.
        engine::Destroy(&object);
        return;
    }
    // The attack is assigned before the button joins the list, so the next sort can find its place
    // on the grid.
    button->SetSpecialAttack(specialAttack);
    specialAttackButtons.emplace_back(button);
}

void HeroSpecialAttackLister::RemoveSpecialAttack(HeroSpecialAttack* specialAttack) {
    // Buttons destroyed with their parent read as empty: drop them on the way.
    std::erase_if(specialAttackButtons, [](const engine::Ref<HeroSpecialAttackButton>& b) { return !b; });
    const auto it = std::find_if(specialAttackButtons.begin(), specialAttackButtons.end(),
                                 [&](const engine::Ref<HeroSpecialAttackButton>& b) {
                                     return b->GetSpecialAttack() == specialAttack;
                                 });
    // Normal for an attack that never got a button, for instance because the template was missing.
    if (it == specialAttackButtons.end()) return;
    // The object is destroyed first because erasing the entry invalidates the iterator that leads
    // to it.
    engine::Destroy(&(*it)->gameObject());
    specialAttackButtons.erase(it);
}

}  // namespace game
