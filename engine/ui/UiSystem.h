// Keeps the canvases of an engine: their order, their layout before each draw, and touch hit tests.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"

namespace engine {

class Canvas;
class Graphic;
class LayoutGroup;

// Created by the first canvas or layout group. At the end of every frame (after the late updates)
// each active root canvas is fitted to the screen and, when something changed, laid out; the
// touch dispatcher also brings canvases up to date before it hit-tests. Steady-state frames
// allocate nothing.
class UiSystem : public EngineSystem {
public:
    UiSystem();
    int order() const override { return -50; }
    void OnFrameEnd() override { UpdateCanvases(); }

    // Fits root canvases to the screen and runs the layout passes of the dirty ones.
    void UpdateCanvases();
    // Active and enabled root canvases, back to front (by sortingOrder, then creation).
    const std::vector<Canvas*>& rootCanvases();
    // The front-most touch target under a screen point with the current placement, or nullptr.
    // Skips disabled canvases, inactive objects, disabled graphics, graphics that are not raycast
    // targets and everything under a canvas group that does not block raycasts.
    Graphic* Raycast(glm::vec2 screen);

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(LayoutGroup& group);
    void Unregister(LayoutGroup& group);
    uint64_t NextCanvasSequence() { return ++sequence_; }

    // Every Text of this engine is measured and drawn at its font size times this (1 by default):
    // an accessibility setting for larger text. Changing it lays every canvas out again.
    float textScale() const { return textScale_; }
    void SetTextScale(float scale);
    // The current engine's text scale; 1 when it has no interface yet.
    static float CurrentTextScale();

private:
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> roots_;
    std::vector<LayoutGroup*> groups_;
    uint64_t sequence_ = 0;
    float textScale_ = 1.0f;
};

}  // namespace engine
