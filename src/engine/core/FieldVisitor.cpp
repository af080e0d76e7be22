/*
 * Sets up field visitors for reading, writing, injecting and binding, each factory filling just
 * the state its mode uses. Input, output, context and target are kept as plain pointers, so they
 * must outlive the visitor.
 */
#include "engine/core/FieldVisitor.h"

#include "engine/core/Component.h"

namespace Engine {

FieldVisitor FieldVisitor::Reader(const nlohmann::json& in, CodecContext& context, bool strict) {
    FieldVisitor v(Mode::Read);
    v._in = &in;
    v._context = &context;
    v._strict = strict;
    return v;
}

FieldVisitor FieldVisitor::Writer(nlohmann::ordered_json& out) {
    FieldVisitor v(Mode::Write);
    v._out = &out;
    return v;
}

FieldVisitor FieldVisitor::Injector(Component& target, const TypeInfo* declaringType,
                                    std::function<Object*(std::type_index)> lookup) {
    FieldVisitor v(Mode::Inject);
    v._target = &target;
    // Without an explicit class, the slots are those of the target's most derived type.
    v._declaring = declaringType ? declaringType : &target.Type();
    v._lookup = std::move(lookup);
    return v;
}

FieldVisitor FieldVisitor::Binder() {
    return FieldVisitor(Mode::Bind);
}

bool FieldVisitor::DeclaringMatches(const TypeInfo& owner) const {
    // Compares addresses, so a base or derived class of the declaring type does not match.
    return &owner == _declaring;
}

void FieldVisitor::ReportUnknown(const std::set<std::string>& ignore) {
    // Runs after Reflect, since `_visited` fills up as fields are read.
    if (_mode != Mode::Read || !_strict || !_in->is_object()) {
        return;
    }
    for (auto& [key, value] : _in->items()) {
        if (!_visited.contains(key) && !ignore.contains(key)) {
            _context->Error("unknown field \"" + key + "\"");
        }
    }
}

}  // namespace Engine
