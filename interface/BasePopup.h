// The base of every popup kind: one instance per scene, fading show and hide, shown/hidden events.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "foundation/CanvasVisibilityController.h"
#include "foundation/MonoSingleton.h"
#include "interface/IBasePopup.h"
#include "interface/PopupManager.h"

namespace game {

// `T` is the popup class itself. The popup's object carries its CanvasVisibilityController (and,
// there or below, the canvas group it drives). Fades run on real time, so popups work while the
// game is paused. Popups that must cover each other stand under one parent: BringToFront orders
// among siblings only.
//
// Kinds override Show and Hide to fill or clean up their content and call the base. The base has
// no guard: a second Show raises PopupShownEvent again (replaying the pop-in), a Hide of a hidden
// popup raises PopupHiddenEvent again. Kinds that must not do this check isShown first.
template <class T>
class BasePopup : public MonoSingleton<T>, public IBasePopup {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("visibility", visibility);
        w.RequiredInScene<PopupManager>();
    }
    bool isShown = false;
    engine::Ref<CanvasVisibilityController> visibility;

    void OnCreate() override {
        MonoSingleton<T>::OnCreate();
        if (this->IsStray()) return;
        visibility = this->template GetComponent<CanvasVisibilityController>();
        if (CanvasVisibilityController* v = visibility.Get()) v->alpha.useUnscaledTime = true;
        else LogError("has no CanvasVisibilityController; it will not fade");
    }

    void OnStart() override {
        if (this->IsStray()) return;
        if (PopupManager* manager = PopupManager::Instance())
            manager->AllPopupsHiddenEvent.template Subscribe<&BasePopup::OnPopupsShouldHide>(this);
        else
            LogError("found no PopupManager; HideAllPopups will not reach it");
    }

    void Show() override {
        BringToFront();
        isShown = true;
        if (CanvasVisibilityController* v = visibility.Get()) v->Show();
        PopupShownEvent.Raise();
    }

    void Hide() override {
        isShown = false;
        if (CanvasVisibilityController* v = visibility.Get()) v->Hide();
        PopupHiddenEvent.Raise();
    }

    // Last child of its parent: drawn above all its siblings.
    void BringToFront() { this->transform().SetAsLastSibling(); }

    void OnPopupsShouldHide() { Hide(); }

    engine::Component& popupComponent() override { return *this; }

private:
    void LogError(const char* problem) const {
        engine::Log::Error("Popup " + this->gameObject().name() + " " + problem);
    }
};

}  // namespace game
