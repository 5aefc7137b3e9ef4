#pragma once
// Components form the ownership tree: a component with an owner is freed by it, after the
// components created later, when the owner is destroyed. A component destroyed earlier
// removes itself from its owner first, so nothing is freed twice.

#include "vcl/core/Persistent.h"

#include <string>
#include <vector>

namespace vcl {

enum class TComponentStateFlag : unsigned {
    csLoading = 1u << 0,
    csReading = 1u << 1,
    csWriting = 1u << 2,
    csDestroying = 1u << 3,
    csDesigning = 1u << 4,
};

class TComponentState {
public:
    bool Contains(TComponentStateFlag flag) const {
        return (m_bits & static_cast<unsigned>(flag)) != 0;
    }
    void Include(TComponentStateFlag flag) { m_bits |= static_cast<unsigned>(flag); }
    void Exclude(TComponentStateFlag flag) { m_bits &= ~static_cast<unsigned>(flag); }

private:
    unsigned m_bits = 0;
};

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const char* ClassName() const override { return "TComponent"; }

    TComponent* GetOwner() const { return m_owner; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

    int GetComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* GetComponent(int index) const { return m_components.at(index); }
    TComponent* FindComponent(const std::string& name) const;

    const TComponentState& GetComponentState() const { return m_state; }

    // Takes ownership of the component (moving it away from its former owner).
    void InsertComponent(TComponent* component);
    // Gives up ownership without freeing.
    void RemoveComponent(TComponent* component);

    // Frees every owned component, the last created first.
    void DestroyComponents();

protected:
    // Told when a component joins or leaves this owner.
    virtual void Notification(TComponent* component, TOperation operation);

    TComponentState& ComponentState() { return m_state; }

private:
    TComponent* m_owner = nullptr;
    std::string m_name;
    std::vector<TComponent*> m_components;
    TComponentState m_state;
};

} // namespace vcl
