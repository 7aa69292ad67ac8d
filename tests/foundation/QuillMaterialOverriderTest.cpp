// Toon material copy: opaque/transparent switching, fades, pulses, outline block.
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "foundation/QuillMaterialOverrider.h"
#include "foundation/QuillShaderExtensions.h"
#include "foundation/RoutineHost.h"

using namespace game;
using engine::Harness;

namespace {
// Follows a renderer's private material copy, and its outline property block, through alpha
// changes, fades and pulses. SetUp registers a routine host, gives the model a shared material and
// then adds the overrider that copies it. Alpha below 1 puts the copy in transparent mode and
// alpha 1 brings it back to opaque. Timed effects move on as the harness steps frames, so each
// test steps somewhat longer than the effect lasts before reading the end value.
struct Host : engine::Behaviour {};

struct OverriderFixture : ::testing::Test {
    Harness h;
    engine::MeshRenderer* renderer = nullptr;
    QuillMaterialOverrider* overrider = nullptr;
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("Toon/Opaque", "Body");

    void SetUp() override {
        h.BuildScene([&](engine::Scene& s) {
            // Timed fades run on this host; without one, Fade applies its end value at once, as a
            // later test shows.
            RoutineHost::Register(s.CreateObject("Host").AddComponent<Host>());
            auto& o = s.CreateObject("Model");
            renderer = &o.AddComponent<engine::MeshRenderer>();
            // Assigned before the overrider is added, so that component finds a material to copy.
            renderer->SetSharedMaterial(shared);
            overrider = &o.AddComponent<QuillMaterialOverrider>();
            overrider->overrideDefaultOutlineProperties = true;
        });
    }
};
}  // namespace

TEST_F(OverriderFixture, AlphaSwitchesQueueOnceEachWay) {
    ASSERT_NE(overrider->overriddenMaterial, nullptr);
    EXPECT_NE(overrider->overriddenMaterial, shared);  // its own copy
    overrider->SetAlpha(0.5f);
    EXPECT_EQ(overrider->overriddenMaterial->renderQueue(), 3000);
    EXPECT_TRUE(overrider->overriddenMaterial->IsKeywordEnabled("_SURFACE_TYPE_TRANSPARENT"));
    // Read after the switch to transparent. Going from 0.5 to 0.8 stays transparent, so one write
    // is expected; repeating the switch would raise the count further.
    const auto version = overrider->overriddenMaterial->version();
    overrider->SetAlpha(0.8f);
    EXPECT_EQ(overrider->overriddenMaterial->renderQueue(), 3000);
    EXPECT_EQ(overrider->overriddenMaterial->version(), version + 1);  // only "_alpha" changed
    overrider->SetAlpha(1.0f);
    EXPECT_EQ(overrider->overriddenMaterial->renderQueue(), 2000);
    EXPECT_FALSE(overrider->overriddenMaterial->IsKeywordEnabled("_SURFACE_TYPE_TRANSPARENT"));
    EXPECT_EQ(shared->renderQueue(), 2000);  // the shared material is untouched
}

TEST_F(OverriderFixture, FadesEndOpaqueOrTransparent) {
    // Starts the model transparent, so the fade up to 1 has to switch it back to opaque.
    overrider->SetAlpha(0.2f);
    int called = 0;
    QuillShaderExtensions::Fade(*renderer, 1.0f, 0.3f, [&](engine::Renderer*) { ++called; });
    // Steps 0.5 s for a 0.3 s fade, so the callback would be counted again if it fired on frames
    // after the end.
    h.StepSeconds(0.5, 0.05);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat(QuillToonKeywords::alpha()), 1.0f);
    EXPECT_FALSE(renderer->material()->isTransparent());
    QuillShaderExtensions::Fade(*renderer, 0.3f, 0.3f);
    h.StepSeconds(0.5, 0.05);
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat(QuillToonKeywords::alpha()), 0.3f);
    EXPECT_TRUE(renderer->material()->isTransparent());
}

TEST_F(OverriderFixture, FadeOutAndDestroyAndFadeWithoutHost) {
    engine::Ref<engine::GameObject> model(&renderer->gameObject());
    QuillShaderExtensions::FadeOutAndDestroy(*renderer, 0.2f);
    h.StepSeconds(0.4, 0.05);
    EXPECT_FALSE(model);

    Destroy(&RoutineHost::Get()->gameObject());
    h.Step();
    // The first renderer was destroyed together with the model, so a new one is needed.
    auto& other = engine::CreateGameObject("Other").AddComponent<engine::MeshRenderer>();
    QuillShaderExtensions::Fade(other, 0.5f, 1.0f);  // no host: applied at once
    EXPECT_FLOAT_EQ(other.material()->GetFloat(QuillToonKeywords::alpha()), 0.5f);
}

TEST_F(OverriderFixture, PulseRunsCountTimesAndRestarts) {
    overrider->TriggerPulse(3, 0.1f);
    // The pulse jumps to its full value inside the call, before a frame has run.
    EXPECT_EQ(overrider->GetPulse(), 1.0f);
    h.StepSeconds(0.35, 0.05);
    overrider->TriggerPulse(3, 0.1f);  // restart midway: the count starts again
    h.StepSeconds(0.5, 0.05);
    // The first run began 0.85 s ago. A full run is over within 0.65 s, so a routine still running
    // here proves that the count started again.
    EXPECT_TRUE(overrider->pulseRoutine.IsRunning());
    h.StepSeconds(0.15, 0.05);
    EXPECT_EQ(overrider->GetPulse(), 0.0f);
    EXPECT_FALSE(overrider->pulseRoutine.IsRunning());
}

TEST_F(OverriderFixture, OutlineGoesToBlockAndEmptyTextureIsWhite) {
    const auto& block = renderer->propertyBlock();
    // The outline values are read from the renderer's property block and not from the material.
    EXPECT_FLOAT_EQ(block.GetFloat(QuillPassKeywords::outlineThickness()), 0.01f);
    EXPECT_EQ(block.GetVector(QuillPassKeywords::outlineColor()), glm::vec4(0, 0, 0, 1));
    overrider->SetTexture(nullptr);
    // Null is replaced by the white texture, so the getter still returns a usable address.
    EXPECT_EQ(overrider->GetTexture(), &engine::Texture::white());
    overrider->AnimateOutlineAlpha(0, 1, 0.2f);
    h.StepSeconds(0.3, 0.05);
    EXPECT_FLOAT_EQ(renderer->propertyBlock().GetFloat(QuillPassKeywords::outlineAlpha()), 1.0f);
}
