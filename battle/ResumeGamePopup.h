// The menu's offer to resume a battle left unfinished: shows itself at start when a resume marker
// exists; resuming loads the stored battle scene, declining deletes the resume files.
#pragma once

#include <functional>

#include "battle/ResumeDataManager.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "interface/BasePopup.h"

namespace game {

class ResumeGamePopup : public BasePopup<ResumeGamePopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        BasePopup<ResumeGamePopup>::DeclareWiring(w);
        w.Required("yesButton", yesButton);
        w.Required("noButton", noButton);
    }
    // Content settings.
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> noButton;
    // Whether a scene index is one of the battle scenes (set by the scene builder, which knows the
    // levels). When empty, every scene of the build list above the menu scene counts as a battle.
    std::function<bool(int sceneIndex)> isBattleScene;

    // The marker read at start.
    ResumeDataManager::Data resumeData;

    // At start: stays hidden without a marker; a marker that names no battle scene is treated as
    // none and the resume files are deleted. Otherwise connects the buttons and shows.
    void OnStart() override;
    void Show() override;

    // Loads the stored battle scene with the loading screen; no energy is spent.
    void OnTapYes();
    // Deletes the resume files and closes.
    void OnTapNo();

private:
    bool IsBattleScene(int sceneIndex) const;
    // The first tap decides: both buttons stop reacting.
    bool Answer();

    bool answered = false;
};

}  // namespace game
