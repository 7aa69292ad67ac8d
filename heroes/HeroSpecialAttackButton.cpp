// Special-attack button.
#include "heroes/HeroSpecialAttackButton.h"

#include <cmath>
#include <numbers>

#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenShortcuts.h"
#include "engine/render/Camera.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/HeroStatSO.h"
#include "interface/CameraManager.h"
#include "interface/ComfortSettings.h"
#include "interface/GlobalAudioManager.h"

#if __has_include("progression/HeroCardSO.h")
#include "progression/HeroCardSO.h"
// Guards the card lookups in SetSpecialAttack. When the header is absent the button still builds
// and its two icon images keep the sprites they had.
#define GK_HAS_HERO_CARD 1
#endif

namespace game {

namespace {
constexpr float CHARGED_PUNCH = 0.3f;
constexpr float CHARGED_PUNCH_SECONDS = 0.8f;
constexpr float CAPTION_FADE_DELAY = 0.5f;
constexpr float CAPTION_SECONDS = 1.0f;
// On a screen 1920 pixels high the caption climbs 192 pixels.
constexpr float CAPTION_RISE_SCREEN_FRACTION = 0.1f;
constexpr float REFUSAL_SHAKE_DEGREES = 12.0f;
constexpr float REFUSAL_SHAKE_SECONDS = 0.3f;
constexpr int REFUSAL_SHAKE_VIBRATO = 6;
constexpr double READY_PULSE_SECONDS = 0.8;
constexpr float READY_PULSE_MIN_ALPHA = 0.35f;
}  // namespace

void HeroSpecialAttackButton::OnCreate() {
    attackButton = gameObject().GetComponentInChildren<engine::Button>(true);
    if (engine::Button* button = attackButton.Get())
        button->onClick.Subscribe<&HeroSpecialAttackButton::OnTapButton>(this);
}

// Passing null clears the reference but leaves pictures and colours as they were.
void HeroSpecialAttackButton::SetSpecialAttack(HeroSpecialAttack* attack) {
    specialAttack = attack;
#ifdef GK_HAS_HERO_CARD
    const HeroStatSO* type = attack ? attack->GetHeroStatSO() : nullptr;
    const HeroCardSO* card = type ? type->heroCardSO : nullptr;
    if (engine::Image* icon = heroIcon.Get(); icon && card) icon->SetSprite(card->specialAttackIcon);
    // The charge uncovers the icon in full colour over its dimmed copy.
    if (engine::Image* fill = buttonFill.Get(); fill && card) fill->SetSprite(card->specialAttackIcon);
#endif
    // Looked up again rather than reusing `type`, which exists only when the hero card header
    // does.
    const HeroStatSO* stat = attack ? attack->GetHeroStatSO() : nullptr;
    if (!stat) return;
    if (engine::Image* badge = heroBadge.Get()) badge->SetColor(stat->heroColor);
    if (engine::Image* symbol = heroSymbol.Get()) symbol->SetSprite(stat->symbolSprite);
}

// Read from the glow, which OnUpdate changes only during a wave, so between waves this keeps its
// last answer. It speaks of charge alone: a ready button can still refuse a tap for lack of a
// target.
bool HeroSpecialAttackButton::IsReady() const {
    const engine::Image* glow = readyGlow.Get();
    return glow && glow->enabled();
}

void HeroSpecialAttackButton::ShowReady(bool ready) {
    engine::Image* glow = readyGlow.Get();
    if (!glow) return;
    glow->SetEnabled(ready);
    if (!ready) return;
    // A slow breathing of the glow's alpha on game time.
    const double phase = std::fmod(engine::Time::time(), READY_PULSE_SECONDS) / READY_PULSE_SECONDS;
    // The cosine starts each pulse at its brightest: alpha is 1 at phase 0, 0.675 a quarter of the
    // way through and 0.35 halfway, 0.4 seconds in. The phase comes from the shared game clock, so
    // all ready buttons pulse in step.
    const float wave = 0.5f + 0.5f * static_cast<float>(std::cos(phase * 2.0 * std::numbers::pi));
    glm::vec4 color = glow->color();
    color.a = READY_PULSE_MIN_ALPHA + (1.0f - READY_PULSE_MIN_ALPHA) * wave;
    glow->SetColor(color);
}

void HeroSpecialAttackButton::OnUpdate() {
    const WaveManager* waves = WaveManager::Instance();
    // Between waves the attack's timestamp is stale until OnWaveStarted rebuilds it, so the fill
    // stays frozen instead of showing charge that isn't kept.
    if (!waves || !waves->waveIsActive) return;
    const HeroSpecialAttack* attack = specialAttack.Get();
    engine::Image* fill = buttonFill.Get();
    if (!attack || !fill) return;

    const float progress = attack->GetCooldownProgress();
    ShowReady(progress >= 1.0f);
    // A full fill doubles as the memory that the punch and sound have played, which limits them to
    // once per charge. Firing drops the progress below 1, the fill follows, and the next full
    // charge can announce itself again. The glow is updated before this exit because it has to
    // keep pulsing.
    if (progress >= 1.0f && fill->fillAmount() >= 1.0f) return;
    fill->SetFillAmount(progress);
    if (progress >= 1.0f) {
        chargePunch.Kill(true);
        chargePunch = engine::PunchScale(transform(), glm::vec3(CHARGED_PUNCH), CHARGED_PUNCH_SECONDS, 0, 0.0f);
        GlobalAudioManager::PlayIfPresent(ClipTag::HeroSpecialAttackCharge);
    }
}

// The charge punch and the refusal shake both animate this transform, so they must stop before it
// goes away.
void HeroSpecialAttackButton::OnDestroy() { engine::KillTweens(&transform(), false); }

void HeroSpecialAttackButton::OnTapButton() {
    // Taps during the firing delay are dropped without a shake, so one tap leads to one attempt
    // and one caption.
    if (specialAttackRoutine.IsRunning()) return;
    const HeroSpecialAttack* attack = specialAttack.Get();
    if (!attack || !attack->CanPerformSpecialAttack()) {
        // The tap is real time, so the shake also plays while the game stands still.
        refusalShake.Kill(true);
        // Checked after the kill, so a shake still running ends even when reduced motion has just
        // been switched on.
        if (ComfortSettings::GetReducedMotion()) return;
        refusalShake = engine::PunchRotation(transform(), glm::vec3(0.0f, 0.0f, REFUSAL_SHAKE_DEGREES),
                                             REFUSAL_SHAKE_SECONDS, REFUSAL_SHAKE_VIBRATO)
                           .UseRealTime();
        return;
    }
    specialAttackRoutine = StartRoutine(FireRoutine());
}

// The caption answers the tap at once, while the attack follows after the delay. The attack is
// looked up again after the wait, since a pointer taken before it could have gone stale.
engine::Routine HeroSpecialAttackButton::FireRoutine() {
    ShowCaption();
    co_await engine::WaitRealSeconds(FIRE_DELAY_SECONDS);
    // The hero may have lost its target (or the attack its hero) meanwhile: then nothing fires
    // and the charge is kept.
    if (HeroSpecialAttack* attack = specialAttack.Get()) attack->TryPerformSpecialAttack();
    specialAttackRoutine = {};
}

void HeroSpecialAttackButton::ShowCaption() {
    engine::Text* text = specialAttackText.Get();
    const HeroSpecialAttack* attack = specialAttack.Get();
    if (!text || !attack) return;
    engine::Transform& t = text->transform();
    // The fade is tied to the text and the rise to its transform, so each needs its own kill. Left
    // running, the tweens of an earlier tap would fight the new ones over alpha and height.
    engine::KillTweens(text, false);
    engine::KillTweens(&t, false);

    // Under the overlay canvas world coordinates are screen pixels.
    glm::vec3 position = t.position();
    if (const engine::Camera* camera = CameraManager::GetMainCamera()) {
        // Only x and y are taken from the projected point; the caption keeps its own depth.
        // Without a main camera it rises from where it already stands.
        const glm::vec3 screen = camera->WorldToScreenPoint(attack->transform().position());
        position.x = screen.x;
        position.y = screen.y;
        t.SetPosition(position);
    }
    const float riseTo = position.y + CAPTION_RISE_SCREEN_FRACTION * static_cast<float>(engine::Screen::height());

    // The caption belongs to the real-time tap, so it also plays out while the game is paused.
    text->SetAlpha(1.0f);
    engine::TweenFloat(
        text, [text] { return text->alpha(); }, [text](float a) { text->SetAlpha(a); }, 0.0f, CAPTION_SECONDS)
        .SetDelay(CAPTION_FADE_DELAY)
        .UseRealTime();
    engine::TweenFloat(
        &t, [&t] { return t.position().y; },
        [&t](float y) {
            // The position is read afresh on every step so that only the height is changed.
            glm::vec3 p = t.position();
            p.y = y;
            t.SetPosition(p);
        },
        riseTo, CAPTION_SECONDS)
        .UseRealTime();
}

}  // namespace game
