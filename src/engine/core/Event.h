#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

/// A multicast callback list. Raising while handlers are added or removed is safe: handlers
/// added during a raise are first called by the next raise; removed ones are not called again.
/// A handler bound to an object is skipped quietly once that object is destroyed.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = unsigned long long;

    Token Add(Handler handler) { return AddEntry(std::move(handler), {}, false); }
    /// Binds the handler to `owner`: it is never called after the owner is destroyed.
    Token Add(const Object* owner, Handler handler) {
        return AddEntry(std::move(handler), owner ? owner->Id() : ObjectId{}, true);
    }
    void Remove(Token token) {
        for (Entry& e : _entries) {
            if (e.token == token) {
                e.removed = true;
            }
        }
        Compact();
    }
    /// Removes every handler bound to `owner`.
    void RemoveOwner(const Object* owner) {
        for (Entry& e : _entries) {
            if (e.bound && owner && e.owner == owner->Id()) {
                e.removed = true;
            }
        }
        Compact();
    }
    void Clear() {
        for (Entry& e : _entries) {
            e.removed = true;
        }
        Compact();
    }
    bool HasSubscribers() const {
        return std::any_of(_entries.begin(), _entries.end(), [](const Entry& e) {
            return !e.removed && (!e.bound || Object::IsAlive(e.owner));
        });
    }
    void Raise(Args... args) {
        ++_raising;
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (_entries[i].removed || (_entries[i].bound && !Object::IsAlive(_entries[i].owner))) {
                continue;
            }
            Handler handler = _entries[i].handler;  // the list may change inside the call
            handler(args...);
        }
        --_raising;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        Token token;
        Handler handler;
        ObjectId owner;
        bool bound;
        bool removed = false;
    };
    Token AddEntry(Handler handler, ObjectId owner, bool bound) {
        Token token = _next++;
        _entries.push_back(Entry{token, std::move(handler), owner, bound});
        return token;
    }
    void Compact() {
        if (_raising == 0) {
            std::erase_if(_entries, [](const Entry& e) { return e.removed; });
        }
    }
    std::vector<Entry> _entries;
    Token _next = 1;
    int _raising = 0;
};

}  // namespace Engine
