#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

// The application-wide state holders, registered once in a fixed order and
// created lazily: each is made the first time it is looked up and then lives
// as long as the registry (the main window). Holders that notify are QObjects
// with a `changed()` signal.
//
//     registry.add<UserProfileProvider>();                       // registration
//     auto *profile = registry.get<UserProfileProvider>();       // lookup by type
//
// A holder whose constructor needs arguments registers a factory:
//
//     registry.add<SomeProvider>([] { return std::make_unique<SomeProvider>(42); });
class HolderRegistry {
public:
    HolderRegistry() = default;
    HolderRegistry(const HolderRegistry &) = delete;
    HolderRegistry &operator=(const HolderRegistry &) = delete;
    // Holders go in the reverse order of their creation.
    ~HolderRegistry();

    template<typename T>
    void add(std::function<std::unique_ptr<T>()> factory = [] { return std::make_unique<T>(); })
    {
        m_slots.push_back(Slot{typeid(T), [factory] { return Instance(factory().release(), &destroy<T>); }, Instance(nullptr, nullptr)});
    }

    // The holder of type T, made now if this is its first lookup; nullptr
    // when T was never registered.
    template<typename T>
    T *get()
    {
        Slot *slot = find(typeid(T));
        if (!slot)
            return nullptr;
        if (!slot->instance) {
            slot->instance = slot->make();
            m_creationOrder.push_back(std::size_t(slot - m_slots.data()));
        }
        return static_cast<T *>(slot->instance.get());
    }

    // Whether the holder of type T exists yet (without making it).
    template<typename T>
    bool isCreated() const
    {
        const Slot *slot = find(typeid(T));
        return slot && slot->instance;
    }

    // The registered types, in registration order.
    std::vector<std::type_index> registeredTypes() const;

private:
    using Instance = std::unique_ptr<void, void (*)(void *)>;
    struct Slot {
        std::type_index type;
        std::function<Instance()> make;
        Instance instance{nullptr, nullptr};
    };

    template<typename T>
    static void destroy(void *p)
    {
        delete static_cast<T *>(p);
    }

    Slot *find(std::type_index type);
    const Slot *find(std::type_index type) const;

    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_creationOrder;   // indices into m_slots
};
