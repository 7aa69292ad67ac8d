// Developer panel actions.
#include "progression/DeveloperPanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/LevelStatusManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "foundation/EntrySceneHandler.h"
#include "foundation/SaveUtility.h"
#include "foundation/SceneLoader.h"
#include "interface/ToastMessagePopup.h"
#include "progression/CardCollectionManager.h"
#include "progression/HeroCardSO.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"

namespace game {

namespace {

constexpr double SECONDS_PER_HOUR = 3600.0;
constexpr double SECONDS_PER_DAY = 86400.0;

// The message of an action that rebuilds the menu, shown by the panel of the new menu.
std::string& PendingMessage() {
    static std::string message;
    return message;
}

// Deletes every save file and preference once the scene that asked is gone: its counters and
// records write themselves when they are destroyed, and would bring the old progress back.
class ProgressEraser : public engine::EngineSystem {
public:
    bool pending = false;

    void OnSceneUnloaded(engine::Scene&) override {
        if (!pending) return;
        pending = false;
        SaveUtility::EraseAllData();
        SaveUtility::ResetGlobals();
        engine::Preferences::DeleteAll();
    }
};

// The scene a launch opens after start-up. The entry scene itself is not loaded again: its
// start-up objects survive loads, so a second copy would never hand over.
void RebuildMenu() { SceneLoader::LoadScene(EntrySceneHandler::FIRST_SCENE_INDEX, false); }

}  // namespace

void DeveloperPanel::DeclareWiring(engine::Wiring& w) const {
    BasePopup<DeveloperPanel>::DeclareWiring(w);
    w.RequiredEach("buttons", buttons, DEVELOPER_ACTION_COUNT);
    w.Required("levelText", levelText);
    w.Required("resetCaption", resetCaption);
    w.RequiredEach("cards", cards);
    w.RequiredInScene<ResourceManager>();
    w.RequiredInScene<LevelStatusManager>();
    w.RequiredInScene<CardCollectionManager>();
}

void DeveloperPanel::OnCreate() {
    BasePopup::OnCreate();
    if (IsStray()) return;
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i].Get();
        if (!button) continue;  // reported by the wiring check
        const auto action = static_cast<DeveloperAction>(i);
        button->onClick.Subscribe([this, action] { Perform(action); }, this);
    }
}

void DeveloperPanel::OnStart() {
    BasePopup::OnStart();
    if (IsStray()) return;
    if (const LevelStatusManager* levels = LevelStatusManager::Instance())
        selectedLevel = ClampLevel(levels->GetCurrentLevelNo());
    UpdateLevelText();
    SetResetArmed(false);
    if (std::string& message = PendingMessage(); !message.empty()) {
        ToastMessagePopup::ShowMessageIfPresent(message, TOAST_SECONDS);
        message.clear();
    }
}

void DeveloperPanel::Hide() {
    SetResetArmed(false);
    BasePopup::Hide();
}

void DeveloperPanel::Perform(DeveloperAction action) {
    if (action != DeveloperAction::ResetProgress) SetResetArmed(false);
    const std::string message = Run(action);
    if (message.empty()) return;
    engine::Log::Info("DeveloperPanel | " + message);
    ToastMessagePopup::ShowMessageIfPresent(message, TOAST_SECONDS);
}

std::string DeveloperPanel::Run(DeveloperAction action) {
    switch (action) {
        case DeveloperAction::AddGold: return AddCurrency(ResourceType::Gold, GOLD_GAIN);
        case DeveloperAction::AddGems: return AddCurrency(ResourceType::Gem, GEM_GAIN);
        case DeveloperAction::AddEnergy: return AddCurrency(ResourceType::Energy, ENERGY_GAIN);
        case DeveloperAction::AddFragments: return AddFragments();
        case DeveloperAction::UnlockHeroes: return UnlockHeroes();
        case DeveloperAction::LevelUpCards: return LevelUpCards();
        case DeveloperAction::PreviousLevel: return StepLevel(-1);
        case DeveloperAction::NextLevel: return StepLevel(1);
        case DeveloperAction::JumpToLevel: return JumpToLevel();
        case DeveloperAction::ClockHourForward: return MoveClock(SECONDS_PER_HOUR, "an hour");
        case DeveloperAction::ClockDayForward: return MoveClock(SECONDS_PER_DAY, "a day");
        case DeveloperAction::ResetProgress: return ResetProgress();
        case DeveloperAction::Count: break;
    }
    return {};
}

