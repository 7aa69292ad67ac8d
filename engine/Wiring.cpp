// The scene-build wiring check.
#include "engine/Wiring.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/Component.h"
#include "engine/Scene.h"

namespace engine {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free, not delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    // If demangling fails, the raw mangled name is used, so the result still identifies the type.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces, keep template arguments whole.
    const size_t templateStart = name.find('<');
    // Searching backwards from the first '<' ignores scopes inside the arguments: "a::Box<b::C>"
    // becomes "Box<b::C>". Without a '<' the search starts at the end of the name.
    const size_t lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos) name.erase(0, lastScope + 2);
    return name;
}

std::string ObjectPath(const GameObject& object) {
    std::string path = object.name();
    // Walks up to the root, putting each ancestor in front; a root object yields just its name.
    for (const GameObject* parent = object.ParentObject(); parent; parent = parent->ParentObject())
        path = parent->name() + "/" + path;
    return path;
}

std::vector<std::string> CheckWiring(const Scene& scene) {
    std::vector<std::string> errors;
    // Shared by every Wiring below, so each collaborator type is searched for once per check.
    Wiring::SceneLookups lookups;
    scene.ForEachObject([&](GameObject& object) {
        for (const auto& component : object.components()) {
            if (component->IsDestroyPending()) continue;
            // Before creation, the RequiredFound fields are skipped, since the component has not
            // filled them yet.
            Wiring wiring(component->HasCreated(), &lookups);
            component->DeclareWiring(wiring);
            if (wiring.missing().empty()) continue;
            const std::string owner = ReadableTypeName(typeid(*component));
            const std::string path = ObjectPath(object);
            for (const std::string& field : wiring.missing()) {
                std::string line = fmt::format("{}: {}: {}.{} is required", scene.name(), path, owner, field);
                // Pooled copies share a path: one line for all of them.
                if (std::find(errors.begin(), errors.end(), line) == errors.end()) errors.push_back(std::move(line));
            }
        }
    });
    return errors;
}

}  // namespace engine
