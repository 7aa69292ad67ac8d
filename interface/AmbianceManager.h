// Hands the scene's sky, ground, shadow and fog settings to every shader as global parameters.
#pragma once

#include <glm/glm.hpp>

#include "foundation/MonoSingleton.h"

namespace game {

class AmbianceManager : public MonoSingleton<AmbianceManager> {
public:
    // Content settings. Colours are RGBA in gamma space as authored.
    glm::vec4 groundColor{0, 0, 0, 1};
    glm::vec4 shadowColor{0, 0, 0, 1};
    glm::vec4 horizonColor{0, 0, 0, 1};
    glm::vec4 skyColor{0, 0, 0, 1};
    float horizonLength = 0;
    float horizonShift = 0;
    glm::vec4 fogColor{0, 0, 0, 1};
    float linearFogStart = 100;
    float linearFogDepth = 100;
    float linearFogBlend = 1;
    float verticalFogStart = -1;
    float verticalFogDepth = 10;
    float verticalFogBlend = 1;

    void OnCreate() override;

    // Sets all thirteen parameters. The horizon, sky and fog colours go to the shaders in linear
    // space (alpha unchanged); the horizon shift goes negated. The values hold until another
    // scene's manager sets them again.
    void ApplyParams() const;

    // The exact sRGB transfer curve, gamma to linear: 0.5 → 0.2140.
    static float GammaToLinearSpace(float value);
    static glm::vec4 GammaToLinearSpace(const glm::vec4& color);
};

}  // namespace game
