// Screen flash on castle hits.
#include "battle/DamageScreenEffect.h"

#include "battle/PlayerCastle.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "interface/ComfortSettings.h"

namespace game {

namespace {
// Flashes an image when the castle is hit. Creation stores the image's opacity and makes it
// invisible, start subscribes to the castle's damage event, and each event restarts a fade from
// the stored opacity to 0.
constexpr float FLASH_SECONDS = 1.0f;
}

void DamageScreenEffect::OnCreate() {
    damageImage = GetComponent<engine::Image>();
    engine::Image* image = damageImage.Get();
    if (!image) {
        engine::Log::Error("DamageScreenEffect | No image on " + gameObject().name());
        return;
    }
    // Read before the next line zeroes it; in the other order every flash would start at 0 and
    // stay invisible.
    damageImageAlpha = image->alpha();
    image->SetAlpha(0.0f);
    image->SetEnabled(true);
}

void DamageScreenEffect::OnStart() {
    if (PlayerCastle* castle = PlayerCastle::Instance())
        castle->DamagedEvent.Subscribe<&DamageScreenEffect::OnDamaged>(this);
    else
        engine::Log::Error("DamageScreenEffect | No PlayerCastle in the scene");
}

void DamageScreenEffect::OnDamaged() {
    engine::Image* image = damageImage.Get();
    if (!image || ComfortSettings::GetReducedMotion()) return;
    // The running fade must end first, or two tweens would write the same alpha.
    fade.Kill();
    image->SetAlpha(damageImageAlpha);
    fade = engine::TweenFloat(
               image, [image] { return image->alpha(); }, [image](float a) { image->SetAlpha(a); }, 0.0f, FLASH_SECONDS)
               .UseRealTime();
}

}  // namespace game
