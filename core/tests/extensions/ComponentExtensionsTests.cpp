/*
 * Checks that GetOrAddComponent adds a missing component once and then returns that same one,
 * whether it is asked through the game object, a sibling component or the transform.
 */
#include <gtest/gtest.h>

#include "core/extensions/ComponentExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;

namespace {

class Marker final : public engine::Component {};
class Other final : public engine::Component {};

}  // namespace

TEST(ComponentExtensions, GetOrAddComponentFindsTheExistingOneOrAddsOne) {
    // Declared first, so it is destroyed after the object.
    korvan::testing::TestRuntime runtime;
    auto object = engine::GameObject::Create("spot");
    auto other = object->AddComponent<Other>();

    auto added = ComponentExtensions::GetOrAddComponent<Marker>(*object);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ComponentExtensions::GetOrAddComponent<Marker>(*other), added);
    EXPECT_EQ(ComponentExtensions::GetOrAddComponent<Marker>(object->GetTransform()), added);
    // Neither later call added a second one.
    EXPECT_EQ(object->GetComponents<Marker>().size(), 1u);
}
