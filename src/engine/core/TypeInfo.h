#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;

/// Run-time class description of a component: its short name (no namespace), its base, and a
/// factory when the class is concrete. Names are what templates and `type:` selectors use.
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> factory;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base) {
            if (t == &other) {
                return true;
            }
        }
        return false;
    }
};

/// Every concrete component class registers itself here from its own translation unit.
class TypeRegistry {
public:
    static void Add(const TypeInfo& info);
    static const TypeInfo* Find(const std::string& name);
    static std::vector<const TypeInfo*> All();
};

struct TypeRegistrar {
    explicit TypeRegistrar(const TypeInfo& info) { TypeRegistry::Add(info); }
};

template <class T>
std::function<std::unique_ptr<Component>()> MakeFactory() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return nullptr;
    } else {
        return [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
}

}  // namespace Engine

/// Declares the run-time type of a component class; put it first in the class body.
#define GW_COMPONENT(Cls, Base)                       \
public:                                               \
    using Super = Base;                               \
    static const ::Engine::TypeInfo& StaticType();    \
    const ::Engine::TypeInfo& Type() const override { \
        return StaticType();                          \
    }                                                 \
                                                      \
private:

/// Defines and registers the type declared by GW_COMPONENT. Use it in the class's .cpp file,
/// inside the class's namespace.
#define GW_REGISTER_COMPONENT(Cls)                                            \
    const ::Engine::TypeInfo& Cls::StaticType() {                             \
        static const ::Engine::TypeInfo info{#Cls, &Cls::Super::StaticType(), \
                                             ::Engine::MakeFactory<Cls>()};   \
        return info;                                                          \
    }                                                                         \
    static const ::Engine::TypeRegistrar gwRegistrar##Cls{Cls::StaticType()};

/// For class templates, whose type must be defined in the header.
#define GW_COMPONENT_TEMPLATE(Cls, Base, NameText)                                    \
public:                                                                               \
    using Super = Base;                                                               \
    static const ::Engine::TypeInfo& StaticType() {                                   \
        static const ::Engine::TypeInfo info{NameText, &Base::StaticType(), nullptr}; \
        return info;                                                                  \
    }                                                                                 \
    const ::Engine::TypeInfo& Type() const override {                                 \
        return StaticType();                                                          \
    }                                                                                 \
                                                                                      \
private:
