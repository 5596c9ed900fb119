// The files written for the player: a new file replaces the old one only when it is whole on
// disk, failures are reported where the player can read them, and a test can fill the disk.
#include "core/file_replace.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/working_dir.h"
#include "support/temp_dir.h"
#include "support/write_faults.h"

namespace {

class FileReplaceTest : public testing::Test {
protected:
    void TearDown() override { working_dir.clear(); }

    std::string path() const { return (dir_.path() / "player.sav").string(); }
    bool temporary_left() const { return std::filesystem::exists(path() + ".tmp"); }

    test_support::TempDir dir_;
    const std::string old_file_ = "the previous save";
    const std::string image_ = std::string(5000, 'Z');
};

TEST_F(FileReplaceTest, ADiskFillingUpAtAnyByteLeavesTheOldFileWholeAndSaysSo)
{
    for (const size_t room : {size_t{0}, size_t{1}, size_t{2500}, size_t{4999}}) {
        SCOPED_TRACE(room);
        dir_.write("player.sav", old_file_);
        const test_support::WriteFault full(room);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(file_replace(path(), image_));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(dir_.read("player.sav"), old_file_);
        EXPECT_FALSE(temporary_left());
        EXPECT_NE(said.find("Could not save " + path() + ": No space left on device"), std::string::npos) << said;
    }
    const test_support::WriteFault roomy(image_.size());
    EXPECT_TRUE(file_replace(path(), image_));
    EXPECT_EQ(dir_.read("player.sav"), image_);
    EXPECT_FALSE(temporary_left());
}

TEST_F(FileReplaceTest, AFileThatCannotBeCreatedKeepsTheOldOne)
{
    dir_.write("player.sav", old_file_);
    std::filesystem::create_directories(path() + ".tmp");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file_replace(path(), image_));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not save"), std::string::npos);
    EXPECT_EQ(dir_.read("player.sav"), old_file_);
}

struct FaultFileSetting {
    explicit FaultFileSetting(const std::filesystem::path& marker)
    {
        ::setenv("DEEPFIELD_WRITE_FAULT_FILE", marker.c_str(), 1);
    }
    ~FaultFileSetting() { ::unsetenv("DEEPFIELD_WRITE_FAULT_FILE"); }
};

// The fault a smoke test sets from outside: writes fail while the named file exists.
TEST_F(FileReplaceTest, WritesFailWhileTheFaultFileExists)
{
    const std::filesystem::path marker = dir_.path() / "disk_full";
    const FaultFileSetting setting(marker);
    dir_.write("player.sav", old_file_);
    EXPECT_TRUE(file_replace(path(), image_)) << "no fault before the file exists";
    dir_.write("disk_full", "");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file_replace(path(), old_file_));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No space left on device"), std::string::npos);
    EXPECT_EQ(dir_.read("player.sav"), image_);
    std::filesystem::remove(marker);
    EXPECT_TRUE(file_replace(path(), old_file_));
    EXPECT_EQ(dir_.read("player.sav"), old_file_);
}

// A read-only data folder is named once, however many saves fail in it; a full disk is not
// taken for one.
TEST_F(FileReplaceTest, AReadOnlyDataFolderIsReportedOnce)
{
    working_dir = dir_.path().string();
    const std::string report = "The data folder " + working_dir + " cannot be written";
    const auto saying = [&](int error) {
        const test_support::WriteFault refused(0, error);
        testing::internal::CaptureStderr();
        file_replace(path(), image_);
        return testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(saying(ENOSPC).find(report), std::string::npos);
    const std::string first = saying(EROFS);
    EXPECT_NE(first.find(report + " (Read-only file system): the game will not be saved"), std::string::npos) << first;
    const std::string second = saying(EACCES);
    EXPECT_EQ(second.find(report), std::string::npos) << second;
    EXPECT_NE(second.find("Could not save"), std::string::npos);
}

}  // namespace
