// Currency balance, storage and animations.
#include "progression/ResourceController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "interface/CameraManager.h"
#include "interface/UiObjectCopy.h"

namespace game {

namespace {

// Keeps one currency's balance in memory, mirrors it on the counter and in the preference store,
// and plays the earning and spending animations. The methods here change a loaded balance through
// SetResource, which redraws the counter, marks the balance for saving and raises
// ResourceChangedEvent; OnUpdate writes it later and raises the delayed event. Earnings with
// flying icons reach the balance on arrival, in Collect, whereas a payment is deducted first and
// its icon is decoration. Completion callbacks and the spend routine hold Refs, because icons,
// targets or the controller may go before they run.
const glm::vec4 GREEN{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 WHITE{1.0f};

constexpr float CLONE_GROW_SECONDS = 0.1f;
constexpr float AMOUNT_CLONE_SCALE = 1.5f;
constexpr float SCATTER_CLONE_SCALE = 0.8f;
constexpr float COLLECT_DELAY = 0.25f;
constexpr float COLLECT_MOVE_SECONDS = 0.5f;
constexpr float COLLECT_SHRINK_DELAY = 0.75f;
constexpr float COLLECT_SHRINK_SECONDS = 0.1f;
constexpr float COLLECT_DESTROY_AFTER = 2.0f;
// Counted from the start of the routine, while the flight runs from about 0.25 s to 0.75 s, so the
// copy begins to shrink just before it reaches the target.
constexpr float SPEND_SHRINK_DELAY = 0.7f;
constexpr float SPEND_SHRINK_SECONDS = 0.15f;
constexpr float SPEND_START_WAIT = 0.25f;
constexpr float SPEND_FLIGHT_SECONDS = 0.5f;
constexpr float SPEND_DESTROY_AFTER = 1.0f;

// Destroys the object after `seconds` of game time, unless it has gone by then.
void DestroyAfter(engine::GameObject& object, float seconds) {
    engine::Ref<engine::GameObject> ref(&object);
    // The tween serves purely as a timer: its getter and setter do nothing, and only the
    // completion after `seconds` matters.
    engine::TweenFloat(
        &object, [] { return 0.0f; }, [](float) {}, 1.0f, seconds)
        .OnComplete([ref] {
            if (engine::GameObject* o = ref.Get()) engine::Destroy(o);
        });
}

// Puts an interface element on a screen point (its world space is screen pixels under an overlay canvas).
void PlaceAtScreenPoint(engine::Transform& t, glm::vec2 screen) { t.SetPosition({screen.x, screen.y, t.position().z}); }

// Searches below each child in order and returns the first text found; a text on the object itself
// is passed over. Null when there is none.
engine::Text* FirstChildText(const engine::GameObject& object) {
    for (size_t i = 0, n = object.ChildCount(); i < n; ++i)
        if (auto* text = object.ChildObject(i)->GetComponentInChildren<engine::Text>(true)) return text;
    return nullptr;
}

}  // namespace

// The sum is formed in 64 bits and clamped before it is narrowed, so two ints cannot wrap:
// 2147483600 + 100 gives 2147483647.
int ResourceController::SaturatingAdd(int a, int64_t b) {
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT_MIN, INT_MAX));
}

void ResourceController::EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    saveName = SaveNameFor(resourceType);
    if (engine::RectTransform* icon = resourceIcon.Get())
        if (auto* image = icon->gameObject().GetComponent<engine::Image>()) iconSprite = image->sprite();
    // There is no content editor in this game, so overrideEditorCount never applies.
    resourceCount = engine::Preferences::GetInt(saveName, startingCount);
    // From the first load on the key exists, so a later change of startingCount no longer affects
    // a player who already has a stored balance.
    engine::Preferences::SetInt(saveName, resourceCount);
    UpdateText();
}

void ResourceController::OnCreate() { EnsureLoaded(); }

