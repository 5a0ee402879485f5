#include <memory>

#include <gtest/gtest.h>

#include "core/extensions/TextureExtensions.h"
#include "platform/render/Texture.h"

using namespace korvan;

TEST(TextureExtensions, AspectRatioIsWidthOverHeightAndZeroWithoutATexture) {
    EXPECT_FLOAT_EQ(TextureExtensions::GetAspectRatio(std::make_shared<render::Texture2D>(1920, 1080)), 1920.0f / 1080.0f);
    EXPECT_FLOAT_EQ(TextureExtensions::GetAspectRatio(std::make_shared<render::Texture2D>(3, 4)), 0.75f);
    EXPECT_EQ(TextureExtensions::GetAspectRatio(nullptr), 0.0f);
    auto destroyed = std::make_shared<render::Texture2D>(4, 2);
    destroyed->Destroy();
    EXPECT_EQ(TextureExtensions::GetAspectRatio(destroyed), 0.0f);
}
