#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;
struct TypeInfo;

/// Walks the fields a class lists in its `Reflect` function. One function per class thus
/// serves loading authored values (Read), writing records (Write), filling injection slots
/// (Inject) and reading the service registration type (Bind).
///
/// In a class:
///     void Reflect(FieldVisitor& v) override {
///         Base::Reflect(v);
///         v.Field("speed", speed);
///         v.Inject("_dataService", &MyClass::_dataService);
///     }
class FieldVisitor {
public:
    enum class Mode { Read, Write, Inject, Bind };

    /// Reads fields from `in`; `strict` reports unknown keys and kinds as errors.
    static FieldVisitor Reader(const nlohmann::json& in, CodecContext& context, bool strict);
    static FieldVisitor Writer(nlohmann::ordered_json& out);
    /// Fills the slots declared by `declaringType` (none: the most derived class of `target`).
    static FieldVisitor Injector(Component& target, const TypeInfo* declaringType,
                                 std::function<Object*(std::type_index)> lookup);
    static FieldVisitor Binder();

    Mode GetMode() const { return _mode; }

    template <class T>
    void Field(const char* name, T& value) {
        switch (_mode) {
            case Mode::Read: {
                _visited.insert(name);
                if (!_in->contains(name)) {
                    return;
                }
                _context->PushField(name);
                if constexpr (std::is_copy_assignable_v<T>) {
                    if (_context->keepBadFieldsDefault) {
                        ReadKeepingDefault((*_in)[name], value);
                        _context->PopField();
                        break;
                    }
                }
                FieldCodec<T>::Read((*_in)[name], value, *_context);
                _context->PopField();
                break;
            }
            case Mode::Write:
                (*_out)[name] = FieldCodec<T>::Write(value);
                break;
            default:
                break;
        }
    }

    /// An injection slot: a Handle<T> member of class Owner, filled with the service
    /// registered under exactly T.
    template <class Owner, class T>
    void Inject(const char* name, Handle<T> Owner::*member) {
        (void)name;
        if (_mode != Mode::Inject || !DeclaringMatches(Owner::StaticType())) {
            return;
        }
        if (Object* service = _lookup(std::type_index(typeid(T)))) {
            if (T* typed = dynamic_cast<T*>(service)) {
                static_cast<Owner*>(dynamic_cast<Owner*>(_target))->*member = Handle<T>(typed);
            }
        }
    }

    /// Names the type a service is registered under. The most derived declaration wins.
    template <class T>
    void Bind() {
        if (_mode == Mode::Bind) {
            _bound = std::type_index(typeid(T));
            _hasBound = true;
        }
    }
    bool HasBinding() const { return _hasBound; }
    std::type_index Binding() const { return _bound; }

    /// After a strict read: reports keys of `in` that no field consumed (`ignore` excepted).
    void ReportUnknown(const std::set<std::string>& ignore = {});

private:
    explicit FieldVisitor(Mode mode) : _mode(mode) {}
    template <class T>
    void ReadKeepingDefault(const nlohmann::json& in, T& value) {
        const size_t before = _context->errors.size();
        T kept = value;
        FieldCodec<T>::Read(in, value, *_context);
        if (_context->errors.size() > before) {
            value = std::move(kept);
            for (size_t i = before; i < _context->errors.size(); ++i) {
                _context->repairs.push_back(std::move(_context->errors[i]));
            }
            _context->errors.resize(before);
        }
    }
    bool DeclaringMatches(const TypeInfo& owner) const;

    Mode _mode;
    const nlohmann::json* _in = nullptr;
    CodecContext* _context = nullptr;
    bool _strict = false;
    std::set<std::string> _visited;
    nlohmann::ordered_json* _out = nullptr;
    Component* _target = nullptr;
    const TypeInfo* _declaring = nullptr;
    std::function<Object*(std::type_index)> _lookup;
    std::type_index _bound = std::type_index(typeid(void));
    bool _hasBound = false;
};

/// Codec for records: any class with a `Reflect(FieldVisitor&)` member.
template <class T>
requires requires(T& t, FieldVisitor& v) {
    t.Reflect(v);
}
struct FieldCodec<T> {
    static void Read(const nlohmann::json& j, T& value, CodecContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected an object, found " + std::string(j.type_name()));
            return;
        }
        FieldVisitor v = FieldVisitor::Reader(j, ctx, ctx.strict);
        value.Reflect(v);
        v.ReportUnknown();
    }
    static nlohmann::ordered_json Write(const T& value) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        FieldVisitor v = FieldVisitor::Writer(out);
        const_cast<T&>(value).Reflect(v);
        return out;
    }
};

/// Shared records (lists whose items must keep their identity when the list is copied).
template <class T>
requires requires(T& t, FieldVisitor& v) {
    t.Reflect(v);
}
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<T>& value, CodecContext& ctx) {
        value = std::make_shared<T>();
        FieldCodec<T>::Read(j, *value, ctx);
    }
    static nlohmann::ordered_json Write(const std::shared_ptr<T>& value) {
        return value ? FieldCodec<T>::Write(*value) : nlohmann::ordered_json();
    }
};

}  // namespace Engine
