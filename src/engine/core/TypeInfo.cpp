/*
 * Maps component names to their type descriptions for lookup by name.
 */
#include "engine/core/TypeInfo.h"

#include <map>

namespace Engine {
namespace {
std::map<std::string, const TypeInfo*>& Types() {
    // A function-local static is built on first use, so registrars in other translation units can
    // run first during static initialisation.
    static std::map<std::string, const TypeInfo*> types;
    return types;
}
}  // namespace

void TypeRegistry::Add(const TypeInfo& info) {
    // The first type under a name wins. Only the pointer is kept, so info must outlive the
    // registry.
    Types().emplace(info.name, &info);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Types()) {
        out.push_back(info);
    }
    return out;
}

}  // namespace Engine
