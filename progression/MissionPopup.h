// The missions popup: one row per mission in display order, and the event that drives the menu
// button's badge.
#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "interface/BasePopup.h"

namespace game {

class MissionSO;
class MissionView;

class MissionPopup : public BasePopup<MissionPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        BasePopup<MissionPopup>::DeclareWiring(w);
        w.RequiredEach("missionSOs", missionSOs);
        w.Required("missionViewTemplate", missionViewTemplate);
        w.Required("missonHolder", missonHolder);
    }
    static constexpr int FIRST_NOTIFICATION_DELAY_FRAMES = 2;

    // Raised by Notification: true while a listed mission has a stage to claim. Subscribers (the
    // menu's MissionPopupOpener) live in the same scene and are dropped when destroyed.
    engine::Event<bool> MissionComplatedEvent;

    // Content settings. Missions are content records and outlive every scene.
    std::vector<MissionSO*> missionSOs;                     // in display order
    const engine::Template* missionViewTemplate = nullptr;  // root carries a MissionView
    engine::Ref<engine::Transform> missonHolder;           // parent of the rows

    std::vector<engine::Ref<MissionView>> missionViews;  // the rows made, in the order of missionSOs

    // Base, then one row per mission.
    void OnCreate() override;
    // Base, then the badge is brought up to date two frames later (its owner has subscribed by then).
    void OnStart() override;

    // Raises MissionComplatedEvent(any listed mission can be claimed now). A claimed one-time
    // mission keeps its progress at the target but has nothing left to claim, so it does not count.
    void Notification();
    bool AnyClaimable() const;

private:
    engine::Routine FirstNotificationRoutine();
};

}  // namespace game
