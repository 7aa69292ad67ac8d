// List and array helpers: random picks and shuffles on the shared generator, sorting by distance.
// None of them allocates.
#pragma once

#include <algorithm>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Random.h"
#include "engine/Transform.h"

namespace game {

class QuillExtensionsUtils {
public:
    // Orders scene things (component or object pointers, or Refs to them) by the squared distance of
    // their object's position from `originPosition`, nearest first. Empty ones go last.
    template <class T>
    struct DistanceComparer {
        glm::vec3 originPosition{0.0f};

        float SqrDistance(const T& item) const {
            if (!item) return std::numeric_limits<float>::infinity();
            const glm::vec3 d = item->transform().position() - originPosition;
            return glm::dot(d, d);
        }
        bool operator()(const T& a, const T& b) const { return SqrDistance(a) < SqrDistance(b); }
    };
};

// Works on any contiguous sequence; QuillListExtensions adds what changes a list's length.
class QuillArrayExtensions {
public:
    // Fisher–Yates: every order equally likely; sequences of 0 or 1 items stay as they are.
    template <class T>
    static void Shuffle(std::span<T> items) {
        const int count = static_cast<int>(items.size());
        for (int i = 0; i + 1 < count; ++i) {
            const int j = engine::Random::Range(i, count);
            std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
        }
    }

    // False (and a default element) for an empty sequence; otherwise a uniformly chosen item.
    template <class T>
    static bool TryGetRandom(std::span<T> items, std::remove_const_t<T>& element) {
        if (items.empty()) {
            element = {};
            return false;
        }
        element = items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
        return true;
    }

    // Sorts nearest first around `position` (equal distances in no defined order).
    template <class T>
    static void SortByDistance(std::span<T> items, const glm::vec3& position) {
        std::sort(items.begin(), items.end(), QuillExtensionsUtils::DistanceComparer<T>{position});
    }
    // The same for `length` items from `start`; the range is clamped to the sequence.
    template <class T>
    static void SortByDistance(std::span<T> items, const glm::vec3& position, int start, int length) {
        const int count = static_cast<int>(items.size());
        start = std::clamp(start, 0, count);
        length = std::clamp(length, 0, count - start);
        SortByDistance(items.subspan(static_cast<size_t>(start), static_cast<size_t>(length)), position);
    }
};

class QuillListExtensions {
public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        QuillArrayExtensions::Shuffle(std::span<T>(list));
    }
    template <class T>
    static bool TryGetRandom(const std::vector<T>& list, T& element) {
        return QuillArrayExtensions::TryGetRandom(std::span<const T>(list), element);
    }
    // As TryGetRandom, and the chosen item is removed (the others keep their order).
    template <class T>
    static bool TryPopRandom(std::vector<T>& list, T& element) {
        if (list.empty()) {
            element = {};
            return false;
        }
        const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())));
        element = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    template <class T>
    static void SortByDistance(std::vector<T>& list, const glm::vec3& position) {
        QuillArrayExtensions::SortByDistance(std::span<T>(list), position);
    }
    template <class T>
    static void SortByDistance(std::vector<T>& list, const glm::vec3& position, int start, int length) {
        QuillArrayExtensions::SortByDistance(std::span<T>(list), position, start, length);
    }
};

}  // namespace game
