// The names under which the game's ambiance publishes the look's global parameters, so that the
// window drawer (the game's run and its posed screenshots alike) reads the scene's sky, fog and light.
#pragma once

#include "engine/backend/sdl/SdlRenderer.h"

namespace gk::app {

inline engine::AmbianceNames GameAmbianceNames() {
    return {"_quillAmbiance_skyColor",       "_quillAmbiance_horizonColor",   "_quillAmbiance_groundColor",
            "_quillAmbiance_shadowColor",    "_quillAmbiance_fogColor",       "_quillAmbiance_linearFogStart",
            "_quillAmbiance_linearFogDepth", "_quillAmbiance_linearFogBlend", "_LightDirection",
            true};
}

}  // namespace gk::app
