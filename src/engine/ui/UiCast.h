#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {

// Casts for the per-frame walks over the UI tree. dynamic_cast compares type names with
// strcmp here, which made it the largest cost of a frame; a component class's own TypeInfo
// chain answers "is it a T" with pointer compares, and whether a class implements an interface
// never changes, so that answer is kept per class.

/// The component as a T (a component class with GW_COMPONENT), or null.
template <class T>
T* UiAs(Component* c) {
    return c && c->Type().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
}

template <class T>
const T* UiAs(const Component* c) {
    return c && c->Type().IsA(T::StaticType()) ? static_cast<const T*>(c) : nullptr;
}

/// The first component of `object` that is a T, enabled or not.
template <class T>
T* UiFind(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (T* t = UiAs<T>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

/// The component as the interface I, or null. Whether a class implements I, and where I sits
/// inside it, never change (the UI's classes inherit without `virtual`), so both are found
/// once per class with dynamic_cast and then applied as an offset.
template <class I>
I* UiInterface(Component* c) {
    if (!c) {
        return nullptr;
    }
    struct Entry {
        const TypeInfo* type;
        std::ptrdiff_t offset;
    };
    // A UI tree has a handful of component classes: a short list beats hashing.
    static std::vector<Entry> known;
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    const TypeInfo* type = &c->Type();
    std::ptrdiff_t offset = kNone;
    bool found = false;
    for (const Entry& e : known) {
        if (e.type == type) {
            offset = e.offset;
            found = true;
            break;
        }
    }
    if (!found) {
        I* cast = dynamic_cast<I*>(c);
        offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : kNone;
        known.push_back({type, offset});
    }
    return offset == kNone ? nullptr : reinterpret_cast<I*>(reinterpret_cast<char*>(c) + offset);
}

template <class I>
const I* UiInterface(const Component* c) {
    return UiInterface<I>(const_cast<Component*>(c));
}

}  // namespace Engine
