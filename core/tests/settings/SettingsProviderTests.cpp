#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/settings/SettingsAsset.h"
#include "core/settings/SettingsProvider.h"
#include "platform/engine/Resources.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;

namespace {

struct ViewerSettings {
    float FloorOffset = 0.5f;
    int validations = 0;
    void Validate() { ++validations; }
};

// Settings without a Validate of their own.
struct CacheSettings {
    int MaxEntries = 100;
};

// An editor-made asset: it carries one settings object.
template <class T>
class TestSettingsAsset final : public SettingsAsset<T> {
public:
    TestSettingsAsset(std::string name, T settings)
        : SettingsAsset<T>(std::move(name)), settings_(std::make_shared<T>(std::move(settings))) {}
    std::shared_ptr<T> Settings() const override { return settings_; }

private:
    std::shared_ptr<T> settings_;
};

class SettingsProviderTest : public ::testing::Test {
protected:
    korvan::testing::TestRuntime runtime;
};

TEST_F(SettingsProviderTest, HandsOutTheSettingsOfTheAssetsUnderTheKorvanFolder) {
    engine::Resources::Add("Korvan/Viewer/ViewerSettings", std::make_shared<TestSettingsAsset<ViewerSettings>>(
                                                               "ViewerSettings", ViewerSettings{2.0f}));
    engine::Resources::Add("Other/CacheSettings",
                           std::make_shared<TestSettingsAsset<CacheSettings>>("CacheSettings", CacheSettings{5}));
    SettingsProvider provider;

    auto viewer = provider.GetSettings<ViewerSettings>();
    EXPECT_EQ(viewer->FloorOffset, 2.0f);
    EXPECT_EQ(provider.GetSettings<ViewerSettings>(), viewer);

    // Outside the folder: as good as missing.
    auto cache = provider.GetSettings<CacheSettings>();
    EXPECT_EQ(cache->MaxEntries, 100);
}

TEST_F(SettingsProviderTest, WithoutAnAssetEachCallGivesAFreshDefaultObject) {
    SettingsProvider provider;
    auto first = provider.GetSettings<CacheSettings>();
    first->MaxEntries = 1;
    auto second = provider.GetSettings<CacheSettings>();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->MaxEntries, 100);
}

TEST_F(SettingsProviderTest, TwoAssetsOfOneSettingsTypeFailTheConstruction) {
    engine::Resources::Add("Korvan/A", std::make_shared<TestSettingsAsset<CacheSettings>>("First", CacheSettings{}));
    engine::Resources::Add("Korvan/B", std::make_shared<TestSettingsAsset<CacheSettings>>("Second", CacheSettings{}));
    try {
        SettingsProvider provider;
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("CacheSettings"), std::string::npos) << message;
        EXPECT_NE(message.find("First"), std::string::npos) << message;
        EXPECT_NE(message.find("Second"), std::string::npos) << message;
    }
}

TEST_F(SettingsProviderTest, ValidatePassesToSettingsThatCanValidate) {
    auto viewer = std::make_shared<TestSettingsAsset<ViewerSettings>>("ViewerSettings", ViewerSettings{});
    engine::Resources::Add("Korvan/ViewerSettings", viewer);
    engine::Resources::Add("Korvan/CacheSettings",
                           std::make_shared<TestSettingsAsset<CacheSettings>>("CacheSettings", CacheSettings{}));
    SettingsProvider provider;
    provider.Validate();
    provider.Validate();
    EXPECT_EQ(viewer->Settings()->validations, 2);
    EXPECT_EQ(viewer->SettingsType(), std::type_index(typeid(ViewerSettings)));
}

}  // namespace
