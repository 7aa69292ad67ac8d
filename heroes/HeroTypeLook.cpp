// A hero's colour and symbol, kept to its type.
#include "heroes/HeroTypeLook.h"

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/QuillShaderUtilities.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroStatSO.h"

namespace game {

void HeroTypeLook::OnCreate() {
    mergeController = GetComponent<HeroMergeController>();
    // From here on a merge reaches Show through OnHeroMerged, until OnDestroy removes the
    // subscription.
    if (HeroMergeController* merge = mergeController.Get())
        merge->HeroMergedEvent.Subscribe<&HeroTypeLook::OnHeroMerged>(this);
}

void HeroTypeLook::OnDestroy() {
    // The check covers a hero without a merge controller, for which OnCreate subscribed nothing.
    if (HeroMergeController* merge = mergeController.Get())
        merge->HeroMergedEvent.Unsubscribe<&HeroTypeLook::OnHeroMerged>(this);
}

void HeroTypeLook::Show(const HeroStatSO* type) {
    // No type leaves the previous colour and symbol in place rather than clearing them.
    if (!type) return;
    if (engine::MeshRenderer* renderer = body.Get()) {
        // Keeps what else the body's block holds (the merge flash).
        renderer->GetPropertyBlock(block_);
        block_.SetColor(QuillToonKeywords::tint(), type->heroColor);
        renderer->SetPropertyBlock(block_);
    }
    // Set apart from the body, so a missing body renderer does not keep the symbol from changing.
    if (engine::SpriteRenderer* glyph = symbol.Get()) glyph->sprite = type->symbolSprite;
}

}  // namespace game