void ResourceController::OnUpdate() {
    // After a quiet spell a change is written on the next update, and further changes wait out the
    // interval: a write at 10.0 s holds the next one back until game time has passed 10.2 s.
    if (needsSave && lastSaveTimestamp < engine::Time::time()) {
        lastSaveTimestamp = engine::Time::time() + SAVE_INTERVAL;
        // Cleared before the event is raised, so a listener that changes the balance again sets
        // the flag anew and gets its own write.
        needsSave = false;
        PerformSave();
        ResourceChangedDelayedEvent.Raise(this);
    }
    ShowPlusLabel();
}

// Writes a pending change at once, regardless of the throttle, and does nothing when none is
// pending. `announce` is false during destruction and for an inactive controller, where the
// delayed event is left out.
void ResourceController::Flush(bool announce) {
    if (!needsSave) return;
    needsSave = false;
    PerformSave();
    if (announce) ResourceChangedDelayedEvent.Raise(this);
}

void ResourceController::OnDestroy() {
    Flush(false);
    flashColorTween.Kill();
    flashScaleTween.Kill();
    labelTween.Kill();
}

void ResourceController::OnApplicationPause(bool paused) {
    if (paused) Flush(true);
}

void ResourceController::OnApplicationFocus(bool focused) {
    if (!focused) Flush(true);
}

void ResourceController::OnApplicationQuit() { Flush(true); }

void ResourceController::ShowPlusLabel() {
    // Only a new positive sum restarts the label; otherwise it would restart every frame and never fade.
    if (addedResourceCount <= 0) return;
    const int shown = addedResourceCount;
    // Gains made since the last call are shown as one sum, so 3 and 5 in the same frame give "+8".
    // The sum is cleared even when there is no label to show it.
    addedResourceCount = 0;
    engine::Text* label = addedResourceCountText.Get();
    if (!label) return;
    label->SetText("+" + std::to_string(shown));
    labelTween.Kill();
    // The sequence just stopped may have left the label half faded, so alpha and scale both
    // restart from fixed values.
    label->SetAlpha(1.0f);
    engine::Transform& t = label->transform();
    t.SetLocalScale(glm::vec3(0.5f));
    // Interface feedback runs on real time: under the end-of-level popups game time stands still.
    labelTween =
        engine::NewSequence()
            .Append(engine::TweenScale(t, 1.0f, 0.3f))
            .Append(engine::TweenFloat(
                label, [label] { return label->alpha(); }, [label](float a) { label->SetAlpha(a); }, 0.0f, 2.0f))
            .UseRealTime();
}

void ResourceController::SetResource(int count) {
    EnsureLoaded();
    resourceCount = count;
    UpdateText();
    // Marked before the activity check because Flush returns early unless a save is pending. With
    // an inactive controller the balance is therefore already stored when ResourceChangedEvent
    // reaches its listeners.
    needsSave = true;
    // An inactive controller gets no frame updates, so nothing would write its change later.
    if (!IsActiveAndEnabled()) Flush(false);
    ResourceChangedEvent.Raise(this);
}

void ResourceController::ModifyResource(int amount) {
    if (amount != 0) SetResource(SaturatingAdd(resourceCount, amount));
}

void ResourceController::AddResource(int amount, bool animate) {
    if (amount != 0) SetResource(SaturatingAdd(resourceCount, amount));
    // Spending through AddResource must not hold back the next gains' label.
    if (amount > 0) addedResourceCount = SaturatingAdd(addedResourceCount, amount);
    if (animate) AnimateIconAndText(amount > 0 ? GREEN : RED);
}

// Final step of an earning shown with icons, also used directly when no icon can fly. An amount of
// 0 flashes the counter without changing the balance or raising an event, and the callback runs
// after the balance is updated. It leaves addedResourceCount alone, so these gains show no plus
// label.
void ResourceController::Collect(int amount, const ResourceAddCallbackDelegate& callback) {
    if (amount != 0) SetResource(SaturatingAdd(resourceCount, amount));
    AnimateIconAndText(GREEN);
    if (callback) callback();
}

