// Merge flash and scale pop.
#include "heroes/HeroMergeFeedback.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/TweenShortcuts.h"
#include "foundation/QuillShaderUtilities.h"

namespace game {

void HeroMergeFeedback::OnCreate() {
    body = GetComponent<engine::MeshRenderer>();
    // Written once here so that a merge only changes values the block already holds.
    WriteFlash();
}

void HeroMergeFeedback::OnUpdate() {
    if (flash_ <= 0.0f) return;
    flash_ = std::max(0.0f, flash_ - engine::Time::deltaTime() / FLASH_SECONDS);
    WriteFlash();
}

void HeroMergeFeedback::Play() {
    flash_ = 1.0f;
    WriteFlash();
    if (pop_.IsActive()) pop_.Complete();
    pop_ = engine::PunchScale(transform(), glm::vec3(POP), POP_SECONDS, 1, 0.0f);
}

void HeroMergeFeedback::WriteFlash() {
    engine::MeshRenderer* renderer = body.Get();
    if (!renderer) return;
    // Keeps whatever else the body's block holds.
    renderer->GetPropertyBlock(block_);
    block_.SetFloat(QuillToonKeywords::pulse(), flash_);
    block_.SetColor(QuillToonKeywords::pulseColor(), FLASH_COLOR);
    renderer->SetPropertyBlock(block_);
}

}  // namespace game
