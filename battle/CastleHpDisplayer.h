// The castle's hit points as a row of hearts: full hearts pulse, empty ones stand still.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"

namespace game {

class CastleHpDisplayer : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("heartImage", heartImage);
    }
    std::string fullHeartSprite;                     // content
    std::string emptyHeartSprite;                    // content
    engine::Ref<engine::Image> heartImage;           // the first image among the children: the template heart
    std::vector<engine::Ref<engine::Image>> hearts;  // maxHp hearts, in creation order

    // Copies the template heart up to the castle's maxHp, shows the hit points, then follows them.
    void OnStart() override;
    void OnDestroy() override;

    void ShowHp(int hp);

private:
    void OnHpUpdated(int hp) { ShowHp(hp); }
};

}  // namespace game
