#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace Engine {

/// Generation-checked identity of a live object. An id whose object was destroyed stays unequal
/// to every later object's id, so a stale id never resolves to a newcomer in the same slot.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

/// Base of game objects and components. Each object registers itself in a slot table on
/// construction and leaves it on destruction; handles test their target against that table.
/// NOTE: Objects are owned by the scene tree (see docs/ownership.md); never delete one by hand.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& Name() const = 0;
    ObjectId Id() const { return _id; }

    /// True while the object exists (also while its destruction is pending at the end of the
    /// frame, as the engine's users expect).
    static bool IsAlive(ObjectId id);
    static Object* Resolve(ObjectId id);

private:
    ObjectId _id;
};

/// A weak reference to an object or to an interface implemented by one. Reads as empty once the
/// target is destroyed: `if (handle)` is the "still exists" test.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _target(target) {
        if (target) {
            if constexpr (std::is_base_of_v<Object, T>) {
                _id = static_cast<const Object*>(target)->Id();
            } else {
                const auto* object = dynamic_cast<const Object*>(target);
                _id = object ? object->Id() : ObjectId{};
                if (!object) {
                    _target = nullptr;
                }
            }
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return _target && Object::IsAlive(_id) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return _id; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    ObjectId _id;
};

}  // namespace Engine
