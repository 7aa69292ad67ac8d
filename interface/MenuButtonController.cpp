// Menu tab looks and tap.
#include "interface/MenuButtonController.h"

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TweenShortcuts.h"
#include "interface/MenuSelectorManager.h"

namespace game {

// Gives a menu tab its selected and deselected looks and passes its tap to the
// MenuSelectorManager. OnCreate records the resting height, width and icon pose before any tween
// has run, and SetToDeselected later animates back to those values. A tap does not change the look
// itself: it only asks the manager to switch menus, and the look changes when SetToSelected or
// SetToDeselected is called. Both replace the two running sequences, one for the tab's size and
// one for the icon.
void MenuButtonController::OnCreate() {
    button = gameObject().GetComponentInChildren<engine::Button>(true);
    buttonRectTransform = engine::GetRectTransform(gameObject());
    buttonLayoutelement = GetComponent<engine::LayoutElement>();
    if (engine::Image* icon = assignedIcon.Get()) {
        iconRectTransform = engine::GetRectTransform(icon->gameObject());
        if (engine::RectTransform* iconRect = iconRectTransform.Get()) {
            firstIconPosition = iconRect->anchoredPosition();
            firstIconSize = glm::vec2(iconRect->localScale());
        }
    }
    // The height is taken from the rectangle but the width from the layout element, matching the
    // two things ResizeTab animates.
    if (engine::RectTransform* rect = buttonRectTransform.Get()) firstButtonHeight = rect->rect().height;
    else engine::Log::Error("MenuButtonController on " + gameObject().name() + " has no rectangle to resize");
    if (engine::LayoutElement* layout = buttonLayoutelement.Get()) firstButtonWidht = layout->preferredWidth();
    else engine::Log::Error("MenuButtonController on " + gameObject().name() + " has no layout element to widen");
    SetHighlightVisible(false);
    if (engine::Button* b = button.Get()) b->onClick.Subscribe<&MenuButtonController::OnButtonClicked>(this);
    else engine::Log::Error("MenuButtonController on " + gameObject().name() + " has no button");
}

// The sequences write to the rectangles through raw pointers held by their lambdas, so they are
// ended with this component.
void MenuButtonController::OnDestroy() { StopTweens(); }

void MenuButtonController::OnButtonClicked() {
    if (MenuSelectorManager* manager = MenuSelectorManager::Instance()) manager->SwitchToMenu(menuType);
    else engine::Log::Error("MenuButtonController on " + gameObject().name() + ": no MenuSelectorManager in the scene");
}

void MenuButtonController::SetToSelected() {
    // A repeated call must not restart the animation, as PoseIcon would make the icon jump back to
    // its small starting scale.
    if (isButtonSelected) return;
    isButtonSelected = true;
    SetBackground(activeBG, activeColor);
    // A look still running (a quick switch back) would otherwise keep writing over this one.
    StopTweens();
    buttonSequence_ = ResizeTab(targetButtonHeight, targetButtonWidth, buttonEaseType);
    // The icon starts at a third of its final scale and grows: a target of 1.5 starts at 0.5.
    iconSequence_ = PoseIcon(targetIconHeight, targetIconSize / 3.0f, targetIconSize, iconAnimationTime);
    SetHighlightVisible(true);
}

void MenuButtonController::SetToDeselected() {
    if (!isButtonSelected) return;
    isButtonSelected = false;
    SetBackground(passiveBG, passiveColor);
    StopTweens();
    // With no ease given, the tweens keep the engine's default; only the selected look uses
    // buttonEaseType.
    buttonSequence_ = ResizeTab(firstButtonHeight, firstButtonWidht, std::nullopt);
    // Returns the icon to its recorded height and scale in half the time. It starts from the full
    // selected scale even if the growth was cut short. One number sets all axes, so the recorded y
    // scale stands for the whole icon.
    iconSequence_ = PoseIcon(firstIconPosition.y, targetIconSize, firstIconSize.y, iconAnimationTime * 0.5f);
    SetHighlightVisible(false);
}

void MenuButtonController::StopTweens() {
    buttonSequence_.Kill();
    iconSequence_.Kill();
    // Empty handles replace the killed ones, so a later stop has nothing old to act on.
    buttonSequence_ = {};
    iconSequence_ = {};
}

void MenuButtonController::SetBackground(const std::string& sprite, const glm::vec4& color) {
    engine::Image* image = bg.Get();
    if (!image) return;
    image->SetSprite(sprite);
    image->SetColor(color);
}

void MenuButtonController::SetHighlightVisible(bool visible) {
    if (engine::GameObject* h = highlight.Get()) h->SetActive(visible);
}

engine::SequenceHandle MenuButtonController::ResizeTab(float height, float width, std::optional<engine::Ease> ease) {
    engine::RectTransform* rect = buttonRectTransform.Get();
    engine::LayoutElement* layout = buttonLayoutelement.Get();
    // With nothing to animate an empty handle is returned and no sequence is created. With only
    // one of the two parts, that part is still animated.
    if (!rect && !layout) return {};
    engine::SequenceHandle sequence = engine::NewSequence();
    sequence.SetTarget(this);
    if (rect) {
        // Reads the present height through the getter instead of assuming the resting one, so a
        // switch in the middle of an animation continues from the size on screen.
        engine::TweenHandle tween = engine::TweenFloat(
            rect, [rect] { return rect->rect().height; },
            [rect](float h) { rect->SetSizeWithCurrentAnchors(engine::Axis::Vertical, h); }, height,
            buttonAnimationTime);
        if (ease) tween.SetEase(*ease);
        sequence.Insert(0.0f, tween);
    }
    if (layout) {
        engine::TweenHandle tween = engine::TweenFloat(
            layout, [layout] { return layout->preferredWidth(); },
            [layout](float w) { layout->SetPreferredWidth(w); }, width, buttonAnimationTime);
        if (ease) tween.SetEase(*ease);
        // Both tweens are inserted at time 0 and last equally long, so height and width change
        // together.
        sequence.Insert(0.0f, tween);
    }
    return sequence;
}

engine::SequenceHandle MenuButtonController::PoseIcon(float height, float fromScale, float toScale, float duration) {
    engine::RectTransform* icon = iconRectTransform.Get();
    if (!icon) return {};
    // Set at once, before the scale tween is made, so that the growth runs from fromScale and not
    // from whatever scale an earlier look left.
    icon->SetLocalScale(glm::vec3(fromScale));
    engine::TweenHandle rise = engine::TweenFloat(
        icon, [icon] { return icon->anchoredPosition().y; },
        [icon](float y) { icon->SetAnchoredPosition({icon->anchoredPosition().x, y}); }, height, duration);
    engine::TweenHandle grow = engine::TweenScale(*icon, toScale, duration);
    rise.SetEase(iconEaseType);
    grow.SetEase(iconEaseType);
    engine::SequenceHandle sequence = engine::NewSequence();
    // Ties the sequence to this component rather than to the icon, as ResizeTab does with its own.
    sequence.SetTarget(this);
    sequence.Insert(0.0f, rise).Insert(0.0f, grow);
    return sequence;
}

}  // namespace game
