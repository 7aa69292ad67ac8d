// Hearts display.
#include "battle/CastleHpDisplayer.h"

#include "battle/PlayerCastle.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TweenShortcuts.h"
#include "interface/UiObjectCopy.h"

namespace game {

namespace {
constexpr float HEART_REST_SCALE = 0.8f;
constexpr float HEART_PULSE_SECONDS = 1.0f;  // each way

engine::Image* FirstImageBelow(const engine::GameObject& object) {
    // The search starts at the children, so an image on the object itself is not taken for the
    // heart. The first child with an image in its subtree wins.
    for (size_t i = 0, n = object.ChildCount(); i < n; ++i)
        if (auto* image = object.ChildObject(i)->GetComponentInChildren<engine::Image>(true)) return image;
    return nullptr;
}
}  // namespace

void CastleHpDisplayer::OnStart() {
    PlayerCastle* castle = PlayerCastle::Instance();
    engine::Image* heart = FirstImageBelow(gameObject());
    if (!castle || !heart) {
        engine::Log::Error(std::string("CastleHpDisplayer | ") +
                           (castle ? "No heart image among the children" : "No PlayerCastle in the scene"));
        return;
    }
    heartImage = heart;
    hearts.clear();
    hearts.emplace_back(heart);
    engine::Transform* parent = heart->transform().parent();
    // Starts at 1 because the template is itself the first heart: a maxHp of 3 makes two copies.
    for (int i = 1; i < castle->maxHp; ++i) {
        engine::GameObject& copy = CopyUiObject(heart->gameObject(), parent);
        hearts.emplace_back(copy.GetComponent<engine::Image>());
    }
    // The event only tells of later updates, so the current hit points have to be drawn once here,
    // after all hearts exist.
    ShowHp(castle->GetCurrentHp());
    castle->CurrentHpUpdatedEvent.Subscribe<&CastleHpDisplayer::OnHpUpdated>(this);
}

void CastleHpDisplayer::ShowHp(int hp) {
    for (size_t i = 0; i < hearts.size(); ++i) {
        engine::Image* heart = hearts[i].Get();
        if (!heart) continue;
        // With 2 hit points and three hearts, indices 0 and 1 are full and 2 is empty. Zero or
        // less empties the whole row.
        const bool full = static_cast<int>(i) < hp;
        heart->SetSprite(full ? fullHeartSprite : emptyHeartSprite);
        engine::Transform& t = heart->transform();
        // The pulse loops without end, so it has to be killed on each update: otherwise an emptied
        // heart would go on pulsing and a full one would collect a further tween each time.
        engine::KillTweens(&t);
        // A pulse can be stopped anywhere between 0.8 and 1. Going back to the rest scale gives
        // empty hearts one size and lets the full ones start their pulse in step.
        t.SetLocalScale(glm::vec3(HEART_REST_SCALE));
        if (full) engine::TweenScale(t, 1.0f, HEART_PULSE_SECONDS).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// Endless tweens do not finish by themselves, so they are ended with the display. Hearts that are
// already gone are skipped.
void CastleHpDisplayer::OnDestroy() {
    for (const auto& ref : hearts)
        if (engine::Image* heart = ref.Get()) engine::KillTweens(&heart->transform());
}

}  // namespace game
