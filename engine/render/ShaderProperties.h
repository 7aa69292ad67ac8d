// A set of shader parameter values keyed by property id: the storage behind materials, property
// blocks, shader defaults and the global parameters.
#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture;

// Floats (ints are stored as floats), four-component values (colours and vectors share one
// table, so a colour set can be read back as a vector) and textures. Entries keep the order in
// which they were first set.
class ShaderProperties {
public:
    void SetFloat(int id, float value) { Put(floats_, id, value); }
    void SetVector(int id, const glm::vec4& value) { Put(vectors_, id, value); }
    void SetTexture(int id, const Texture* texture) { Put(textures_, id, texture); }

    const float* FindFloat(int id) const { return Find(floats_, id); }
    const glm::vec4* FindVector(int id) const { return Find(vectors_, id); }
    // A texture entry may hold nullptr ("none"), so this reports presence separately.
    bool FindTexture(int id, const Texture*& out) const {
        const Texture* const* t = Find(textures_, id);
        if (t) out = *t;
        return t != nullptr;
    }

    bool HasFloat(int id) const { return FindFloat(id) != nullptr; }
    bool HasVector(int id) const { return FindVector(id) != nullptr; }
    bool HasTexture(int id) const { return Find(textures_, id) != nullptr; }

    const std::vector<std::pair<int, float>>& floats() const { return floats_; }
    const std::vector<std::pair<int, glm::vec4>>& vectors() const { return vectors_; }
    const std::vector<std::pair<int, const Texture*>>& textures() const { return textures_; }

    bool isEmpty() const { return floats_.empty() && vectors_.empty() && textures_.empty(); }
    void Clear() {
        floats_.clear();
        vectors_.clear();
        textures_.clear();
    }

private:
    // Parameter sets are small (a dozen entries): a linear scan beats a map.
    template <class T>
    static void Put(std::vector<std::pair<int, T>>& table, int id, const T& value) {
        for (auto& e : table)
            if (e.first == id) {
                e.second = value;
                return;
            }
        table.emplace_back(id, value);
    }
    template <class T>
    static const T* Find(const std::vector<std::pair<int, T>>& table, int id) {
        for (const auto& e : table)
            if (e.first == id) return &e.second;
        return nullptr;
    }

    std::vector<std::pair<int, float>> floats_;
    std::vector<std::pair<int, glm::vec4>> vectors_;
    std::vector<std::pair<int, const Texture*>> textures_;
};

}  // namespace engine
