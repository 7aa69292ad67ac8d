// Small builders for the interface pieces every scene uses: canvases, panels, labels, buttons,
// popups, the toast and the loading screen. Sizes are in canvas units of the 1080×1920 reference.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "foundation/CanvasVisibilityController.h"
#include "interface/PopupAnimator.h"

namespace game::ui {

namespace palette {
inline constexpr glm::vec4 PANEL{0.13f, 0.16f, 0.24f, 0.96f};
inline constexpr glm::vec4 PANEL_LIGHT{0.22f, 0.27f, 0.38f, 1.0f};
inline constexpr glm::vec4 ACCENT{0.98f, 0.75f, 0.22f, 1.0f};
inline constexpr glm::vec4 CONFIRM{0.30f, 0.74f, 0.38f, 1.0f};
inline constexpr glm::vec4 CANCEL{0.85f, 0.33f, 0.30f, 1.0f};
inline constexpr glm::vec4 TEXT{0.97f, 0.97f, 1.0f, 1.0f};
inline constexpr glm::vec4 SHADE{0.0f, 0.0f, 0.0f, 0.55f};
}  // namespace palette

// A screen-space canvas at the top level of `scene` (sorting order: later is in front).
engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);

// A child rectangle anchored at `anchor` (0..1 in the parent), of `size`, moved by `offset`.
engine::RectTransform& MakeRect(engine::Transform& parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 size, glm::vec2 offset = glm::vec2(0));
// A rectangle covering its parent.
engine::RectTransform& MakeFill(engine::Transform& parent, const std::string& name);

engine::Image& MakeImage(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                         glm::vec4 color, const std::string& sprite = {}, glm::vec2 offset = glm::vec2(0));
engine::Text& MakeLabel(engine::Transform& parent, const std::string& name, const std::string& text, int fontSize,
                        glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0),
                        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                        glm::vec4 color = palette::TEXT, bool bold = false);
// A rounded button with a centred caption; its press feedback (scale, sound, haptic) included.
engine::Button& MakeButton(engine::Transform& parent, const std::string& name, const std::string& caption,
                           glm::vec2 anchor, glm::vec2 size, glm::vec4 color, glm::vec2 offset = glm::vec2(0));

// Makes `button` close the popup it sits in.
void AddPopupHider(engine::Button& button);

// The frame of a popup: a shade over the screen, a centred panel with a title, a visibility
// controller (hidden at start), the pop-in animator and a canvas switched off while hidden. Add
// the popup component P to the returned object; put content under `panel`.
struct PopupFrame {
    engine::GameObject* object = nullptr;
    engine::Transform* panel = nullptr;
    engine::Text* title = nullptr;
};
PopupFrame MakePopupFrame(engine::Transform& canvas, const std::string& name, const std::string& title,
                          glm::vec2 panelSize);

// The toast popup (a message strip near the top) under `canvas`.
engine::GameObject& MakeToast(engine::Transform& canvas);

// The loading screen of the scene loader: a full-screen cover with a title and a progress bar;
// returns the object carrying the visibility controller, and sets `progressFill`.
engine::GameObject& MakeLoadingScreen(engine::Transform& canvas, engine::Image*& progressFill);

}  // namespace game::ui
