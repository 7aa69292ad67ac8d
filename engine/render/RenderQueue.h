// Drawing queues: lower queues draw first; everything above GeometryLast is blended and drawn
// back to front after the opaque geometry.
#pragma once

namespace engine {

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int GeometryLast = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;

constexpr bool IsTransparent(int queue) { return queue > GeometryLast; }
}  // namespace RenderQueue

}  // namespace engine
