#include "engine/core/Object.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Objects live on the main thread only, so the table needs no lock.
struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a default id is never alive
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& table = Table();
    uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].object = this;
    _id = ObjectId{index, table.slots[index].generation};
}

Object::~Object() {
    SlotTable& table = Table();
    Slot& slot = table.slots[_id.index];
    slot.object = nullptr;
    ++slot.generation;
    table.free.push_back(_id.index);
}

bool Object::IsAlive(ObjectId id) {
    return Resolve(id) != nullptr;
}

Object* Object::Resolve(ObjectId id) {
    SlotTable& table = Table();
    if (id.index == 0 || id.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace Engine
