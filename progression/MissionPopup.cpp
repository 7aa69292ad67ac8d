// The missions popup.
#include "progression/MissionPopup.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/MissionSO.h"
#include "progression/MissionView.h"

namespace game {

// Builds the mission rows when the popup is created and, a few frames after start, raises the
// event that tells whether a reward waits. Notification works the answer out from the mission
// records on each call, so no badge state is kept here that could go stale. When IsStray holds,
// only the base steps run.
void MissionPopup::OnCreate() {
    BasePopup::OnCreate();
    if (IsStray()) return;
    if (!missionViewTemplate) {
        engine::Log::Error("MissionPopup | " + gameObject().name() + " has no missionViewTemplate; no missions shown");
        return;
    }
    engine::Transform* parent = missonHolder.Get();
    if (!parent) {
        engine::Log::Error("MissionPopup | " + gameObject().name() + " has no missonHolder; rows go under the popup");
        parent = &transform();
    }
    for (MissionSO* mission : missionSOs) {
        // An empty slot gets no row, so an index into missionViews need not match the same index
        // in missionSOs.
        if (!mission) continue;
        engine::GameObject& row = engine::Instantiate(*missionViewTemplate, parent);
        row.SetName("Mission" + mission->GetSaveName());
        MissionView* view = row.GetComponent<MissionView>();
        if (!view) {
            engine::Log::Error("MissionPopup | Template " + missionViewTemplate->name + " has no MissionView on its root");
            // Further rows would come from the same template and fail alike, so this one is
            // removed and the loop ends.
            engine::Destroy(&row);
            return;
        }
        view->ShowMission(mission);
        missionViews.emplace_back(view);
    }
}

void MissionPopup::OnStart() {
    BasePopup::OnStart();
    if (IsStray()) return;
    StartRoutine(FirstNotificationRoutine());
}

engine::Routine MissionPopup::FirstNotificationRoutine() {
    for (int i = 0; i < FIRST_NOTIFICATION_DELAY_FRAMES; ++i) co_await engine::NextFrame{};
    Notification();
}

bool MissionPopup::AnyClaimable() const {
    for (const MissionSO* mission : missionSOs)
        if (mission && mission->CanBeClaimed()) return true;
    return false;
}

void MissionPopup::Notification() { MissionComplatedEvent.Raise(AnyClaimable()); }

}  // namespace game
