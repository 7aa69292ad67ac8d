// Time-scale and audio-pause reset at scene replacement.
#include "foundation/SceneChangeReset.h"

#include "engine/Time.h"
#include "foundation/GlobalPause.h"

namespace game {

SceneChangeReset& SceneChangeReset::Current() { return engine::Engine::Current().GetSystem<SceneChangeReset>(); }

void SceneChangeReset::Arm() {
    // The audio system must exist before the hook runs: the engine walks its systems list there, and
    // creating a system inside that walk would change the list under it.
    (void)GlobalPause::IsAudioPaused();
    Current().armed_ = true;
}

void SceneChangeReset::Disarm() { Current().armed_ = false; }

bool SceneChangeReset::IsArmed() { return Current().armed_; }

void SceneChangeReset::ApplyIfArmed() {
    SceneChangeReset& self = Current();
    if (!self.armed_) return;
    self.armed_ = false;
    Apply();
}

void SceneChangeReset::Apply() {
    engine::Time::SetTimeScale(1);
    GlobalPause::SetAudioPaused(false);
}

void SceneChangeReset::OnSceneUnloaded(engine::Scene& /*scene*/) {
    if (!armed_) return;
    armed_ = false;
    Apply();
}

}  // namespace game
