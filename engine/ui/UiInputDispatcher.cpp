// Per-finger dispatch of interface pointer events.
#include "engine/ui/UiInputDispatcher.h"

#include <algorithm>
#include <array>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Turns each frame's touches into pointer events for interface objects. OnInput matches touches to
// entries in pointers_: Began hit-tests and records the objects for press, click and drag, Moved
// starts and feeds the drag, and Ended sends release, click and drag end. Entries whose finger
// vanished are cancelled, and closed entries are erased last. Dispatchers hold no finger state:
// they sit in a shared registry, one active dispatcher is enough to switch dispatching on, and
// their queries read the system's entries.
std::vector<UiInputDispatcher*>& Registry() {
    static std::vector<UiInputDispatcher*> registry;
    return registry;
}

UiPointerSystem& Pointers() { return Engine::Current().GetSystem<UiPointerSystem>(); }

// The object itself or its nearest ancestor with an enabled component implementing I.
template <class I>
GameObject* FindHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->ParentObject())
        for (const auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return o;
    return nullptr;
}

// Calls every enabled component of `object` implementing I. The receivers are gathered first, so
// a handler may add components or switch objects off without disturbing the delivery.
template <class I, class Call>
void Execute(GameObject* object, Call call) {
    if (!object) return;
    std::array<I*, 8> receivers{};
    size_t count = 0;
    for (const auto& c : object->components()) {
        // At most eight receivers per object are called, in component order; the fixed array
        // avoids an allocation per event.
        if (count == receivers.size()) break;
        if (!c->IsActiveAndEnabled()) continue;
        if (I* handler = dynamic_cast<I*>(c.get())) receivers[count++] = handler;
    }
    for (size_t i = 0; i < count; ++i) call(*receivers[i]);
}

PointerEventData MakeData(const Touch& touch, glm::vec2 pressPosition, GameObject* hit, GameObject* press, bool dragging) {
    PointerEventData d;
    d.pointerId = touch.fingerId;
    d.position = touch.position;
    d.delta = touch.deltaPosition;
    d.pressPosition = pressPosition;
    d.hitObject = hit;
    d.pressObject = press;
    d.tapCount = touch.tapCount;
    d.dragging = dragging;
    return d;
}

}  // namespace

// ---- UiInputDispatcher ----

UiInputDispatcher::UiInputDispatcher() {
    // The systems exist before any frame runs, so none is created while the frame loop walks them.
    Engine& engine = Engine::Current();
    engine.GetSystem<InputSystem>();
    engine.GetSystem<UiSystem>();
    engine.GetSystem<UiPointerSystem>();
    Registry().push_back(this);
}

UiInputDispatcher::~UiInputDispatcher() { std::erase(Registry(), this); }

const std::vector<UiInputDispatcher*>& UiInputDispatcher::All() { return Registry(); }

UiInputDispatcher* UiInputDispatcher::current() {
    for (UiInputDispatcher* d : Registry())
        if (d->IsActiveAndEnabled()) return d;
    return nullptr;
}

bool UiInputDispatcher::IsPointerOverInterface(int fingerId) const {
    const auto* p = Pointers().Find(fingerId);
    // Began and Moved refresh this flag, so a stationary finger keeps its last answer even if a
    // widget moves under it.
    return p && p->over;
}

bool UiInputDispatcher::StartedOnInterface(int fingerId) const {
    const auto* p = Pointers().Find(fingerId);
    return p && p->startedOver;
}

bool UiInputDispatcher::IsOverInterface(glm::vec2 screen) const {
    UiSystem& ui = Engine::Current().GetSystem<UiSystem>();
    // Raycast tests the current placement, so pending layout has to be applied first.
    ui.UpdateCanvases();
    return ui.Raycast(screen) != nullptr;
}

GameObject* UiInputDispatcher::PressedObject(int fingerId) const {
    const auto* p = Pointers().Find(fingerId);
    return p ? p->press.Get() : nullptr;
}

float UiInputDispatcher::dragThreshold() const { return Pointers().dragThreshold_; }
// Negative input becomes 0, at which the first move starts a drag, since any distance is >= 0.
void UiInputDispatcher::SetDragThreshold(float pixels) { Pointers().dragThreshold_ = pixels < 0 ? 0 : pixels; }

// ---- UiPointerSystem ----

UiPointerSystem::UiPointerSystem() { pointers_.reserve(16); }

// The result points into pointers_, so it must not be kept across an append in Began or the erase
// that ends OnInput.
UiPointerSystem::Pointer* UiPointerSystem::Find(int fingerId) {
    for (Pointer& p : pointers_)
        if (p.fingerId == fingerId) return &p;
    return nullptr;
}

const UiPointerSystem::Pointer* UiPointerSystem::Find(int fingerId) const {
    for (const Pointer& p : pointers_)
        if (p.fingerId == fingerId) return &p;
    return nullptr;
}

GameObject* UiPointerSystem::HitObject(glm::vec2 screen) {
    Graphic* g = Engine::Current().GetSystem<UiSystem>().Raycast(screen);
    return g ? &g->gameObject() : nullptr;
}

