// Damage numbers.
#include "battle/DamageCounterManager.h"

#include "battle/DamageTextPoolable.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "foundation/PoolingManager.h"
#include "interface/CameraManager.h"
#include "interface/ComfortSettings.h"

namespace game {

namespace {
// Turns a damage amount into floating text taken from a pool. Show checks the player's setting,
// the camera and the pool before it requests a text, then colours, places and scales it. The only
// state kept between calls is the flag that limits the missing-camera error to one log entry.
constexpr float COLORED_SCALE = 1.5f;
// Compared with a squared RGBA distance, so a colour within about 1e-5 of opaque white counts as
// white. Alpha takes part: white at alpha 0.5 gives 0.25 and is scaled up.
constexpr float WHITE_TOLERANCE_SQUARED = 1e-10f;
}  // namespace

void DamageCounterManager::OnCreate() { MonoSingleton::OnCreate(); }

void DamageCounterManager::Show(float number, const glm::vec3& worldPosition, const glm::vec4& color, float size) {
    if (!ComfortSettings::GetDamageNumbers()) return;
    if (!CameraManager::GetMainCamera()) {
        if (!reportedNoCamera)
            engine::Log::Error("DamageCounterManager | No main camera; damage numbers are not shown");
        reportedNoCamera = true;
        return;
    }
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools || !textRecipe) {
        engine::Log::Error(pools ? "DamageCounterManager | No text recipe"
                                 : "DamageCounterManager | No PoolingManager in the scene");
        return;
    }
    DamageTextPoolable* text = pools->Request<DamageTextPoolable>(textRecipe);
    if (!text) return;
    text->SetColor(color);
    text->Show(number, worldPosition);
    const glm::vec4 d = color - glm::vec4(1.0f);
    const bool white = glm::dot(d, d) < WHITE_TOLERANCE_SQUARED;
    // Set on every show, since a reused text may still carry the scale of its last number.
    text->transform().SetLocalScale(glm::vec3(white ? size : size * COLORED_SCALE));
}

}  // namespace game