void ResourceController::AddResource(int amount, const glm::vec3& worldPos, bool showAmount,
                                     ResourceAddCallbackDelegate callback) {
    engine::Camera* camera = CameraManager::GetMainCamera();
    if (!camera || !resourceIcon) {
        engine::Log::Error("ResourceController | No main camera or icon for " + saveName + "; adding without a flight");
        Collect(amount, callback);
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPos);
    // The argument type selects the overload: an int is an amount to print on the copy, a float is
    // a scale. A scale passed as an integer literal would be taken for an amount.
    engine::RectTransform* copy = showAmount ? CloneResourceIcon(amount) : CloneResourceIcon(AMOUNT_CLONE_SCALE);
    PlaceAtScreenPoint(*copy, screen);
    MoveCloneAndCollect(amount, copy, std::move(callback));
}

void ResourceController::AddScatteredResource(int amount, const glm::vec3& worldPos, int iconCount, float scatterScale,
                                              ResourceAddCallbackDelegate callback) {
    engine::Camera* camera = CameraManager::GetMainCamera();
    if (iconCount <= 0 || !camera || !resourceIcon) {
        // Without icons to carry it, the amount is added now, so it is never lost.
        if (iconCount > 0)
            engine::Log::Error("ResourceController | No main camera or icon for " + saveName +
                               "; adding without icons");
        Collect(amount, callback);
        return;
    }
    const int count = std::min(iconCount, MAX_SCATTER_ICONS);
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPos);
    const glm::vec2 origin(screen);
    engine::Ref<ResourceController> self(this);
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* copy = CloneResourceIcon(SCATTER_CLONE_SCALE);
        const float angle = glm::radians(engine::Random::Range(0.0f, 360.0f));
        // Turns the up vector by a random angle about the z axis, which gives an even spread of
        // directions in the screen plane.
        const glm::vec3 direction = glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)) * glm::vec3(0.0f, 1.0f, 0.0f);
        // The distance scales with the screen: at a width of 1000 pixels and a scatterScale of 1,
        // icons land 100 to 400 pixels from the origin.
        const float distance =
            engine::Random::Range(0.1f, 0.4f) * static_cast<float>(engine::Screen::width()) * scatterScale;
        const float duration = COLLECT_MOVE_SECONDS + engine::Random::Range(-0.1f, 0.1f);
        PlaceAtScreenPoint(*copy, origin);
        const glm::vec2 end = origin + glm::vec2(direction) * distance;
        const bool last = i == count - 1;
        // Exactly one icon carries the amount, so it is added once however many fly: with 5 icons
        // and an amount of 20, the first four carry 0 and the fifth 20. Durations vary between 0.4
        // and 0.6 s, so the carrier need not be the last to arrive.
        const int carried = last ? amount : 0;
        ResourceAddCallbackDelegate carriedCallback = last ? callback : ResourceAddCallbackDelegate{};
        engine::Ref<engine::RectTransform> copyRef(copy);
        engine::TweenPosition(*copy, {end.x, end.y, copy->position().z}, duration)
            .SetEase(engine::Ease::OutCubic)
            .OnComplete([self, copyRef, carried, carriedCallback] {
                ResourceController* controller = self.Get();
                engine::RectTransform* icon = copyRef.Get();
                if (controller && icon) controller->MoveCloneAndCollect(carried, icon, carriedCallback);
            });
    }
}

bool ResourceController::TrySpendResource(int amount) {
    if (engine::Application::isDevelopmentBuild() && engine::Input::GetKey(engine::Key::Space)) return true;
    if (amount < 0) {
        engine::Log::Warning("ResourceController | Refused to spend a negative amount of " + saveName);
        return false;
    }
    // An exact match passes: a balance of 30 pays a price of 30 and drops to 0. With negative
    // amounts already refused, the subtraction below cannot overflow.
    if (resourceCount < amount) return false;
    if (amount != 0) SetResource(resourceCount - amount);
    AnimateIconAndText(RED);
    return true;
}

