// Non-owning handles to objects and components that read as empty once their target is gone.
//
// Every object and component takes a slot in its engine's HandleTable when it is made. A handle
// keeps the slot index and the slot's generation; destroying the target bumps the generation,
// so old handles resolve to nullptr instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tandrel {

class Object;
class Component;

class HandleTable {
public:
    struct Id {
        uint32_t Index = 0;
        uint32_t Generation = 0;
    };

    Id Acquire(void* target) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].Target = target;
        return {index, slots_[index].Generation};
    }

    void Release(Id id) {
        Slot& slot = slots_[id.Index];
        slot.Target = nullptr;
        ++slot.Generation;
        free_.push_back(id.Index);
    }

    [[nodiscard]] void* Resolve(Id id) const {
        if (id.Index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.Index];
        return slot.Generation == id.Generation ? slot.Target : nullptr;
    }

    [[nodiscard]] size_t LiveCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        void* Target = nullptr;
        uint32_t Generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// Ref<T> for T an Object or a Component type.
template <class T>
class Ref {
    static constexpr bool IsComponent = std::is_base_of_v<Component, T>;

public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(const HandleTable* table, HandleTable::Id id) : table_(table), id_(id) {}

    // Implicit conversion from a handle to a derived component type.
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other)
        : table_(other.Table()), id_(other.RawId()) {}  // NOLINT

    [[nodiscard]] T* Get() const {
        if (table_ == nullptr) return nullptr;
        void* raw = table_->Resolve(id_);
        if (raw == nullptr) return nullptr;
        if constexpr (IsComponent) {
            return static_cast<T*>(static_cast<Component*>(raw));
        } else {
            return static_cast<T*>(raw);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

    [[nodiscard]] const HandleTable* Table() const { return table_; }
    [[nodiscard]] HandleTable::Id RawId() const { return id_; }

private:
    const HandleTable* table_ = nullptr;
    HandleTable::Id id_{};
};

}  // namespace tandrel
