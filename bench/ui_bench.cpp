// Per-frame cost of the interface: a canvas of about 500 widgets in nested column, row and grid
// layouts; each frame one label changes (so the canvas is laid out again) and a finger moves
// (so the dispatcher hit-tests). allocs_per_frame should stay 0.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "engine/Input.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiInputDispatcher.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

// Builds one large menu in a headless harness and times two things on it: whole frames in which a
// label and a finger change, and the building of the draw list alone. BuildMenu makes every object
// through Widget and Label, so Menu counts them and keeps the one label that the frame loop edits.
// Both benchmarks step the harness a few frames first, so the initial layout is done before
// measuring begins.
constexpr double FRAME = 1.0 / 60.0;

struct Menu {
    // Points at a component owned by the scene, so it may be used only while the harness that
    // built the scene is alive.
    Text* score = nullptr;
    int widgets = 0;
};

RectTransform& Widget(Menu& menu, Transform& parent, const char* name) {
    ++menu.widgets;
    return *GetRectTransform(CreateUiObject(name, &parent));
}

Text& Label(Menu& menu, Transform& parent, const char* text) {
    RectTransform& r = Widget(menu, parent, "label");
    r.Stretch();
    Text& t = r.gameObject().AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(28);
    // Labels stay out of the hit test, so a touch on a tab or card lands on the Image underneath.
    t.SetRaycastTarget(false);
    return t;
}

template <class Group>
Group& AddGroup(RectTransform& r, float spacing) {
    Group& g = r.gameObject().template AddComponent<Group>();
    g.SetSpacing(spacing);
    g.SetChildControlWidth(true);
    g.SetChildControlHeight(true);
    g.SetChildForceExpandWidth(true);
    g.SetPadding({8, 8, 8, 8});
    return g;
}

// Header row of buttons, twenty rows of cards, a grid of item slots and a column of text lines.
void BuildMenu(Scene& scene, Menu& menu) {
    scene.CreateObject("EventSystem").AddComponent<UiInputDispatcher>();
    GameObject& canvasObject = CreateUiObject(scene, "Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& root = Widget(menu, canvasObject.transform(), "root");
    root.Stretch();
    AddGroup<VerticalLayoutGroup>(root, 6);

    RectTransform& header = Widget(menu, root, "header");
    AddGroup<HorizontalLayoutGroup>(header, 4);
    header.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(120);
    for (int i = 0; i < 10; ++i) {
        RectTransform& b = Widget(menu, header, "button");
        b.gameObject().AddComponent<Image>();
        b.gameObject().AddComponent<Button>();
        Text& t = Label(menu, b, "Tab");
        // Only the first tab's label is kept, since one changing label is enough to make the
        // canvas lay out again.
        if (i == 0) menu.score = &t;
    }
    for (int row = 0; row < 20; ++row) {
        RectTransform& r = Widget(menu, root, "row");
        AddGroup<HorizontalLayoutGroup>(r, 4);
        for (int i = 0; i < 4; ++i) {
            RectTransform& card = Widget(menu, r, "card");
            card.gameObject().AddComponent<Image>();
            Label(menu, card, "Card");
        }
    }
    RectTransform& slots = Widget(menu, root, "slots");
    GridLayoutGroup& grid = slots.gameObject().AddComponent<GridLayoutGroup>();
    grid.SetCellSize({90, 90});
    grid.SetSpacing({6, 6});
    grid.SetConstraint(GridConstraint::FixedColumnCount);
    // 120 slots in 10 columns give 12 rows; with 90-unit cells and gaps of 6 the grid is 954 wide
    // and 1146 high.
    grid.SetConstraintCount(10);
    for (int i = 0; i < 120; ++i) {
        RectTransform& slot = Widget(menu, slots, "slot");
        slot.gameObject().AddComponent<Image>();
        RectTransform& icon = Widget(menu, slot, "icon");
        icon.Stretch();
        icon.gameObject().AddComponent<Image>().SetRaycastTarget(false);
    }
    RectTransform& lines = Widget(menu, root, "lines");
    AddGroup<VerticalLayoutGroup>(lines, 2);
    for (int i = 0; i < 40; ++i) Label(menu, lines, "A line of text");
}

void BM_UiLayoutAndHitTest(benchmark::State& state) {
    Harness h;
    Menu menu;
    h.BuildScene([&](Scene& s) { BuildMenu(s, menu); });
    // The finger goes down before the warm-up steps and stays down through the loop, so the timed
    // moves belong to a held touch.
    Input::InjectPress(0, {300, 700});
    h.Step(5, FRAME);
    const char* scores[] = {"Score 9", "Score 10"};  // different widths: the header row is laid out again
    const glm::vec2 positions[] = {{300, 700}, {500, 300}};
    int frame = 0;
    {
        gk::bench::AllocationReport allocations(state);
        for (auto _ : state) {
            // frame & 1 alternates between 0 and 1, so the text differs from the previous frame's
            // every time, the first included, where the label still reads "Tab".
            menu.score->SetText(scores[frame & 1]);
            Input::InjectMove(0, positions[frame & 1]);
            h.Step(1, FRAME);
            ++frame;
        }
    }
    // Lifts the finger outside the measured block, and the step that follows gives the dispatcher
    // a frame in which to see it.
    Input::InjectRelease(0, positions[frame & 1]);
    h.Step(1, FRAME);
    state.counters["widgets"] = menu.widgets;
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
    Harness h;
    Menu menu;
    h.BuildScene([&](Scene& s) { BuildMenu(s, menu); });
    h.Step(2, FRAME);
    std::vector<UiDrawItem> items;
    // Fills the vector once before counting, so the growth of its buffer is not charged to the
    // timed calls that reuse it.
    BuildUiDrawList(items);
    {
        gk::bench::AllocationReport allocations(state);
        for (auto _ : state) {
            BuildUiDrawList(items);
            benchmark::DoNotOptimize(items.data());
        }
    }
    // Read after the loop, so it is the size left by the last build.
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
