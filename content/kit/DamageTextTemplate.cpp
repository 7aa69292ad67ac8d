// Damage number template.
#include "content/kit/DamageTextTemplate.h"

#include "battle/DamageTextPoolable.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// Packs the building of a damage number into a callable that a Template carries, so nothing is
// created here. When the callable runs, it makes a root with the pooled behaviour and its timings,
// then a text child, and returns the root.
engine::Template MakeDamageTextTemplate(const DamageTextSettings& settings) {
    // The settings are captured by value because the callable outlives this call, and a reference
    // could dangle by the time a copy is built.
    return engine::Template{"DamageText", [settings](engine::Transform* parent) -> engine::GameObject& {
                                engine::GameObject& root = engine::CreateUiObject("DamageText", parent);
                                engine::GetRectTransform(root)->SetSizeDelta({240.0f, 80.0f});
                                auto& poolable = root.AddComponent<DamageTextPoolable>();
                                poolable.speed = settings.speed;
                                poolable.showTime = settings.showTime;
                                poolable.fadeTime = settings.fadeTime;

                                engine::GameObject& label = engine::CreateUiObject("Counter", &root.transform());
                                // Fills the 240 × 80 root, so the centred text sits at the root's
                                // middle.
                                engine::GetRectTransform(label)->Stretch();
                                auto& text = label.AddComponent<engine::Text>();
                                text.SetFontSize(settings.fontSize);
                                text.SetBold(true);
                                text.SetAlignment(engine::TextAnchor::MiddleCenter);
                                // Numbers never take touches: taps pass through to the board.
                                text.SetRaycastTarget(false);
                                return root;
                            }};
}

}  // namespace game
