// Names of the toon shader's parameters, turned into parameter ids once.
#pragma once

#include "engine/render/Shader.h"

namespace game {

// Turns the shader parameter names used by the toon code into ids. Each accessor asks for its id
// on the first call and keeps it in a function-local static, so later calls skip the lookup by
// name.
enum class QuillShaderType { Opaque = 0, Transparent = 1 };

struct QuillToonKeywords {
    static int tint() { static const int id = engine::Shader::PropertyToID("_tint"); return id; }
    static int texture() { static const int id = engine::Shader::PropertyToID("_tex"); return id; }
    // The accessor's name differs from the parameter it stands for, "_alphaOverride"; the quoted
    // string is the one that has to match the shader.
    static int maskColor() { static const int id = engine::Shader::PropertyToID("_alphaOverride"); return id; }
    static int exposure() { static const int id = engine::Shader::PropertyToID("_exposure"); return id; }
    static int alpha() { static const int id = engine::Shader::PropertyToID("_alpha"); return id; }
    static int alphaClip() { static const int id = engine::Shader::PropertyToID("_ClipAlpha"); return id; }
    static int pulse() { static const int id = engine::Shader::PropertyToID("_pulse"); return id; }
    static int pulseColor() { static const int id = engine::Shader::PropertyToID("_pulseColor"); return id; }
    static int tiling() { static const int id = engine::Shader::PropertyToID("_Tiling"); return id; }
    static int offset() { static const int id = engine::Shader::PropertyToID("_Offset"); return id; }
};

// These names differ from the toon ones ("_BaseColor" against "_tint"), so an id from one group
// does not reach the matching parameter of the other.
struct StandardKeywords {
    static int baseMap() { static const int id = engine::Shader::PropertyToID("_BaseMap"); return id; }
    static int baseColor() { static const int id = engine::Shader::PropertyToID("_BaseColor"); return id; }
};

// QuillMaterialOverrider keeps outline values in a per-renderer property block, not in its
// material copy.
struct QuillPassKeywords {
    static int outlineColor() { static const int id = engine::Shader::PropertyToID("_outlineColor"); return id; }
    static int outlineThickness() { static const int id = engine::Shader::PropertyToID("_outlineThickness"); return id; }
    static int outlineAlpha() { static const int id = engine::Shader::PropertyToID("_outlineAlpha"); return id; }
};

}  // namespace game
