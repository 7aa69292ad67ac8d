// Scene ambiance: the global shader parameters, their defaults and conversions.
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/render/Shader.h"
#include "interface/AmbianceManager.h"

using namespace game;
using engine::Shader;

// Checks the gamma-to-linear conversion by itself, then the values that reach the global shader
// parameters once a scene holding the component is built. The first test calls the static
// conversion without a scene. The second sets fields inside the BuildScene callback and reads the
// globals back by name with no Step in between, so the hand-over must be complete when BuildScene
// returns.
TEST(AmbianceManager, GammaToLinearFollowsTheSrgbCurve) {
    struct Case {
        float gamma, linear;
    };
    // 0.04045 is where the sRGB curve turns from a straight line into a power: 0.04045 / 12.92 =
    // 0.0031308. Above it the result is ((g + 0.055) / 1.055)^2.4, which takes 0.5 to 0.2140411.
    for (const Case c : {Case{0, 0}, Case{0.04045f, 0.0031308f}, Case{0.2f, 0.0331048f}, Case{0.5f, 0.2140411f},
                         Case{0.8f, 0.6038273f}, Case{1, 1}}) {
        SCOPED_TRACE(c.gamma);
        EXPECT_NEAR(AmbianceManager::GammaToLinearSpace(c.gamma), c.linear, 1e-6f);
    }
}

TEST(AmbianceManager, CreationHandsTheSettingsToEveryShader) {
    engine::Harness h;
    h.BuildScene([](engine::Scene& s) {
        AmbianceManager& a = s.CreateObject("Ambiance").AddComponent<AmbianceManager>();
        const glm::vec4 grey(0.5f, 0.5f, 0.5f, 0.5f);
        a.groundColor = grey;
        a.shadowColor = grey;
        a.horizonColor = grey;
        a.skyColor = grey;
        a.fogColor = grey;
        a.horizonLength = 3;
        a.horizonShift = 2;
    });
    // Ground and shadow colours are passed on as authored, while horizon, sky and fog are
    // converted, so the same grey arrives as 0.5 or as 0.2140411.
    const glm::vec4 unchanged(0.5f);
    const glm::vec4 linear(0.2140411f, 0.2140411f, 0.2140411f, 0.5f);  // alpha stays as authored
    struct ColorCase {
        const char* name;
        glm::vec4 expected;
    };
    for (const ColorCase c : {ColorCase{"_quillAmbiance_groundColor", unchanged},
                              ColorCase{"_quillAmbiance_shadowColor", unchanged},
                              ColorCase{"_quillAmbiance_horizonColor", linear},
                              ColorCase{"_quillAmbiance_skyColor", linear},
                              ColorCase{"_quillAmbiance_fogColor", linear}}) {
        SCOPED_TRACE(c.name);
        const glm::vec4 got = Shader::GetGlobalColor(c.name);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-6f) << i;
    }
    struct FloatCase {
        const char* name;
        float expected;
    };
    // The horizon values come from the fields set above, with the shift negated on the way: 2
    // arrives as -2. The six fog values were not set here, so they pin the component's defaults.
    for (const FloatCase c : {FloatCase{"_quillAmbiance_horizonLength", 3},
                              FloatCase{"_quillAmbiance_horizonShift", -2},
                              FloatCase{"_quillAmbiance_linearFogStart", 100},
                              FloatCase{"_quillAmbiance_linearFogDepth", 100},
                              FloatCase{"_quillAmbiance_linearFogBlend", 1},
                              FloatCase{"_quillAmbiance_verticalFogStartHeight", -1},
                              FloatCase{"_quillAmbiance_verticalFogDepth", 10},
                              FloatCase{"_quillAmbiance_verticalFogBlend", 1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(c.name), c.expected);
    }
}
