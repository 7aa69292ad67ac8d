// Log overlay content: layout of the list, its rows, the filter toggles and the detail view.
#include "content/kit/LogOverlay.h"

#include "content/kit/InterfaceKit.h"
#include "engine/Application.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "foundation/LogClipboardController.h"
#include "foundation/LogDisplayManager.h"
#include "foundation/LogElementController.h"
#include "foundation/LogPopupCanvasController.h"
#include "foundation/LogToggleController.h"

namespace game {

namespace {

// One list row: the line, its repeat count, and a tap that opens the detail view.
engine::GameObject& BuildRow(engine::Transform* parent) {
    engine::GameObject& row = engine::CreateUiObject("LogRow", parent);
    engine::GetRectTransform(row)->SetSizeDelta(glm::vec2(980, 70));
    auto& background = row.AddComponent<engine::Image>();
    background.SetColor(glm::vec4(0.12f, 0.12f, 0.16f, 0.9f));
    // The list's layout group controls the height of its children, so a row gets its 70 units from
    // here rather than from the size set above.
    row.AddComponent<engine::LayoutElement>().SetPreferredHeight(70);
    auto& element = row.AddComponent<LogElementController>();
    // On a row 980 wide the text spans 11 to 871 and the count 886 to 976, so a long line and a
    // large count stay apart.
    element.logText = &ui::MakeLabel(row.transform(), "Text", "", 28, glm::vec2(0.45f, 0.5f), glm::vec2(860, 64),
                                     glm::vec2(0), engine::TextAnchor::MiddleLeft);
    element.stackText = &ui::MakeLabel(row.transform(), "Count", "", 28, glm::vec2(0.95f, 0.5f), glm::vec2(90, 64));
    auto& button = row.AddComponent<engine::Button>();
    // The labels let touches through, so a tap on the words also counts as a tap on the row.
    button.onClick.Subscribe([&element] { element.ShowFullLogButtonClicked(); }, &element);
    return row;
}

// Builds one filter: a dark plate that takes the touches, a coloured mark on it for the on state,
// and a label on top that starts with the filter's name and is then handed to the counter of that
// log type.
engine::Toggle& MakeFilter(engine::Transform& parent, const std::string& name, float x, engine::LogType type,
                           LogDisplayManager& manager) {
    engine::Image& back = ui::MakeImage(parent, name, glm::vec2(x, 0.5f), glm::vec2(230, 80),
                                        ui::palette::PANEL_LIGHT, "rounded");
    back.SetRaycastTarget(true);
    auto& toggle = back.gameObject().AddComponent<engine::Toggle>();
    engine::Image& check = ui::MakeImage(back.transform(), name + "On", glm::vec2(0.5f), glm::vec2(220, 70),
                                         ui::palette::CONFIRM, "rounded");
    // The mark is 5 units smaller than the plate on each side, so a rim of the plate shows around
    // it.
    toggle.SetGraphic(&check);
    // Filters start on, and setting this silently keeps any handler from running while the overlay
    // is still being built.
    toggle.SetIsOnWithoutNotify(true);
    auto& counter = back.gameObject().AddComponent<LogToggleController>();
    counter.buttonLogType = type;
    counter.stackTxt = &ui::MakeLabel(back.transform(), name + "Count", name, 30, glm::vec2(0.5f), glm::vec2(220, 70));
    // The handlers ignore the new value and pass the toggle itself to the manager. Any type other
    // than Log and Warning goes to the error handler. The lambdas capture references to
    // components, not to locals of this function, so they remain good after it returns.
    if (type == engine::LogType::Log)
        toggle.onValueChanged.Subscribe([&manager, &toggle](bool) { manager.LogButtonClicked(toggle); }, &manager);
    else if (type == engine::LogType::Warning)
        toggle.onValueChanged.Subscribe([&manager, &toggle](bool) { manager.WarningButtonClicked(toggle); }, &manager);
    else
        toggle.onValueChanged.Subscribe([&manager, &toggle](bool) { manager.ErrorButtonClicked(toggle); }, &manager);
    return toggle;
}

}  // namespace

// Builds the open button, the list and the detail view on one canvas, and gives the manager
// pointers to the parts it has to control. The manager is added first because the button handlers
// and the filters refer to it.
void BuildLogOverlay(engine::Scene& scene) {
    // Outside development builds nothing is created, so callers need no check of their own.
    if (!engine::Application::isDevelopmentBuild()) return;
    // Static because the manager is given its address and uses it after this function has
    // returned; a local template would be gone by then.
    static const engine::Template rowTemplate{"LogRow", [](engine::Transform* p) -> engine::GameObject& {
                                                  return BuildRow(p);
                                              }};
    // The high sorting order puts the overlay in front of canvases with lower ones, such as those
    // left at the default of 0.
    engine::GameObject& canvas = ui::MakeCanvas(scene, "LogOverlay", 200);
    auto& manager = canvas.AddComponent<LogDisplayManager>();
    manager.maxElementCount = 40;
    manager.logElementTemplate = &rowTemplate;

    // The offset leads to the button's centre, so it sits 15 units from the right edge and 20 from
    // the top.
    engine::Button& show = ui::MakeButton(canvas.transform(), "LogShow", "Log", glm::vec2(1.0f, 1.0f),
                                          glm::vec2(150, 80), glm::vec4(0.1f, 0.1f, 0.12f, 0.8f), glm::vec2(-90, -60));
    // As with the other buttons here, the handler captures the component it calls, and the same
    // component is passed as the subscription's second argument.
    show.onClick.Subscribe([&manager] { manager.ShowButtonClicked(); }, &manager);
    manager.showButton = &show.gameObject();

    // The list: filters and buttons on top, rows below.
    engine::RectTransform& list = ui::MakeFill(canvas.transform(), "LogList");
    list.gameObject().AddComponent<engine::CanvasGroup>();
    auto& listVisibility = list.gameObject().AddComponent<CanvasVisibilityController>();
    listVisibility.startHidden = true;
    // Fades run on unscaled time, so the log can be opened and closed while the game is paused.
    listVisibility.alpha.useUnscaledTime = true;
    manager.scrollViewVisibility = &listVisibility;
    list.gameObject().AddComponent<engine::Image>().SetColor(glm::vec4(0.02f, 0.02f, 0.04f, 0.85f));
    // The bar's pieces are placed by shares of its width of 1040. The filters are 230 wide and
    // about 250 apart, the last ends at 739, Clear takes 757 to 907 and the X 948 to 1028.
    // Widening one means moving its neighbours.
    engine::RectTransform& bar = ui::MakeRect(list, "LogBar", glm::vec2(0.5f, 1.0f), glm::vec2(1040, 100),
                                              glm::vec2(0, -80));
    MakeFilter(bar, "Info", 0.12f, engine::LogType::Log, manager);
    MakeFilter(bar, "Warn", 0.36f, engine::LogType::Warning, manager);
    MakeFilter(bar, "Error", 0.60f, engine::LogType::Error, manager);
    engine::Button& clear = ui::MakeButton(bar, "LogClear", "Clear", glm::vec2(0.80f, 0.5f), glm::vec2(150, 80),
                                           ui::palette::CANCEL);
    clear.onClick.Subscribe([&manager] { manager.ClearButtonClicked(); }, &manager);
    engine::Button& hide = ui::MakeButton(bar, "LogHide", "X", glm::vec2(0.95f, 0.5f), glm::vec2(80, 80),
                                          ui::palette::PANEL_LIGHT);
    hide.onClick.Subscribe([&manager] { manager.HideButtonClicked(); }, &manager);
    manager.hideButton = &hide.gameObject();
    // The rows start 135 units below the top, just under the bar, which ends at 130, and reach
    // down to 1785 of the reference height of 1920.
    engine::RectTransform& rows = ui::MakeRect(list, "LogRows", glm::vec2(0.5f, 1.0f), glm::vec2(1000, 1650),
                                               glm::vec2(0, -960));
    auto& layout = rows.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    // With rows of 70 units, each one starts 76 below the one before.
    layout.SetSpacing(6);
    layout.SetChildAlignment(engine::TextAnchor::UpperCenter);
    layout.SetChildControlHeight(true);
    manager.elementsParent = &rows.gameObject();

    // The detail view with its copy button.
    engine::RectTransform& detail = ui::MakeRect(canvas.transform(), "LogDetail", glm::vec2(0.5f), glm::vec2(1000, 900));
    detail.gameObject().AddComponent<engine::CanvasGroup>();
    auto& detailVisibility = detail.gameObject().AddComponent<CanvasVisibilityController>();
    detailVisibility.startHidden = true;
    detailVisibility.alpha.useUnscaledTime = true;
    // The manager and the popup below share this one controller, so both act on the same visible
    // state.
    manager.popUpCanvas = &detailVisibility;
    auto& detailBack = detail.gameObject().AddComponent<engine::Image>();
    detailBack.SetColor(ui::palette::PANEL);
    detailBack.SetSprite("rounded");
    auto& popup = detail.gameObject().AddComponent<LogPopupCanvasController>();
    popup.canvasVisibility = &detailVisibility;
    // The text covers 202 to 842 units above the panel's lower edge, and the buttons 40 to 140, so
    // long messages have 62 units to spare before they reach the buttons.
    popup.logText = &ui::MakeLabel(detail, "LogDetailText", "", 30, glm::vec2(0.5f, 0.58f), glm::vec2(920, 640),
                                   glm::vec2(0), engine::TextAnchor::UpperLeft);
    engine::Button& copy = ui::MakeButton(detail, "LogCopy", "Copy", glm::vec2(0.3f, 0.0f), glm::vec2(300, 100),
                                          ui::palette::CONFIRM, glm::vec2(0, 90));
    // The controller subscribes itself to the button's click.
    copy.gameObject().AddComponent<LogClipboardController>().labelToCopy = popup.logText;
    engine::Button& close = ui::MakeButton(detail, "LogDetailClose", "Close", glm::vec2(0.7f, 0.0f),
                                           glm::vec2(300, 100), ui::palette::CANCEL, glm::vec2(0, 90));
    close.onClick.Subscribe([&popup] { popup.ExitButtonClicked(); }, &popup);
}

}  // namespace game
