// The shader registry, property ids and global parameters.
#include "engine/render/Shader.h"

#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Keeps the process-wide tables behind shader handles and parameter ids, and passes global
// parameter reads and writes to the current RenderSystem. Names become small integers through one
// mutex-guarded table, and those integers key the shader defaults and the globals. Shaders live in
// a separate map that is built, with its built-in entries, the first time Find or Define is
// called. Building it uses the id table and the texture registry, so both must work before it
// exists.
struct PropertyTable {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // by id; a deque keeps references stable while it grows
};

// A function-local static is built on the first call, whichever thread makes it, so static
// initialisers in other source files can ask for ids before main starts.
PropertyTable& properties() {
    static PropertyTable table;
    return table;
}

}  // namespace

// The only creator of shaders; built-ins are registered on first use.
struct ShaderRegistry {
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
    ShaderRegistry();
    Shader& Define(std::string_view name, int queue);
};

namespace {
ShaderRegistry& shaderRegistry() {
    static ShaderRegistry registry;
    return registry;
}
}  // namespace

// Calls the member Define on this object. Going through Shader::Define would re-enter
// shaderRegistry() while its static is still being initialised.
ShaderRegistry::ShaderRegistry() {
    const int color = Shader::PropertyToID("_Color");
    const int mainTex = Shader::PropertyToID("_MainTex");
    for (const char* name : {"Unlit", "Sprite"}) {
        Shader& s = Define(name, std::string_view(name) == "Sprite" ? RenderQueue::Transparent : RenderQueue::Geometry);
        s.defaults().SetVector(color, glm::vec4(1.0f));
        s.defaults().SetTexture(mainTex, &Texture::white());
    }
    Define("Toon/Opaque", RenderQueue::Geometry);
    Define("Toon/Transparent", RenderQueue::Transparent);
    for (auto& [name, shader] : shaders)
        shader->SetTag("RenderType", RenderQueue::IsTransparent(shader->renderQueue()) ? "Transparent" : "Opaque");
}

// For a name already present the queue argument is ignored and the existing shader keeps its own.
Shader& ShaderRegistry::Define(std::string_view name, int queue) {
    auto it = shaders.find(name);
    if (it != shaders.end()) return *it->second;
    // The constructor is private and open to this struct only through friendship, which
    // std::make_unique does not share, hence the plain new.
    std::unique_ptr<Shader> shader(new Shader());
    shader->name_ = std::string(name);
    shader->renderQueue_ = queue;
    return *shaders.emplace(shader->name_, std::move(shader)).first->second;
}

std::string_view Shader::GetTag(std::string_view key) const {
    auto it = tags_.find(key);
    return it == tags_.end() ? std::string_view() : std::string_view(it->second);
}

const Shader* Shader::Find(std::string_view name) {
    auto& shaders = shaderRegistry().shaders;
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second.get();
}

Shader& Shader::Define(std::string_view name, int renderQueue) { return shaderRegistry().Define(name, renderQueue); }

int Shader::PropertyToID(std::string_view name) {
    PropertyTable& table = properties();
    std::lock_guard lock(table.mutex);
    // The next id is the current length of names: in an empty table "_Color" gets 0, the next new
    // name 1, and asking for "_Color" again returns 0. Appending under the same lock keeps each id
    // equal to its position in names.
    auto [it, added] = table.ids.try_emplace(std::string(name), static_cast<int>(table.names.size()));
    if (added) table.names.emplace_back(name);
    return it->second;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    PropertyTable& table = properties();
    std::lock_guard lock(table.mutex);
    // Testing the sign first keeps a negative id from turning into a huge index. The reference is
    // used after the lock is released, which holds because names only grows at its end.
    return id >= 0 && static_cast<size_t>(id) < table.names.size() ? table.names[static_cast<size_t>(id)] : none;
}

void Shader::SetGlobalFloat(int id, float value) { RenderSystem::Get().globals().SetFloat(id, value); }
void Shader::SetGlobalVector(int id, const glm::vec4& value) { RenderSystem::Get().globals().SetVector(id, value); }
void Shader::SetGlobalTexture(int id, const Texture* texture) { RenderSystem::Get().globals().SetTexture(id, texture); }

float Shader::GetGlobalFloat(int id) {
    const float* v = RenderSystem::Get().globals().FindFloat(id);
    return v ? *v : 0.0f;
}
glm::vec4 Shader::GetGlobalVector(int id) {
    const glm::vec4* v = RenderSystem::Get().globals().FindVector(id);
    return v ? *v : glm::vec4(0.0f);
}
const Texture* Shader::GetGlobalTexture(int id) {
    // FindTexture writes its output only on a hit, so this initial value is the result for an
    // unset id. An entry explicitly set to nullptr reads the same.
    const Texture* t = nullptr;
    RenderSystem::Get().globals().FindTexture(id, t);
    return t;
}
const ShaderProperties& Shader::globals() { return RenderSystem::Get().globals(); }

}  // namespace engine
