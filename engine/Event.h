// Multicast handler lists: subscription by identity, snapshot raises, handlers bound to their owner.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Object.h"

namespace engine {

void ReportHandlerException(const char* what);

// Raising calls the handlers synchronously in subscription order over a snapshot taken when the
// raise begins: a handler may subscribe or unsubscribe (itself or others) during a raise without
// affecting that raise. A handler bound to an Object is skipped and pruned once the object is gone,
// so a persistent publisher never calls into a destroyed listener. An exception escaping a handler
// is logged and the remaining handlers still run. Raising allocates nothing in steady state; only a
// change of the list during a raise copies it, into storage from the block pool, so that too comes
// without a heap allocation once the pool is warm.
template <class... Args>
class Event {
public:
    using Token = uint64_t;

    // A member function of an Object-derived (or any) class; identity is (object, method), so the
    // same pair unsubscribes it. Subscribing the same pair twice adds it twice, as delegates do.
    template <auto Method, class C>
    void Subscribe(C* object) {
        Handler h;
        h.object = object;
        h.thunk = &MemberThunk<Method, C>;
        h.identity = reinterpret_cast<const void*>(&MemberThunk<Method, C>);
        if constexpr (std::is_base_of_v<Object, C>) h.owner = Ref<Object>(static_cast<Object*>(object));
        Add(std::move(h));
    }
    // As Subscribe, but ahead of every handler already subscribed (a listener that must run first).
    template <auto Method, class C>
    void SubscribeFirst(C* object) {
        Subscribe<Method>(object);
        List& list = Writable();
        std::rotate(list.begin(), std::prev(list.end()), list.end());
    }
    template <auto Method, class C>
    void Unsubscribe(C* object) {
        RemoveWhere([&](const Handler& h) {
            return h.object == object && h.identity == reinterpret_cast<const void*>(&MemberThunk<Method, C>);
        });
    }

    // A callable, removed by the returned token. With an owner it is pruned when the owner dies.
    Token Subscribe(std::function<void(Args...)> callable, Object* owner = nullptr) {
        Handler h;
        h.token = ++nextToken_;
        h.callable = std::move(callable);
        if (owner) h.owner = Ref<Object>(owner);
        const Token token = h.token;
        Add(std::move(h));
        return token;
    }
    void Unsubscribe(Token token) {
        if (token == 0) return;
        RemoveWhere([&](const Handler& h) { return h.token == token; });
    }

    void UnsubscribeOwner(const Object* owner) {
        RemoveWhere([&](const Handler& h) { return owner != nullptr && h.owner.Get() == owner; }, Match::All);
    }
    void Clear() { list_.reset(); }
    // Makes room for `handlers` subscriptions, so that subscribing up to that many never grows the
    // list (for events whose listeners come and go, like an enemy's death). A copy made by a change
    // during a raise keeps the room.
    void Reserve(size_t handlers) { Writable().reserve(handlers); }

    void Raise(Args... args) {
        if (!list_) return;
        std::shared_ptr<const List> snapshot = list_;  // keeps this raise's handlers alive
        bool sawDead = false;
        for (const Handler& h : *snapshot) {
            if (h.bound && !h.owner) {
                sawDead = true;
                continue;
            }
            try {
                if (h.thunk) h.thunk(h.object, args...);
                else h.callable(args...);
            } catch (const std::exception& e) {
                ReportHandlerException(e.what());
            } catch (...) {
                ReportHandlerException("unknown exception");
            }
        }
        if (sawDead) RemoveWhere([](const Handler& h) { return h.bound && !h.owner; }, Match::All);
    }
    void operator()(Args... args) { Raise(args...); }

    size_t HandlerCount() const { return list_ ? list_->size() : 0; }
    bool IsEmpty() const { return HandlerCount() == 0; }

private:
    struct Handler {
        void* object = nullptr;
        void (*thunk)(void*, Args...) = nullptr;
        const void* identity = nullptr;
        std::function<void(Args...)> callable;
        Token token = 0;
        Ref<Object> owner;
        bool bound = false;
    };
    using List = std::vector<Handler, BlockPool::Allocator<Handler>>;

    template <auto Method, class C>
    static void MemberThunk(void* object, Args... args) {
        (static_cast<C*>(object)->*Method)(args...);
    }

    // Copy-on-write: a list shared with a raise in progress is copied before it changes.
    List& Writable() {
        if (!list_) {
            list_ = std::allocate_shared<List>(BlockPool::Allocator<List>());
        } else if (list_.use_count() > 1) {
            auto copy = std::allocate_shared<List>(BlockPool::Allocator<List>());
            copy->reserve(list_->capacity());
            copy->assign(list_->begin(), list_->end());
            list_ = std::move(copy);
        }
        return *list_;
    }
    void Add(Handler h) {
        h.bound = static_cast<bool>(h.owner);
        Writable().push_back(std::move(h));
    }
    enum class Match { Last, All };
    // Removing one subscription removes the last matching one (delegate semantics); pruning and
    // owner removal take every match.
    template <class Pred>
    void RemoveWhere(Pred pred, Match match = Match::Last) {
        if (!list_) return;
        bool any = false;
        for (const Handler& h : *list_) any = any || pred(h);
        if (!any) return;
        List& list = Writable();
        if (match == Match::All) {
            std::erase_if(list, pred);
            return;
        }
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (pred(*it)) {
                list.erase(std::next(it).base());
                break;
            }
        }
    }

    std::shared_ptr<List> list_;
    Token nextToken_ = 0;
};

}  // namespace engine
