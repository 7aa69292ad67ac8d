// What the interface touch dispatcher delivers, and the handler interfaces components implement.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// One finger's event. The object pointers are valid during the handler call only.
struct PointerEventData {
    int pointerId = -1;               // the finger id
    glm::vec2 position{0.0f};         // screen pixels
    glm::vec2 delta{0.0f};            // movement since the previous frame
    glm::vec2 pressPosition{0.0f};    // where the finger went down
    GameObject* hitObject = nullptr;  // the front-most touch target under the finger now, if any
    GameObject* pressObject = nullptr;  // the object that received the press
    int tapCount = 1;
    bool dragging = false;
};

// A component implementing one of these on a touched object (or one of its ancestors) receives the
// event. Every enabled component of the receiving object that implements the interface is called.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Goes to the object that received the press, wherever the finger is lifted (also on a cancel).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Fires on release when the finger is still over the object it pressed.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

// Drags start once the finger has moved the dispatcher's drag threshold from where it went down,
// unless the handler asks to follow the finger at once.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual bool usesDragThreshold() const { return true; }
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