void UiPointerSystem::OnInput() {
    const std::span<const Touch> touches = Input::touches();
    const bool dispatching = UiInputDispatcher::current() != nullptr;
    // An entry still unmarked after the touch loop belongs to a finger that ended or vanished;
    // with dispatching off, that is all of them.
    for (Pointer& p : pointers_) p.seen = false;

    if (dispatching) {
        bool needsHitTest = false;
        // Stationary touches are never hit-tested, so a frame with only those skips the layout
        // update.
        for (const Touch& t : touches) needsHitTest = needsHitTest || t.phase != TouchPhase::Stationary;
        if (needsHitTest) Engine::Current().GetSystem<UiSystem>().UpdateCanvases();

        for (const Touch& t : touches) {
            Pointer* p = Find(t.fingerId);
            switch (t.phase) {
            case TouchPhase::Began:
                if (p) Ended(t, *p, true);  // a finger id reused without its end: close the old press
                Began(t);
                break;
            case TouchPhase::Moved:
                // A finger that went down while dispatching was off has no entry, so its moves and
                // its end are ignored.
                if (p) Moved(t, *p);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (p) {
                    Ended(t, *p, t.phase == TouchPhase::Canceled);
                    p = nullptr;
                }
                break;
            }
            // Looked up again because Began may have added the entry or moved the storage. An
            // entry closed by Ended has id -1 and is not found.
            if (t.IsPressed())
                if (Pointer* now = Find(t.fingerId)) now->seen = true;
        }
    }

    // Fingers gone without an end here (dispatching stopped, touch switched off) release their press.
    for (Pointer& p : pointers_) {
        // Id -1 marks entries that Ended closed in the loop above; a second release must not be
        // sent for them.
        if (p.seen || p.fingerId < 0) continue;
        Touch gone;
        gone.fingerId = p.fingerId;
        // No current touch exists for this finger, so the press position stands in for its last
        // place.
        gone.position = p.pressPosition;
        gone.phase = TouchPhase::Canceled;
        Ended(gone, p, true);
    }
    // Ended resets entries instead of erasing them, which keeps the loops above valid; the reset
    // leaves seen false, so they go here.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
}

void UiPointerSystem::Began(const Touch& t) {
    GameObject* hit = HitObject(t.position);
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    Pointer p;
    p.fingerId = t.fingerId;
    p.pressPosition = t.position;
    p.startedOver = p.over = hit != nullptr;
    // Press and click are searched separately, so a child can take the press while its parent
    // takes the click. Without a down handler the click object counts as pressed and gets the
    // release, but no OnPointerDown is sent.
    p.press = down ? down : click;
    p.click = click;
    p.drag = FindHandler<IDragHandler>(hit);
    p.seen = true;
    // Stored before the handler runs, so a query from OnPointerDown already finds this finger.
    pointers_.push_back(p);
    if (down) {
        const PointerEventData data = MakeData(t, t.position, hit, down, false);
        Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
}

void UiPointerSystem::Moved(const Touch& t, Pointer& p) {
    GameObject* hit = HitObject(t.position);
    p.over = hit != nullptr;
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    const glm::vec2 pressPosition = p.pressPosition;
    GameObject* press = p.press.Get();
    bool begin = false;
    if (!p.dragging) {
        bool usesThreshold = true;
        for (const auto& c : drag->components())
            if (auto* h = dynamic_cast<IDragHandler*>(c.get()); h && c->IsActiveAndEnabled()) {
                // The first enabled drag handler on the object decides for all the others there.
                usesThreshold = h->usesDragThreshold();
                break;
            }
        // Measured from the press point, not from the last frame, so slow moves add up. With a
        // threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10 away,
        // but not at (106, 107).
        begin = !usesThreshold || glm::length(t.position - pressPosition) >= dragThreshold_;
        if (!begin) return;
        p.dragging = true;
    }
    // Handlers run after the pointer's state is settled; `p` may not be touched past this point.
    const PointerEventData data = MakeData(t, pressPosition, hit, press, true);
    // The move that starts the drag delivers OnBeginDrag and then OnDrag with the same data.
    if (begin) Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void UiPointerSystem::Ended(const Touch& t, Pointer& p, bool canceled) {
    GameObject* press = p.press.Get();
    GameObject* click = p.click.Get();
    GameObject* drag = p.drag.Get();
    const bool dragging = p.dragging;
    const glm::vec2 pressPosition = p.pressPosition;
    // Cleared before any handler runs: a query from a handler sees the finger as gone.
    p = Pointer{};
    p.fingerId = -1;

    GameObject* hit = canceled ? nullptr : HitObject(t.position);
    const PointerEventData data = MakeData(t, pressPosition, hit, press, dragging);
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The click needs the same handler object as at the press, so sliding between two children of
    // one button still clicks. The search runs after OnPointerUp, so an up handler that disables
    // the click component prevents the click. A drag in progress does not.
    if (!canceled && click && FindHandler<IPointerClickHandler>(hit) == click)
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (dragging && drag) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace engine
