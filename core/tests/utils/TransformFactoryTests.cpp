#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/utils/TransformFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;
using engine::HideFlags;

TEST(TransformFactory, EachFormMakesANewEmptyObjectNamedParentedAndFlaggedAsAsked) {
    korvan::testing::TestRuntime runtime;
    auto parentObject = engine::GameObject::Create("parent");
    engine::Ref<engine::Transform> parent = &parentObject->GetTransform();
    parent->SetPosition({1, 2, 3});
    TransformFactory factory;

    struct Case {
        const char* form;
        std::function<engine::Ref<engine::Transform>()> create;
        std::string name;
        bool parented;
        HideFlags flags;
    };
    const std::vector<Case> cases = {
        {"name", [&] { return factory.Create("Anchor"); }, "Anchor", false, HideFlags::None},
        {"empty name", [&] { return factory.Create(std::string_view()); }, "", false, HideFlags::None},
        {"parent", [&] { return factory.Create(parent); }, "", true, HideFlags::None},
        {"flags", [&] { return factory.Create(HideFlags::HideAndDontSave); }, "", false, HideFlags::HideAndDontSave},
        {"name and flags", [&] { return factory.Create("Ray", HideFlags::DontSave); }, "Ray", false, HideFlags::DontSave},
        {"all", [&] { return factory.Create("Hand", HideFlags::HideInHierarchy, parent); }, "Hand", true,
         HideFlags::HideInHierarchy},
    };
    for (const auto& c : cases) {
        auto made = c.create();
        ASSERT_NE(made, nullptr) << c.form;
        EXPECT_EQ(made->GetGameObject().Name(), c.name) << c.form;
        EXPECT_EQ(made->GetGameObject().GetHideFlags(), c.flags) << c.form;
        EXPECT_TRUE(made->GetGameObject().ActiveSelf()) << c.form;
        EXPECT_EQ(made->GetGameObject().GetAllComponents().size(), 1u) << c.form;  // only its transform
        EXPECT_EQ(made->Parent(), c.parented ? parent : nullptr) << c.form;
        // Parenting keeps the local pose, so a child sits at its parent.
        EXPECT_EQ(made->LocalPosition(), Vector3(0.0f)) << c.form;
        EXPECT_EQ(made->Position(), c.parented ? Vector3(1, 2, 3) : Vector3(0.0f)) << c.form;
    }
}
