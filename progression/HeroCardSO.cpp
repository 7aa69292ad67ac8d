// Card progress in the global tables; every write goes to disk at once.
#include "progression/HeroCardSO.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "foundation/SaveUtility.h"

namespace game {

namespace {
// Keeps a card's level, fragments and unlock flag in the global save tables and derives the rest
// from them at each call, with nothing cached in the object. The stored level picks an entry of
// the content lists, and the fragments required there drive the progress share, the detail text
// and the upgrade test. Fragment and level sums are made in 64 bits and clamped to int, so they
// stop at the limits and do not wrap.
int SaturatingAdd(int a, int64_t b) {
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT_MIN, INT_MAX));
}
}  // namespace

int HeroCardSO::GetLevel() const { return SaveUtility::GlobalIntegers().Get(LevelKey(), 1); }

bool HeroCardSO::GetUnlockState() const { return SaveUtility::GlobalBools().Get(UnlockKey(), unlockState); }

void HeroCardSO::UnlockState() { SaveUtility::GlobalBools().Set(UnlockKey(), true); }

int HeroCardSO::GetCurrentCardAmount() const { return SaveUtility::GlobalIntegers().Get(CardAmountKey(), 0); }

void HeroCardSO::IncreaseCardAmount(int amount) {
    SaveUtility::GlobalIntegers().Set(CardAmountKey(), SaturatingAdd(GetCurrentCardAmount(), amount));
}

int HeroCardSO::GetTotalCardIndex() const {
    // With three entries, level 2 gives index 1 and level 7 gives 2. An empty list makes this -1,
    // raised to 0 below to keep the clamp range valid; callers test for empty before indexing.
    const int last = static_cast<int>(totalCardAmount.size()) - 1;
    // 64-bit, so a stored level of INT_MIN does not overflow on the way to the clamp.
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(GetLevel()) - 1, 0, std::max(last, 0)));
}

int HeroCardSO::RequiredCardAmount() const {
    return totalCardAmount.empty() ? 0 : totalCardAmount[static_cast<size_t>(GetTotalCardIndex())];
}

int HeroCardSO::GetUpgradeGoldCost() const {
    if (upgradeGoldCost.empty()) return 0;
    // The index is clamped to totalCardAmount, and the gold list may be shorter: with five
    // fragment entries and three costs, level 5 gives index 4, reduced here to 2.
    const size_t index = std::min(static_cast<size_t>(GetTotalCardIndex()), upgradeGoldCost.size() - 1);
    return upgradeGoldCost[index];
}

float HeroCardSO::GetFragmentShare() const {
    const int required = RequiredCardAmount();
    if (required <= 0) return 0.0f;
    return std::clamp(static_cast<float>(GetCurrentCardAmount()) / static_cast<float>(required), 0.0f, 1.0f);
}

bool HeroCardSO::CanBeUpgraded() const {
    return !totalCardAmount.empty() && GetCurrentCardAmount() >= RequiredCardAmount();
}

void HeroCardSO::UpdateCardAmount() {
    // Widened before the negation below, which would overflow an int holding INT_MIN.
    const int64_t used = RequiredCardAmount();
    SaveUtility::GlobalIntegers().Set(CardAmountKey(), SaturatingAdd(GetCurrentCardAmount(), -used));
}

void HeroCardSO::LevelUp() {
    const int level = GetLevel();
    // Fragments go first because the requirement is read from the stored level. With entries 10
    // and 20 and 25 held at level 1, 15 remain; raising the level first would charge 20.
    UpdateCardAmount();
    SaveUtility::GlobalIntegers().Set(LevelKey(), SaturatingAdd(level, 1));
}

std::string HeroCardSO::GetCardDetail() const {
    return std::to_string(GetCurrentCardAmount()) + "/" + std::to_string(RequiredCardAmount());
}

}  // namespace game
