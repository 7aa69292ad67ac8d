// One currency of a scene: its balance (kept in the preference store), the counter that shows it,
// and the animations of earning and spending (counter flash, plus label, flying icon copies).
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/ResourceType.h"

namespace game {

class ResourceController;

using ResourceChangedDelegate = std::function<void(ResourceController*)>;
using DelayedResourceChangedDelegate = std::function<void(ResourceController*)>;
// Called when a flying icon has been collected into the counter.
using ResourceAddCallbackDelegate = std::function<void()>;
// Called with the transform a spent icon flew to (empty if it was destroyed meanwhile).
using ResourceSpendCallbackDelegate = std::function<void(engine::Transform*)>;

class ResourceController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("resourceIcon", resourceIcon);
        w.Required("resourceCountText", resourceCountText);
        w.Required("addedResourceCountText", addedResourceCountText);
    }
    static constexpr float SAVE_INTERVAL = 0.2f;  // seconds of game time between preference writes
    // Decorative sprays are capped: a wave's reward can ask for hundreds of icons. A reward item's
    // spray of 50 shows whole.
    static constexpr int MAX_SCATTER_ICONS = 50;

    // Content settings.
    ResourceType resourceType = ResourceType::Gold;
    int startingCount = 0;             // balance when nothing is stored yet
    bool overrideEditorCount = false;  // content editor only; a game build ignores it
    int editorStartingCount = 0;
    engine::Ref<engine::RectTransform> resourceIcon;  // image of the currency plus a child amount label
    engine::Ref<engine::Text> resourceCountText;
    engine::Ref<engine::Text> addedResourceCountText;  // "+N" after earnings, fading out

    // Run-time state.
    int resourceCount = 0;
    int addedResourceCount = 0;  // positive earnings since the plus label was last shown
    bool needsSave = false;
    double lastSaveTimestamp = 0;  // earliest game time of the next throttled write
    std::string saveName;          // "n_" + currency name + "_count"
    std::string iconSprite;

    // Raised synchronously by every change of the balance.
    engine::Event<ResourceController*> ResourceChangedEvent;
    // Raised right after a throttled write to the preference store.
    engine::Event<ResourceController*> ResourceChangedDelayedEvent;

    static std::string SaveNameFor(ResourceType type) { return "n_" + ResourceTypeName(type) + "_count"; }

    void OnCreate() override;
    // Throttled save, then the plus label.
    void OnUpdate() override;
    // A pending change is written when the controller goes, and when the application is sent to
    // the background, loses focus or quits: throttled writes run on game time, which stands still
    // under the end-of-level popups.
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // Reads the stored balance once (also for a controller that is still inactive, so the
    // manager can hand it out) and writes it back so the key exists.
    void EnsureLoaded();

    int GetResource() const { return resourceCount; }
    bool IsVisible() const { return resourceCount > 0; }
    void SetResource(int count);
    // Adds (saturating at the 32-bit limits) without animation; 0 changes nothing.
    void ModifyResource(int amount);
    // Earning without a flying icon; `animate` flashes the counter.
    void AddResource(int amount, bool animate);
    // Earning with one icon flying from a world point into the counter; the balance changes when
    // it arrives.
    void AddResource(int amount, const glm::vec3& worldPos, bool showAmount, ResourceAddCallbackDelegate callback);
    // Earning with a spray of icons (at most MAX_SCATTER_ICONS) around a world point that then fly
    // into the counter; the last icon created carries `amount` and `callback`. With no icons the
    // amount is added at once and the callback called.
    void AddScatteredResource(int amount, const glm::vec3& worldPos, int iconCount, float scatterScale,
                              ResourceAddCallbackDelegate callback);
    // Spends when the balance suffices (the whole balance may be spent); a negative amount is refused.
    bool TrySpendResource(int amount);
    // The same, with an icon flying from the counter to `spendTarget`; the balance has changed
    // when this returns.
    bool TrySpendResource(int amount, engine::Transform* spendTarget, ResourceSpendCallbackDelegate callback,
                          bool showAmount);
    void SaveCurrency() { needsSave = true; }
    // Writes the balance at once; leaves needsSave as it is.
    void PerformSave();
    void UpdateText();

    // Copies of the icon under its parent, growing in from 0.
    engine::RectTransform* CloneResourceIcon(int amount);
    engine::RectTransform* CloneResourceIcon(float scale);
    void MoveCloneAndCollect(int amount, engine::RectTransform* clonedIcon, ResourceAddCallbackDelegate callback);
    void AnimateIconAndText(const glm::vec4& textFlashColor);

    // a + b clamped to the 32-bit range.
    static int SaturatingAdd(int a, int64_t b);

private:
    engine::Routine SpendIconAnimationRoutine(engine::Ref<engine::Transform> target,
                                              ResourceSpendCallbackDelegate callback,
                                              engine::Ref<engine::RectTransform> clonedIcon);
    void Collect(int amount, const ResourceAddCallbackDelegate& callback);
    void Flush(bool announce);
    void ShowPlusLabel();

    bool loaded = false;
    engine::TweenHandle flashColorTween;
    engine::TweenHandle flashScaleTween;
    engine::TweenHandle labelTween;
};

}  // namespace game
