#include "vcl/core/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

class Logged : public TComponent {
public:
    Logged(TComponent* owner, std::string tag, std::vector<std::string>& log)
        : TComponent(owner), m_tag(std::move(tag)), m_log(log) {}
    ~Logged() override { m_log.push_back(m_tag); }

private:
    std::string m_tag;
    std::vector<std::string>& m_log;
};

} // namespace

TEST(Component, OwnerFreesWhatItOwnsLastCreatedFirst) {
    std::vector<std::string> log;
    {
        TComponent owner(nullptr);
        new Logged(&owner, "a", log);
        auto* b = new Logged(&owner, "b", log);
        new Logged(b, "b.child", log);
        new Logged(&owner, "c", log);
        EXPECT_EQ(owner.GetComponentCount(), 3);
    }
    // A component's own destructor runs before it frees what it owns.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "b.child", "a"}));
}

TEST(Component, AComponentFreedEarlyLeavesItsOwner) {
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* a = new Logged(&owner, "a", log);
    a->SetName("first");
    EXPECT_EQ(owner.FindComponent("first"), a);
    delete a;
    EXPECT_EQ(owner.GetComponentCount(), 0);
    EXPECT_EQ(owner.FindComponent("first"), nullptr);
    owner.DestroyComponents();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(Component, InsertingMovesOwnership) {
    TComponent first(nullptr);
    TComponent second(nullptr);
    auto* child = new TComponent(&first);
    second.InsertComponent(child);
    EXPECT_EQ(first.GetComponentCount(), 0);
    EXPECT_EQ(second.GetComponentCount(), 1);
    EXPECT_EQ(child->GetOwner(), &second);
}
