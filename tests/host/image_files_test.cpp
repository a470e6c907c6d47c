// PNG files are written whole or not at all, and read back as written.

#include "host/image_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Writes and loads pictures in a folder of the test's own, then checks both the error text and
// what is left on disk. The folder is named after the running test, so tests cannot see each
// other's files and a count of its entries means something.
class ImageFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(HOST_TEST_WORK_DIR) /
                 ("image-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, which would upset the entry counts.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(ImageFilesTest, PngRoundTripLeavesOnlyTheFile)
{
    host::Image image = host::Image::blank(5, 3);
    // 5 * 3 * 4 = 60 bytes, all different even after i * 7 wraps at 256, alpha included, so a
    // swapped channel or row would show.
    for (size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = static_cast<uint8_t>(i * 7);
    const std::string path = (folder / "out.png").string();
    std::string error;
    ASSERT_TRUE(host::writePngFile(path, image, error)) << error;
    host::Image back;
    ASSERT_TRUE(host::loadImageFile(path, back, error)) << error;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, image.rgba);
    // One entry means that no temporary file stayed beside the picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(ImageFilesTest, UnwritablePathFailsWithoutLeftovers)
{
    std::string error;
    const std::string path = (folder / "missing" / "out.png").string();
    EXPECT_FALSE(host::writePngFile(path, host::Image::blank(2, 2), error));
    EXPECT_NE(error.find("cannot write " + path), std::string::npos) << error;
    // The missing parent folder must not have been created either.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ImageFilesTest, UnreadableInputsAreNamed)
{
    host::Image image;
    std::string error;
    EXPECT_FALSE(host::loadImageFile((folder / "none.png").string(), image, error));
    EXPECT_NE(error.find("cannot read input image"), std::string::npos) << error;
    const fs::path notAPicture = folder / "notes.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(notAPicture) << "not a picture";
    EXPECT_FALSE(host::loadImageFile(notAPicture.string(), image, error));
    EXPECT_NE(error.find("cannot decode input image " + notAPicture.string()), std::string::npos) << error;
}

} // namespace
