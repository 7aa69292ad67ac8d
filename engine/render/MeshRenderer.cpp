// Mesh renderer extents.
#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

// Finds the MeshFilter on the same object anew at each call, so a swapped mesh shows in the next
// bounds.
const MeshFilter* MeshRenderer::filter() const { return gameObject().GetComponent<MeshFilter>(); }

Bounds MeshRenderer::localBounds() const {
    const MeshFilter* f = filter();
    return f && f->mesh ? f->mesh->bounds() : Bounds{};
}

}  // namespace engine
