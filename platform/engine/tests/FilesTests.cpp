// The files facade: reads, atomic writes, moves, deletes, folders and free space.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Files.h"

namespace korvan::engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Gives each test an empty folder of its own. The test name and process id in its path keep tests
// and parallel runs apart.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("korvan-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()));
        // Clears what a run that never reached TearDown may have left under the same name.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        fs::remove_all(root_);
    }
    // Only builds the path; nothing is created on disk.
    std::string At(const std::string& name) const { return (root_ / name).string(); }

    fs::path root_;
};

TEST_F(FilesTest, BytesRoundTripAndExistenceTellsFilesFromFolders) {
    // The zero bytes at the start and in the middle would cut the data short if it were handled as
    // a C string.
    const std::vector<uint8_t> bytes{0, 1, 255, 0, 7};
    Files::WriteAllBytesAtomically(At("a/b/c.bin"), bytes);  // missing folders are made
    EXPECT_EQ(Files::ReadAllBytes(At("a/b/c.bin")), bytes);
    EXPECT_EQ(Files::Length(At("a/b/c.bin")), 5);
    EXPECT_TRUE(Files::Exists(At("a/b/c.bin")));
    EXPECT_FALSE(Files::Exists(At("a/b")));
    EXPECT_TRUE(Files::DirectoryExists(At("a/b")));
    EXPECT_FALSE(Files::Exists(At("missing")));
    EXPECT_FALSE(Files::Exists(""));
    EXPECT_THAT([&] { Files::ReadAllBytes(At("a/b")); }, ::testing::Throws<std::runtime_error>());
    // The listing does not descend: c.bin lies two folders further down and the root itself holds
    // only the folder "a".
    EXPECT_EQ(Files::GetFiles(root_.string()), std::vector<std::string>{});  // only folders there
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldContent) {
    Files::WriteAllBytesAtomically(At("keep.bin"), std::vector<uint8_t>{1, 2, 3});
    // A folder where the temporary file would go makes the write fail, whoever runs the test.
    fs::create_directories(At("keep.bin.tmp" + std::to_string(::getpid())));
    // The message must name the file the caller asked for, not the temporary one that could not be
    // written.
    EXPECT_THAT([&] { Files::WriteAllBytesAtomically(At("keep.bin"), std::vector<uint8_t>{9}); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("Unable to write data to " + At("keep.bin"))));
    EXPECT_EQ(Files::ReadAllBytes(At("keep.bin")), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(FilesTest, MoveReplacesTheTargetAndCopyKeepsTheSource) {
    Files::WriteAllTextAtomically(At("from.txt"), "moved");
    Files::WriteAllTextAtomically(At("to/there.txt"), "replaced");
    // The target already exists with other content, so this covers replacing as well as renaming.
    Files::Move(At("from.txt"), At("to/there.txt"));
    EXPECT_FALSE(Files::Exists(At("from.txt")));
    EXPECT_EQ(Files::ReadAllText(At("to/there.txt")), "moved");

    // The "copy" folder does not exist yet; copying makes it, as writing does.
    Files::Copy(At("to/there.txt"), At("copy/here.txt"));
    EXPECT_EQ(Files::ReadAllText(At("copy/here.txt")), "moved");
    EXPECT_TRUE(Files::Exists(At("to/there.txt")));

    EXPECT_THAT([&] { Files::Move(At("missing"), At("x")); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("Unable to move " + At("missing"))));
}

TEST_F(FilesTest, DeletesSayWhetherThereWasSomethingAndRefuseTheWrongKind) {
    Files::WriteAllTextAtomically(At("d/x.png"), "x");
    Files::WriteAllTextAtomically(At("d/y.PNG"), "y");
    Files::WriteAllTextAtomically(At("d/z.png.txt"), "z");
    Files::CreateDirectory(At("d/sub.png"));
    // Three near misses are left out: y.PNG because case counts, z.png.txt because the match is on
    // the end of the name, and sub.png because it is a folder.
    EXPECT_EQ(Files::GetFiles(At("d"), ".png"), std::vector<std::string>{At("d/x.png")});

    // The refusal must leave the folder intact, as the rest of the test works inside it.
    EXPECT_THAT([&] { Files::Delete(At("d")); }, ::testing::Throws<std::runtime_error>());
    EXPECT_TRUE(Files::Delete(At("d/x.png")));
    // Deleting something already gone is not an error; the result just says that nothing was
    // there.
    EXPECT_FALSE(Files::Delete(At("d/x.png")));
    Files::DeleteQuietly(At("d"));  // a folder: nothing happens, nothing thrown
    EXPECT_THAT([&] { Files::DeleteDirectory(At("d/y.PNG")); }, ::testing::Throws<std::runtime_error>());
    // The folder still holds y.PNG, z.png.txt and sub.png, so this removes a tree with content.
    EXPECT_TRUE(Files::DeleteDirectory(At("d")));
    EXPECT_FALSE(Files::DeleteDirectory(At("d")));
    // A missing folder lists as empty and does not throw.
    EXPECT_TRUE(Files::GetFiles(At("d")).empty());
}

TEST_F(FilesTest, FreeSpaceIsReadFromTheNearestExistingFolder) {
    const auto space = Files::FreeSpace(root_.string());
    EXPECT_GT(space, 0);
    // None of these three folders exists, so the answer has to come from the root above them.
    EXPECT_GT(Files::FreeSpace(At("not/yet/made")), 0);
}

}  // namespace
}  // namespace korvan::engine