std::string DeveloperPanel::AddCurrency(ResourceType type, int amount) {
    ResourceManager* resources = ResourceManager::Instance();
    ResourceController* controller = resources ? resources->GetResource(type) : nullptr;
    if (!controller) return fmt::format("No {} counter in this scene", ResourceTypeName(type));
    // The counter flashes and saves its balance as for any earning.
    controller->AddResource(amount, true);
    return fmt::format("+{} {} (now {})", amount, ResourceTypeName(type), controller->GetResource());
}

std::string DeveloperPanel::AddFragments() {
    // Straight onto each card: the received-cards popup would show every card in turn, and
    // fragments do not unlock a card.
    for (HeroCardSO* card : cards) card->IncreaseCardAmount(FRAGMENT_GAIN);
    AnnounceCardChanges();
    return fmt::format("+{} fragments for {} cards", FRAGMENT_GAIN, cards.size());
}

std::string DeveloperPanel::UnlockHeroes() {
    CardCollectionManager* collection = CardCollectionManager::Instance();
    int unlocked = 0;
    for (HeroCardSO* card : cards) {
        if (card->GetUnlockState()) continue;
        // Through the collection where there is one, so the unlock mission and the panel see it.
        if (collection) collection->UnlockCard(*card);
        else card->UnlockState();
        ++unlocked;
    }
    AnnounceCardChanges();
    return fmt::format("Unlocked {} heroes", unlocked);
}

std::string DeveloperPanel::LevelUpCards() {
    int raised = 0;
    for (HeroCardSO* card : cards) {
        if (!card->GetUnlockState()) continue;
        // A free level: LevelUp uses up the level's fragments, which are given back.
        const int held = card->GetCurrentCardAmount();
        card->LevelUp();
        card->IncreaseCardAmount(held - card->GetCurrentCardAmount());
        ++raised;
    }
    AnnounceCardChanges();
    return fmt::format("Levelled up {} cards", raised);
}

std::string DeveloperPanel::StepLevel(int delta) {
    selectedLevel = ClampLevel(selectedLevel + delta);
    UpdateLevelText();
    return {};  // the stepper's own text says it
}

std::string DeveloperPanel::JumpToLevel() {
    LevelStatusManager* levels = LevelStatusManager::Instance();
    if (!levels || LevelCount() == 0) return "No levels to jump to";
    levels->data.currentLevel = selectedLevel;
    SaveUtility::SaveToDisk(LevelStatusManager::SAVE_NAME, levels->data);
    // The menu is built again so the level card, the play button and the tutorial read the level.
    std::string message = fmt::format("Jumped to level {}", selectedLevel);
    PendingMessage() = message;
    RebuildMenu();
    return message;
}

std::string DeveloperPanel::MoveClock(double seconds, std::string_view what) {
    // A shift of the wall clock, as a player changing the device's time: the energy timer, the
    // daily rewards and the offers all read it.
    engine::Clock::Shift(seconds);
    return fmt::format("Clock moved {} forward: {}", what, engine::Clock::FormatDate(engine::Clock::Now()));
}

std::string DeveloperPanel::ResetProgress() {
    if (!resetArmed) {
        SetResetArmed(true);
        return RESET_CONFIRM_MESSAGE;
    }
    SetResetArmed(false);
    engine::Engine::Current().GetSystem<ProgressEraser>().pending = true;
    PendingMessage() = RESET_DONE_MESSAGE;
    RebuildMenu();
    return "Resetting all progress";
}

void DeveloperPanel::SetResetArmed(bool armed) {
    resetArmed = armed;
    if (engine::Text* caption = resetCaption.Get()) caption->SetText(armed ? "Really reset?" : "Reset progress");
}

void DeveloperPanel::UpdateLevelText() {
    engine::Text* text = levelText.Get();
    if (!text) return;
    const LevelStatusManager* levels = LevelStatusManager::Instance();
    if (!levels || LevelCount() == 0) {
        text->SetText("No levels");
        return;
    }
    text->SetText(fmt::format("{}-{}", selectedLevel, levels->levelInfos[static_cast<size_t>(selectedLevel)].name));
}

int DeveloperPanel::ClampLevel(int level) const {
    // A stored level past the last one plays the last one, so the stepper starts there.
    return std::clamp(level, 0, std::max(LevelCount() - 1, 0));
}

int DeveloperPanel::LevelCount() const {
    const LevelStatusManager* levels = LevelStatusManager::Instance();
    return levels ? static_cast<int>(levels->levelInfos.size()) : 0;
}

void DeveloperPanel::AnnounceCardChanges() {
    if (CardCollectionManager* collection = CardCollectionManager::Instance()) collection->CardAddedEvent.Raise();
}

}  // namespace game
