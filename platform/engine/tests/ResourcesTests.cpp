/*
 * Checks the store of assets addressed by path: Add files an asset under a path, and Load and
 * LoadAll find it again by path and type. Templates go through the same store and are instantiated
 * after loading. The store is reached through static calls, so each test creates a TestRuntime
 * before using it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::engine {
namespace {

using korvan::testing::TestRuntime;

class Settings : public Asset {
public:
    explicit Settings(std::string name = {}) : Asset(std::move(name)) {}
};
// Derives from Settings so that a query for the base type has to return it too.
class SpotSettings final : public Settings {
public:
    using Settings::Settings;
};
class Installer final : public Asset {
public:
    explicit Installer(std::string name) : Asset(std::move(name)) {}
};

std::vector<std::string> Names(const auto& assets) {
    std::vector<std::string> names;
    for (auto& asset : assets) names.push_back(asset->Name());
    return names;
}

TEST(ResourcesTest, AssetsAreFoundByTypeUnderAPath) {
    TestRuntime runtime;
    Resources::Add("Installers/Core", std::make_shared<Installer>("core"));
    Resources::Add("Korvan/Backend", std::make_shared<Settings>("backend"));
    // Outer slashes are dropped: the asset is found below as "Korvan/Spots".
    Resources::Add("/Korvan/Spots/", std::make_shared<SpotSettings>("spots"));
    // Shares its first letters with "Korvan" but is a different folder. Paths are matched by whole
    // segments, so it must not turn up there.
    Resources::Add("KorvanExtra/Other", std::make_shared<Settings>("elsewhere"));
    Resources::Add("Installers/App", std::make_shared<Installer>("app"));

    // Results come in the order they were added, even with other assets added in between.
    EXPECT_THAT(Names(Resources::LoadAll<Installer>("Installers")), ::testing::ElementsAre("core", "app"));
    EXPECT_THAT(Names(Resources::LoadAll<Settings>("Korvan")), ::testing::ElementsAre("backend", "spots"));
    EXPECT_THAT(Names(Resources::LoadAll<SpotSettings>("Korvan")), ::testing::ElementsAre("spots"));
    EXPECT_TRUE(Resources::LoadAll<Installer>("Korvan").empty());
    EXPECT_EQ(Resources::Load<Settings>("Korvan/Spots")->Name(), "spots");
    // An asset exists at this path but has another type, which gives null instead of an error. A
    // path that is merely a folder, as in the next line, gives null as well.
    EXPECT_EQ(Resources::Load<Installer>("Korvan/Spots"), nullptr);
    EXPECT_EQ(Resources::Load<Settings>("Korvan"), nullptr);
    EXPECT_THROW(Resources::Add("Korvan/Null", nullptr), std::invalid_argument);
    // Once the slashes are dropped no path is left to file the asset under.
    EXPECT_THROW(Resources::Add("/", std::make_shared<Settings>()), std::invalid_argument);

    int unloads = 0;
    auto listening = Resources::UnloadingUnusedAssets().Subscribe([&] { ++unloads; });
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(unloads, 1);
}

TEST(ResourcesTest, TemplatesAreAssetsToo) {
    TestRuntime runtime;
    Resources::Add("Backgrounds/Forest", Template::Create("Forest", [](GameObject& root) {
        GameObject::Create("Trees", root.GetTransform());
    }));
    auto forest = Resources::Load<Template>("Backgrounds/Forest");
    ASSERT_TRUE(forest);
    auto first = forest->Instantiate();
    auto second = forest->Instantiate();
    // Each Instantiate runs the recipe again, so one loaded template yields separate objects.
    EXPECT_NE(first, second);
    EXPECT_EQ(second->GetTransform().Find("Trees")->GetGameObject().Name(), "Trees");
    EXPECT_THROW(Template::Create("Empty", nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace korvan::engine
