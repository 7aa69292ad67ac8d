// The battle's pooled effects.
#include "content/kit/BattleEffects.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/ParticlePoolable.h"
#include "heroes/MergeTextPoolable.h"

namespace game {

namespace {

// Builds the pooled objects for the hit sparks, the erase puff and the merge label. Each public
// function returns a recipe that ties an address and a count to a template, whose lambda builds
// one complete instance under the parent it is given. Templates and recipes are function-local
// statics: they are made on the first call, and later calls return the same object. The two
// particle effects share one builder and differ only in their numbers, while the label is
// assembled from a title and three arrow rows.
constexpr int HIT_POOL = 24;
constexpr int ERASE_POOL = 2;
constexpr int MERGE_TEXT_POOL = 3;

// Filled by position in the recipes below, so the field order matters. The vec2 fields are ranges
// with the lower end first: a hit spark lives 0.15 to 0.3 seconds.
struct Burst {
    float duration;
    glm::vec2 lifetime;
    glm::vec2 speed;
    glm::vec2 size;
    glm::vec4 color;
    int count;
    float radius;
};

// The effect goes on a child, while the poolable component goes on the root, which is the object
// the template hands back.
engine::GameObject& BuildBurst(engine::Transform* parent, const char* name, const Burst& b) {
    engine::GameObject& root = engine::CreateGameObject(name, parent);
    auto& fx = engine::CreateGameObject("Particles", &root.transform()).AddComponent<engine::ParticleEffect>();
    fx.main.duration = b.duration;
    fx.main.startLifetime = {b.lifetime.x, b.lifetime.y};
    fx.main.startSpeed = {b.speed.x, b.speed.y};
    fx.main.startSize = {b.size.x, b.size.y};
    fx.main.startColor = b.color;
    // The cap equals the burst size, so one burst just fits: 8 particles for a hit, 24 for an
    // erased hero. Raising the count raises both.
    fx.main.maxParticles = b.count;
    // In world space, particles already in flight keep their course when the object itself is
    // moved.
    fx.main.simulationSpace = engine::ParticleSimulationSpace::World;
    // No steady emission: the whole count leaves at time zero through the single burst below.
    fx.emission.rateOverTime = 0.0f;
    fx.emission.bursts = {{0.0f, b.count}};
    fx.shape.shapeType = engine::ParticleShapeType::Sphere;
    fx.shape.radius = b.radius;
    root.AddComponent<ParticlePoolable>();
    return root;
}

// Returns the arrow's image, not the group, since that is what the label's fields hold; the group
// is the arrow's parent.
engine::Image& ArrowRow(engine::Transform& label, const std::string& name, const char* caption, float y) {
    // The arrow sits in a group object of its own, which the label shows or hides with it.
    engine::GameObject& group = engine::CreateUiObject(name, &label);
    engine::RectTransform& groupRect = *engine::GetRectTransform(group);
    groupRect.SetSizeDelta({300.0f, 50.0f});
    groupRect.SetAnchoredPosition({0.0f, y});
    engine::GameObject& text = engine::CreateUiObject(name + "Caption", &group.transform());
    engine::GetRectTransform(text)->SetSizeDelta({230.0f, 50.0f});
    // The caption's right edge lies at -35 + 115 = 80 and the arrow's left edge at 110 - 22 = 88,
    // which leaves a gap of 8.
    engine::GetRectTransform(text)->SetAnchoredPosition({-35.0f, 0.0f});
    auto& captionText = text.AddComponent<engine::Text>();
    captionText.SetText(caption);
    captionText.SetFontSize(36);
    captionText.SetBold(true);
    captionText.SetAlignment(engine::TextAnchor::MiddleRight);
    captionText.SetRaycastTarget(false);
    engine::GameObject& arrow = engine::CreateUiObject(name + "Arrow", &group.transform());
    engine::GetRectTransform(arrow)->SetSizeDelta({44.0f, 44.0f});
    engine::GetRectTransform(arrow)->SetAnchoredPosition({110.0f, 0.0f});
    auto& image = arrow.AddComponent<engine::Image>();
    image.SetSprite("arrow-down");
    image.SetRaycastTarget(false);
    return image;
}

engine::GameObject& BuildMergeText(engine::Transform* parent) {
    engine::GameObject& root = engine::CreateUiObject("MergeText", parent);
    engine::GetRectTransform(root)->SetSizeDelta({300.0f, 220.0f});
    root.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    engine::GameObject& title = engine::CreateUiObject("Title", &root.transform());
    engine::GetRectTransform(title)->SetSizeDelta({300.0f, 60.0f});
    engine::GetRectTransform(title)->SetAnchoredPosition({0.0f, 80.0f});
    auto& text = title.AddComponent<engine::Text>();
    text.SetText("Level up!");
    text.SetFontSize(46);
    text.SetBold(true);
    text.SetColor({0.98f, 0.75f, 0.22f, 1.0f});
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    auto& label = root.AddComponent<MergeTextPoolable>();
    // The rows are 50 high and 50 apart, so they stack without gaps from 50 down to -100, right
    // below the title, whose lower edge is at 80 - 30 = 50.
    label.fireRateChangeArrow = &ArrowRow(root.transform(), "FireRate", "Fire rate", 25.0f);
    label.damageChangeArrow = &ArrowRow(root.transform(), "Damage", "Damage", -25.0f);
    label.abilityCooldownChangeArrow = &ArrowRow(root.transform(), "AbilityCooldown", "Ability", -75.0f);
    return root;
}

}  // namespace

const PoolRecipe& HitFXRecipe() {
    static const engine::Template templ{"EnemyHitFX", [](engine::Transform* parent) -> engine::GameObject& {
        return BuildBurst(parent, "EnemyHitFX",
                          {0.1f, {0.15f, 0.3f}, {2.0f, 4.0f}, {0.1f, 0.25f}, {1.0f, 0.9f, 0.5f, 1.0f}, 8, 0.3f});
    }};
    // The recipe keeps the template's address, so the template has to be static as well.
    static const PoolRecipe recipe{"EnemyHitFX", HIT_POOL, &templ};
    return recipe;
}

const PoolRecipe& EraseFXRecipe() {
    static const engine::Template templ{"EraseFX", [](engine::Transform* parent) -> engine::GameObject& {
        return BuildBurst(parent, "EraseFX",
                          {0.2f, {0.4f, 0.7f}, {1.5f, 3.5f}, {0.3f, 0.6f}, {0.85f, 0.85f, 0.9f, 1.0f}, 24, 0.8f});
    }};
    static const PoolRecipe recipe{"EraseFX", ERASE_POOL, &templ};
    return recipe;
}

const PoolRecipe& MergeTextRecipe() {
    static const engine::Template templ{"MergeText", [](engine::Transform* parent) -> engine::GameObject& {
        return BuildMergeText(parent);
    }};
    static const PoolRecipe recipe{"MergeText", MERGE_TEXT_POOL, &templ};
    return recipe;
}

}  // namespace game
