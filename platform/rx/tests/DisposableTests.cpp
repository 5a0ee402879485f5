#include <gtest/gtest.h>

#include "platform/rx/Disposable.h"

using namespace korvan;

TEST(Disposable, CreateRunsItsActionOnlyOnce) {
    int runs = 0;
    auto disposable = Disposable::Create([&] { ++runs; });
    disposable->Dispose();
    disposable->Dispose();
    EXPECT_EQ(runs, 1);
}
