// Toon material switching and fades.
#include "foundation/QuillShaderExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/RenderQueue.h"
#include "foundation/RoutineHost.h"

namespace game {

// Switches a toon material between opaque and transparent drawing and fades its opacity. A fade
// turns the material transparent first, moves the alpha a step per frame and goes back to opaque
// drawing only when it ends at full opacity. Without a routine host the end state is set at once
// and the callback runs before Fade returns.
void QuillShaderExtensions::SetQuillShader(engine::Material& material, QuillShaderType shaderType) {
    // Both cases write the same set of states, so a switch leaves none of the other mode's values
    // behind.
    switch (shaderType) {
        case QuillShaderType::Transparent:
            material.SetOverrideTag("RenderType", "Transparent");
            material.SetFloat("_Surface", 1);
            material.SetFloat("_ZWrite", 0);
            material.SetFloat("_SrcBlend", 5);
            material.SetFloat("_DstBlend", 10);
            material.EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
            material.SetRenderQueue(engine::RenderQueue::Transparent);
            break;
        case QuillShaderType::Opaque:
            material.SetOverrideTag("RenderType", "");
            material.SetFloat("_Surface", 0);
            material.SetFloat("_ZWrite", 1);
            material.SetFloat("_SrcBlend", 1);
            material.SetFloat("_DstBlend", 0);
            material.DisableKeyword("_SURFACE_TYPE_TRANSPARENT");
            material.SetRenderQueue(engine::RenderQueue::Geometry);
            break;
    }
}

namespace {

// The tolerance lets a rounding error just below 1 count as opaque: 0.9999999 passes, 0.999 does
// not.
bool IsOpaqueAlpha(float a) { return a > 1 || std::fabs(a - 1) <= 1e-6f; }

engine::Routine FadeRoutine(engine::Ref<engine::Renderer> renderer, float to, float duration,
                            std::function<void(engine::Renderer*)> callback) {
    if (!renderer) co_return;
    std::shared_ptr<engine::Material> material = renderer->material();
    QuillShaderExtensions::SetQuillShader(*material, QuillShaderType::Transparent);
    // Starting from the current alpha avoids a jump when the renderer is already partly faded.
    const float from = material->GetFloat(QuillToonKeywords::alpha());
    float elapsed = 0;
    while (elapsed < duration) {
        // Fading 1 to 0 over 0.5 seconds, an elapsed time of 0.125 gives 1 + 0.25 * (0 - 1) =
        // 0.75. A duration of 0 or less skips the loop, so nothing is divided by zero.
        material->SetFloat(QuillToonKeywords::alpha(), from + std::clamp(elapsed / duration, 0.0f, 1.0f) * (to - from));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
        if (!renderer) co_return;
    }
    // The last step in the loop usually stops short of the target, so the exact value is written
    // here.
    material->SetFloat(QuillToonKeywords::alpha(), to);
    if (IsOpaqueAlpha(to)) QuillShaderExtensions::SetQuillShader(*material, QuillShaderType::Opaque);
    co_await engine::NextFrame{};
    // The renderer is checked again because it may have been destroyed during the frame just
    // waited.
    if (callback && renderer) callback(renderer.Get());
}

}  // namespace

void QuillShaderExtensions::Fade(engine::Renderer& renderer, float to, float duration,
                                 std::function<void(engine::Renderer*)> callback) {
    if (engine::Behaviour* host = RoutineHost::Get()) {
        host->StartRoutine(FadeRoutine(engine::Ref<engine::Renderer>(&renderer), to, duration, std::move(callback)));
        return;
    }
    std::shared_ptr<engine::Material> material = renderer.material();
    material->SetFloat(QuillToonKeywords::alpha(), to);
    SetQuillShader(*material, IsOpaqueAlpha(to) ? QuillShaderType::Opaque : QuillShaderType::Transparent);
    if (callback) callback(&renderer);
}

void QuillShaderExtensions::FadeOutAndDestroy(engine::Renderer& renderer, float duration) {
    Fade(renderer, 0, duration, [](engine::Renderer* r) {
        if (r) engine::Destroy(&r->gameObject());
    });
}

}  // namespace game
