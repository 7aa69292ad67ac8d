// A hero's card: its content (name, pictures, fragment requirements) and the only reader and
// writer of the card's progress (unlock flag, level, fragments), which lives in the global tables.
#pragma once

#include <string>
#include <vector>

namespace game {

class HeroStatSO;

class HeroCardSO {
public:
    // Key parts; a card's keys are heroName + levelSaveName, unlockSaveName + heroName and
    // heroName + cardAmountSaveName. Two cards with the same heroName share one progress.
    std::string levelSaveName = "_level_";
    std::string unlockSaveName = "Unlock_";
    std::string cardAmountSaveName = "cardAmount";

    std::string heroIcon;           // sprite on cards, offers and battle buttons
    std::string specialAttackIcon;  // sprite
    std::string heroName;           // display name and identity
    bool unlockState = false;       // unlocked before anything is stored
    std::string abilityDescription;
    // Fragments to level up: entry 0 for level 1 to 2, entry 1 for 2 to 3, …; the last entry
    // serves every higher level. Content must give at least one.
    std::vector<int> totalCardAmount;
    // Gold paid with the fragments to level up, indexed like totalCardAmount (the last entry serves
    // every higher level); empty means levelling up costs no gold.
    std::vector<int> upgradeGoldCost;
    HeroStatSO* statSO = nullptr;  // the hero's battle numbers; they point back to this card

    // Stored level, 1 when none.
    int GetLevel() const;
    bool GetUnlockState() const;
    void UnlockState();
    int GetCurrentCardAmount() const;
    // Any amount, also negative; the sum saturates at the 32-bit limits.
    void IncreaseCardAmount(int amount);
    // The totalCardAmount entry of the current level; never negative (a stored level below 1
    // reads the first entry, an empty list reads 0).
    int GetTotalCardIndex() const;
    // Enough fragments held for the current level; never with an empty totalCardAmount.
    bool CanBeUpgraded() const;
    // Uses up the current level's fragments (the surplus stays for the next level).
    void UpdateCardAmount();
    // Uses up the current level's fragments and raises the level by one. It does not check that
    // enough are held: callers ask CanBeUpgraded first.
    void LevelUp();
    // The gold the current level's level-up costs besides its fragments; 0 with an empty list.
    int GetUpgradeGoldCost() const;
    // Fragments held over those the current level needs, 0..1 (0 when none are needed).
    float GetFragmentShare() const;
    // Held "/" required, e.g. "2/20".
    std::string GetCardDetail() const;
    const std::string& GetName() const { return heroName; }
    HeroStatSO* GetHeroStat() const { return statSO; }

private:
    // Fragments the current level needs; 0 for an empty list.
    int RequiredCardAmount() const;
    std::string LevelKey() const { return heroName + levelSaveName; }
    std::string UnlockKey() const { return unlockSaveName + heroName; }
    std::string CardAmountKey() const { return heroName + cardAmountSaveName; }
};

}  // namespace game
