// A map that enumerates its entries in first-insertion order, with hashed lookup.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Overwriting a key keeps its position; erasing closes the gap (later entries move up by one).
// Iteration yields const std::pair<K, V>&; change values through Set or Find. Pointers returned by
// Find stay valid until the next Set of a new key, Erase or Clear.
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Adds the key at the end, or overwrites its value in place.
    void Set(const K& key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }

    // The stored value, or `defaultValue` (which is not stored) when the key is absent.
    V Get(const K& key, const V& defaultValue = V{}) const {
        const V* value = Find(key);
        return value != nullptr ? *value : defaultValue;
    }

    V* Find(const K& key) {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    bool Has(const K& key) const { return index_.contains(key); }

    // Returns whether the key was present.
    bool Erase(const K& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return false;
        const size_t position = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        for (size_t i = position; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Equal when the same entries come in the same order.
    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t, Hash, Equal> index_;
};

}  // namespace engine
