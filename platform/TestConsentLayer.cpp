// TestConsentLayer: building the consent layer and its two answers.
#include "platform/TestConsentLayer.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/OverlayPanel.h"

namespace platform {

namespace {

constexpr glm::vec4 BACKDROP_COLOR{0.02f, 0.03f, 0.06f, 0.90f};
constexpr glm::vec4 CARD_COLOR{0.96f, 0.96f, 0.98f, 1.0f};
constexpr glm::vec4 TEXT_COLOR{0.10f, 0.11f, 0.16f, 1.0f};
constexpr glm::vec4 DIM_TEXT_COLOR{0.32f, 0.34f, 0.42f, 1.0f};
constexpr glm::vec4 ACCEPT_COLOR{0.16f, 0.42f, 0.86f, 1.0f};
constexpr glm::vec4 REFUSE_COLOR{0.80f, 0.82f, 0.88f, 1.0f};
constexpr glm::vec4 BUTTON_TEXT_LIGHT{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec2 CARD_SIZE{960.0f, 1240.0f};
constexpr glm::vec2 BUTTON_SIZE{400.0f, 150.0f};

// Holds the layer created last. Create overwrites it and answering leaves it in place, which is
// why Current() also looks at answered_.
engine::Ref<TestConsentLayer>& CurrentLayer() {
    static engine::Ref<TestConsentLayer> current;
    return current;
}

engine::GameObject& MakeRect(engine::Transform& parent, const char* name, glm::vec2 size, glm::vec2 offset) {
    return overlay::CreateRect(parent, name, {0.5f, 0.5f}, size, offset);
}

engine::Button& MakeButton(engine::Transform& parent, const char* name, const char* caption, float x,
                           glm::vec4 color, glm::vec4 textColor) {
    // Both buttons share one row and one size. Their offsets are -220 and 220, so they sit 440
    // apart, and at 400 wide each they leave a gap of 40 between them.
    engine::GameObject& object = MakeRect(parent, name, BUTTON_SIZE, {x, -470.0f});
    object.AddComponent<engine::Image>().SetColor(color);
    engine::Button& button = object.AddComponent<engine::Button>();
    engine::GameObject& label = engine::CreateUiObject("Label", &object.transform());
    engine::GetRectTransform(label)->Stretch();
    overlay::AddLabel(label, caption, 48, textColor, true);
    return button;
}

}  // namespace

TestConsentLayer& TestConsentLayer::Create(TestConsentService& owner) {
    engine::GameObject& root = overlay::CreateRoot(OBJECT_NAME, SORTING_ORDER, BACKDROP_COLOR);
    engine::GameObject& card = MakeRect(root.transform(), "Card", CARD_SIZE, {0.0f, 0.0f});
    card.AddComponent<engine::Image>().SetColor(CARD_COLOR);
    engine::Transform& cardTransform = card.transform();

    TestConsentLayer& layer = root.AddComponent<TestConsentLayer>();
    layer.owner_ = engine::Ref<TestConsentService>(&owner);

    layer.titleText = &overlay::AddLabel(MakeRect(cardTransform, "Title", {CARD_SIZE.x - 80.0f, 100.0f}, {0.0f, 520.0f}),
                                TITLE, 64, TEXT_COLOR, true);
    overlay::AddLabel(MakeRect(cardTransform, "Explanation", {CARD_SIZE.x - 80.0f, 160.0f}, {0.0f, 380.0f}),
             "We and our partners would like to use data\nto measure and improve the game.", 36, DIM_TEXT_COLOR,
             false);
    std::string services;
    for (const ConsentTemplate& service : owner.settings().services) {
        // The line break goes in front of a name, not after it, so the text has no trailing empty
        // line. An essential service A followed by an optional B gives "A  (always on)", a line
        // break, then "B"; an empty list gives an empty text.
        if (!services.empty()) services += '\n';
        services += service.dataProcessor + (service.isEssential ? "  (always on)" : "");
    }
    layer.servicesText = &overlay::AddLabel(MakeRect(cardTransform, "Services", {CARD_SIZE.x - 80.0f, 560.0f}, {0.0f, 0.0f}),
                                   services, 40, TEXT_COLOR, false);

    layer.refuseButton = &MakeButton(cardTransform, REFUSE_BUTTON_NAME, REFUSE_CAPTION, -220.0f, REFUSE_COLOR, TEXT_COLOR);
    layer.refuseButton->onClick.Subscribe<&TestConsentLayer::OnRefuseClicked>(&layer);
    layer.acceptButton = &MakeButton(cardTransform, ACCEPT_BUTTON_NAME, ACCEPT_CAPTION, 220.0f, ACCEPT_COLOR,
                                     BUTTON_TEXT_LIGHT);
    layer.acceptButton->onClick.Subscribe<&TestConsentLayer::OnAcceptClicked>(&layer);

    CurrentLayer() = engine::Ref<TestConsentLayer>(&layer);
    return layer;
}

TestConsentLayer* TestConsentLayer::Current() {
    TestConsentLayer* layer = CurrentLayer().Get();
    // An answered layer counts as gone at once, even while its object still waits to be destroyed.
    return layer && !layer->answered_ ? layer : nullptr;
}

bool TestConsentLayer::FindButtonRect(TestConsentAnswer answer, engine::Rect& out) {
    TestConsentLayer* layer = Current();
    if (!layer) return false;
    engine::Button* button = answer == TestConsentAnswer::AcceptAll ? layer->acceptButton : layer->refuseButton;
    if (!button) return false;
    // Lays the canvases out now, so the rectangle matches the current screen even if the layer was
    // created earlier in this frame. On the false returns above, out is left untouched.
    engine::Canvas::ForceUpdateCanvases();
    out = engine::GetRectTransform(button->gameObject())->ScreenRect();
    return true;
}

void TestConsentLayer::Answer(TestConsentAnswer answer) {
    if (answered_) return;
    // Set before the owner is told and before Destroy, because OnDestroy answers RefuseAll while
    // this is still false. A second tap or the teardown therefore cannot overrule the first
    // answer.
    answered_ = true;
    // After Detach() there is no owner: the answer is reported to nobody, and the layer still
    // removes itself.
    if (TestConsentService* owner = owner_.Get()) owner->OnLayerAnswered(answer);
    // Answer is also reached from OnDestroy, when the object may already be on its way out, so
    // destruction is requested only if it is not pending yet.
    if (!gameObject().IsDestroyPending()) engine::Destroy(&gameObject());
}

void TestConsentLayer::OnDestroy() {
    // If the service detached itself first, this refusal finds no owner, so nothing is stored or
    // reported for it.
    if (!answered_) Answer(TestConsentAnswer::RefuseAll);
}

}  // namespace platform
