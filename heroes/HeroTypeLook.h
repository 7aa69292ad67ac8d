// Shows which hero type a hero is: its body's colour and the symbol over it. A merge may draw
// another type while the body and footprint stay, so the colour and symbol follow the new type;
// without this a merged hero looks like the type it no longer is.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace game {

class HeroMergeController;
class HeroStatSO;

class HeroTypeLook : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("body", body);
        w.Required("symbol", symbol);
        w.RequiredFound("mergeController", mergeController);
    }

    engine::Ref<engine::MeshRenderer> body;      // built in white; tinted with the type's colour
    engine::Ref<engine::SpriteRenderer> symbol;  // the type's glyph
    engine::Ref<HeroMergeController> mergeController;  // on the same object, taken when created

    void OnCreate() override;
    void OnDestroy() override;

    // Tints the body with the type's colour and shows its symbol; nothing for no type.
    void Show(const HeroStatSO* type);

private:
    void OnHeroMerged(const HeroStatSO* type) { Show(type); }

    engine::MaterialPropertyBlock block_;
};

}  // namespace game
