// Draws the mesh of the MeshFilter on the same object with the renderer's materials (one material
// per slot; a mesh made of parts uses slot 0 for every part, tinted by the part's colour).
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    // The mesh's box, empty without a filter or mesh.
    Bounds localBounds() const override;
    const MeshFilter* filter() const;
};

}  // namespace engine
