// Which mesh an object shows; its MeshRenderer draws it.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}

    // Shared: several filters may show one mesh.
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