// The payment is settled before any animation starts. On refusal the callback is never called;
// without an icon it is called at once, otherwise the routine calls it after the flight.
bool ResourceController::TrySpendResource(int amount, engine::Transform* spendTarget,
                                          ResourceSpendCallbackDelegate callback, bool showAmount) {
    if (!TrySpendResource(amount)) return false;
    if (!resourceIcon) {
        if (callback) callback(spendTarget);
        return true;
    }
    // amount >= 0 here, so its negation cannot overflow.
    engine::RectTransform* copy = showAmount ? CloneResourceIcon(-amount) : CloneResourceIcon(AMOUNT_CLONE_SCALE);
    StartRoutine(SpendIconAnimationRoutine(spendTarget, std::move(callback), copy));
    return true;
}

void ResourceController::PerformSave() {
    EnsureLoaded();
    engine::Preferences::SetInt(saveName, resourceCount);
}

void ResourceController::UpdateText() {
    if (engine::Text* text = resourceCountText.Get()) text->SetText(std::to_string(resourceCount));
}

// Returns null without an icon. The copy shares the icon's parent, which lets MoveCloneAndCollect
// use the icon's local position as its destination. Nothing here destroys the copy; that is left
// to whoever animates it.
engine::RectTransform* ResourceController::CloneResourceIcon(float scale) {
    engine::RectTransform* icon = resourceIcon.Get();
    if (!icon) return nullptr;
    engine::GameObject& copy = CopyUiObject(icon->gameObject(), icon->parent());
    engine::RectTransform* rect = engine::GetRectTransform(copy);
    rect->SetLocalScale(glm::vec3(0.0f));
    engine::TweenScale(*rect, scale, CLONE_GROW_SECONDS);
    return rect;
}

engine::RectTransform* ResourceController::CloneResourceIcon(int amount) {
    engine::RectTransform* copy = CloneResourceIcon(AMOUNT_CLONE_SCALE);
    if (!copy || amount == 0) return copy;
    engine::Text* label = FirstChildText(copy->gameObject());
    if (!label) {
        engine::Log::Error("ResourceController | The icon of " + saveName + " has no amount label");
        return copy;
    }
    // std::to_string already writes the minus sign, so only gains need a prefix: 25 becomes "+25"
    // in green, -25 becomes "-25" in red.
    label->SetText(amount > 0 ? "+" + std::to_string(amount) : std::to_string(amount));
    label->SetColor(amount > 0 ? GREEN : RED);
    return copy;
}

// Flies the copy to the icon and collects on arrival, so the balance rises about 0.75 s after this
// call. If the copy or the icon is missing, the amount is collected immediately.
void ResourceController::MoveCloneAndCollect(int amount, engine::RectTransform* clonedIcon,
                                             ResourceAddCallbackDelegate callback) {
    engine::RectTransform* icon = resourceIcon.Get();
    if (!clonedIcon || !icon) {
        Collect(amount, callback);
        return;
    }
    engine::Ref<ResourceController> self(this);
    engine::TweenLocalPosition(*clonedIcon, icon->localPosition(), COLLECT_MOVE_SECONDS)
        .SetDelay(COLLECT_DELAY)
        .SetEase(engine::Ease::InOutCubic)
        .OnComplete([self, amount, callback = std::move(callback)] {
            if (ResourceController* controller = self.Get()) controller->Collect(amount, callback);
        });
    engine::TweenScale(*clonedIcon, 0.0f, COLLECT_SHRINK_SECONDS).SetDelay(COLLECT_SHRINK_DELAY);
    // Leaves the copy well past its shrinking, which ends at 0.85 s, so the move and scale tweens
    // finish before their object goes.
    DestroyAfter(clonedIcon->gameObject(), COLLECT_DESTROY_AFTER);
}

