// Scene pieces shared by the interface tests: popups under one parent, as the scenes build them.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/CanvasVisibilityController.h"
#include "interface/PopupAnimator.h"

namespace gk::test {

// A screen-space canvas whose children are the scene's popups.
inline engine::Transform& MakePopupParent(engine::Scene& scene) {
    engine::GameObject& root = engine::CreateUiObject(scene, "Popups");
    root.AddComponent<engine::Canvas>();
    return root.transform();
}

// A popup object of kind P: canvas group and visibility controller on it, a panel with a
// PopupAnimator below. Content fields of P are set through `configure` before creation finishes.
template <class P, class Configure>
P& MakePopup(engine::Transform& parent, const std::string& name, Configure configure, bool startHidden = true) {
    engine::GameObject& object = engine::CreateUiObject(name, &parent);
    object.AddComponent<engine::CanvasGroup>();
    object.AddComponent<game::CanvasVisibilityController>().startHidden = startHidden;
    engine::GameObject& panel = engine::CreateUiObject(name + "Panel", &object.transform());
    panel.AddComponent<game::PopupAnimator>();
    P& popup = object.AddComponent<P>();
    configure(popup);
    return popup;
}

template <class P>
P& MakePopup(engine::Transform& parent, const std::string& name, bool startHidden = true) {
    return MakePopup<P>(parent, name, [](P&) {}, startHidden);
}

// The panel below a popup made by MakePopup.
inline engine::RectTransform& PanelOf(const engine::Component& popup) {
    return *engine::GetRectTransform(*popup.gameObject().ChildObject(0));
}

}  // namespace gk::test
