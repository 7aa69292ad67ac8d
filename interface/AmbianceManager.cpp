// Global ambiance parameters.
#include "interface/AmbianceManager.h"

#include <cmath>

#include "engine/render/Shader.h"

namespace game {

// Creation pushes the settings into global shader parameters once, through ApplyParams, which
// converts some colours with GammaToLinearSpace on the way. A field changed later reaches the
// shaders only when ApplyParams runs again.
void AmbianceManager::OnCreate() {
    MonoSingleton::OnCreate();
    // A stray instance must stop here, or its settings would overwrite the global ones.
    if (IsStray()) return;
    ApplyParams();
}

float AmbianceManager::GammaToLinearSpace(float value) {
    // Dark values use a straight line and the rest a power curve; the two meet at the threshold,
    // where both give about 0.0031. An input of 1 stays 1.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

glm::vec4 AmbianceManager::GammaToLinearSpace(const glm::vec4& color) {
    // Alpha is coverage, not light, so it skips the curve.
    return {GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a};
}

void AmbianceManager::ApplyParams() const {
    using engine::Shader;
    Shader::SetGlobalColor("_quillAmbiance_groundColor", groundColor);
    Shader::SetGlobalColor("_quillAmbiance_shadowColor", shadowColor);
    Shader::SetGlobalColor("_quillAmbiance_horizonColor", GammaToLinearSpace(horizonColor));
    Shader::SetGlobalColor("_quillAmbiance_skyColor", GammaToLinearSpace(skyColor));
    Shader::SetGlobalFloat("_quillAmbiance_horizonLength", horizonLength);
    Shader::SetGlobalFloat("_quillAmbiance_horizonShift", -horizonShift);
    Shader::SetGlobalColor("_quillAmbiance_fogColor", GammaToLinearSpace(fogColor));
    Shader::SetGlobalFloat("_quillAmbiance_linearFogStart", linearFogStart);
    Shader::SetGlobalFloat("_quillAmbiance_linearFogDepth", linearFogDepth);
    Shader::SetGlobalFloat("_quillAmbiance_linearFogBlend", linearFogBlend);
    Shader::SetGlobalFloat("_quillAmbiance_verticalFogStartHeight", verticalFogStart);
    Shader::SetGlobalFloat("_quillAmbiance_verticalFogDepth", verticalFogDepth);
    Shader::SetGlobalFloat("_quillAmbiance_verticalFogBlend", verticalFogBlend);
}

}  // namespace game