void ResourceController::AnimateIconAndText(const glm::vec4& textFlashColor) {
    // A new flash replaces a running one, so the two do not fight over the same values. The flash
    // runs on real time, so a gain while the game is paused does not leave the counter coloured.
    flashColorTween.Kill();
    flashScaleTween.Kill();
    if (engine::Text* text = resourceCountText.Get()) {
        // The colour jumps to the flash colour and then fades to white in half a second, so white
        // is the counter's resting colour whatever it was set to before.
        text->SetColor(textFlashColor);
        flashColorTween = engine::TweenValue<glm::vec4>(
            text, [text] { return text->color(); }, [text](glm::vec4 c) { text->SetColor(c); }, WHITE, 0.5f)
                              .UseRealTime();
    }
    if (engine::RectTransform* icon = resourceIcon.Get()) {
        // A stopped flash may have left the icon partly shrunk, so each new one starts from full
        // size.
        icon->SetLocalScale(glm::vec3(1.0f));
        flashScaleTween = engine::NewSequence()
                              .Append(engine::TweenScale(*icon, 0.55f, 0.05f).SetEase(engine::Ease::OutCubic))
                              .Append(engine::TweenScale(*icon, 1.0f, 0.2f).SetEase(engine::Ease::OutBack, 2.0f))
                              .UseRealTime();
    }
}

// Target and copy are taken as Refs and the callback by value, since all three must stay usable
// across the suspensions. After each wait the Refs are looked up again rather than kept as plain
// pointers.
engine::Routine ResourceController::SpendIconAnimationRoutine(engine::Ref<engine::Transform> target,
                                                              ResourceSpendCallbackDelegate callback,
                                                              engine::Ref<engine::RectTransform> clonedIcon) {
    engine::Camera* camera = CameraManager::GetMainCamera();
    if (engine::RectTransform* copy = clonedIcon.Get())
        engine::TweenScale(*copy, 0.0f, SPEND_SHRINK_SECONDS).SetDelay(SPEND_SHRINK_DELAY);
    co_await engine::WaitSeconds(SPEND_START_WAIT);

    engine::RectTransform* icon = resourceIcon.Get();
    const glm::vec2 start = icon ? glm::vec2(icon->position()) : glm::vec2(0.0f);
    // Starting at the counter's position means that a target which can never be read keeps the
    // copy there instead of sending it to a screen corner.
    glm::vec2 targetPoint = start;
    auto readTarget = [&] {
        // The target may move, or go; then the copy heads for where it was last seen.
        camera = CameraManager::GetMainCamera();
        if (camera && target) targetPoint = glm::vec2(camera->WorldToScreenPoint(target->position()));
    };
    float elapsed = 0;
    while (elapsed < SPEND_FLIGHT_SECONDS) {
        readTarget();
        // Squaring the time fraction makes the copy start slowly and speed up: after 0.25 s of the
        // 0.5 s flight p is 0.25, a quarter of the way.
        const float p = std::min(std::pow(elapsed / SPEND_FLIGHT_SECONDS, 2.0f), 1.0f);
        if (engine::RectTransform* copy = clonedIcon.Get())
            PlaceAtScreenPoint(*copy, start + p * (targetPoint - start));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends without having drawn p = 1, so the copy is put exactly on the target's latest
    // position and stays there for one frame before it is hidden.
    readTarget();
    if (engine::RectTransform* copy = clonedIcon.Get()) PlaceAtScreenPoint(*copy, targetPoint);
    co_await engine::NextFrame{};

    if (engine::RectTransform* copy = clonedIcon.Get()) {
        copy->gameObject().SetActive(false);
        DestroyAfter(copy->gameObject(), SPEND_DESTROY_AFTER);
    }
    // Runs even if the copy was destroyed on the way, so the caller's follow-up does not depend on
    // the animation.
    if (callback) callback(target.Get());
}

}  // namespace game
