// One face from one font file, on the calling thread: what is refused (and the
// log line saying why), and that a made face's record points into its own
// tables and pixels as the text code expects.
#include "font_file/face_from_file.h"
#include "tests/support/debian_fonts.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fontfile::FaceFileResult;

// Binary mode keeps every byte as it is on disk, so the string's length can stand for the file's
// size. A path that cannot be opened gives an empty string, not an error.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// One path that cannot give a face: how the test makes it, and what the log line says.
struct RefusedFile {
    const char* name;                                                ///< the case
    std::function<std::string(const testfiles::ScratchFolder&)> make; ///< makes the path, returns it
    const char* problem;                                             ///< the start of the reason
};

// The makers run inside the test body, each with that case's own scratch folder, so no row depends
// on what another row left on disk.
const RefusedFile refusedFiles[] = {
    {"missing", [](const testfiles::ScratchFolder& f) { return f / "missing.ttf"; }, "not found"},
    {"empty path", [](const testfiles::ScratchFolder&) { return std::string(); }, "not found"},
    {"folder",
     [](const testfiles::ScratchFolder& f) {
         // The folder bears a font's extension, so the refusal must come from what the path is,
         // not from how it is named.
         mkdir((f / "fonts.ttf").c_str(), 0700);
         return f / "fonts.ttf";
     },
     "is a folder"},
    {"fifo",
     [](const testfiles::ScratchFolder& f) {
         // Nothing opens the writing end of this pipe. A plain blocking open for reading would
         // wait forever, so the refusal has to come without waiting for a writer.
         mkfifo((f / "pipe.ttf").c_str(), 0600);
         return f / "pipe.ttf";
     },
     "is a device or pipe"},
    {"device", [](const testfiles::ScratchFolder&) { return std::string("/dev/zero"); }, "is a device or pipe"},
    {"over 32 MiB",
     [](const testfiles::ScratchFolder& f) {
         testfiles::writeFile(f / "huge.ttf", "");
         // Growing the empty file sets its size without writing the content: 32 * 1024 * 1024 + 1
         // = 33554433 bytes, one past the limit and the number the reason must print.
         EXPECT_EQ(truncate((f / "huge.ttf").c_str(), 32 * 1024 * 1024 + 1), 0);
         return f / "huge.ttf";
     },
     "is larger than 32 MiB (33554433 bytes)"},
    {"empty file",
     [](const testfiles::ScratchFolder& f) {
         testfiles::writeFile(f / "empty.ttf", "");
         return f / "empty.ttf";
     },
     "is not a usable font"},
    {"text, not a font",
     [](const testfiles::ScratchFolder& f) {
         testfiles::writeFile(f / "names.ttf", "ANNA\nBEN\n");
         return f / "names.ttf";
     },
     "is not a usable font"},
    {"truncated font",
     [](const testfiles::ScratchFolder& f) {
         // The first 4096 bytes are a real font's beginning, so unlike the text file this one
         // starts correctly and fails for what is cut off behind it.
         testfiles::writeFile(f / "cut.ttf", fileBytes(testfonts::debianFonts()[0].path).substr(0, 4096));
         return f / "cut.ttf";
     },
     "is not a usable font"},
};

class RefusedFontFile : public testing::TestWithParam<RefusedFile> {};

// Runs one row: make the path, ask for a face, then check the result, the missing face, the reason
// and the log line built from that reason.
TEST_P(RefusedFontFile, IsRefusedWithItsReason)
{
    testfiles::ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string path = GetParam().make(folder);
    facegen::FaceBuildProgress progress;
    const fontfile::FaceFileOutcome outcome = fontfile::makeFaceFromFile(path, progress);
    EXPECT_EQ(outcome.result, FaceFileResult::refused);
    EXPECT_EQ(outcome.face, nullptr);
    // Searching from position 0 backwards can match only at the start, so a result of 0 means
    // "begins with". The rest of the reason may vary.
    EXPECT_EQ(outcome.problem.rfind(GetParam().problem, 0), 0u) << outcome.problem;
    EXPECT_EQ(fontfile::refusedLine(path, outcome.problem),
              "[QorFX] font file \"" + path + "\" " + outcome.problem + "; the letters keep the face they show");
}

// No name generator is given, so cases are numbered from 0 in table order: a failure ending in /3
// is the fifo row.
INSTANTIATE_TEST_SUITE_P(Paths, RefusedFontFile, testing::ValuesIn(refusedFiles));

TEST(FaceFromFile, AMadeFacesRecordPointsIntoItsOwnTablesAndPixels)
{
    const std::string path = testfonts::debianFonts()[0].path;
    facegen::FaceBuildProgress progress;
    const fontfile::FaceFileOutcome outcome = fontfile::makeFaceFromFile(path, progress);
    // An assertion that ends the test here, because the next line dereferences the face.
    ASSERT_EQ(outcome.result, FaceFileResult::made) << outcome.problem;
    const fontfile::FileFace& face = *outcome.face;
    EXPECT_EQ(face.path, path);
    EXPECT_EQ(face.displayName.rfind("DejaVu Sans", 0), 0u) << face.displayName;
    EXPECT_EQ(outcome.stamp.size, fileBytes(path).size());

    const fonts::FontFace& record = face.record;
    // Embedded faces carry PNG bytes to decode; this face already has its pixels, so there is no
    // PNG to point to.
    EXPECT_EQ(record.png, nullptr);
    EXPECT_STREQ(record.displayName, face.displayName.c_str());
    // Addresses are compared here, not contents: the record borrows the face's tables, so it is
    // valid only while the face lives and its vectors are not reallocated.
    EXPECT_EQ(record.glyphs, face.generated.glyphs.data());
    EXPECT_EQ(record.glyphCount, static_cast<int32_t>(face.generated.glyphs.size()));
    EXPECT_EQ(record.kerning, face.generated.kerning.data());
    // Two null pointers would pass the comparison above, so the pair count shows that there is a
    // table at all.
    EXPECT_GT(record.kerningCount, 0);
    EXPECT_EQ(record.atlasWidth, 1024);
    EXPECT_EQ(record.atlasWidth, face.pixels.width);
    EXPECT_EQ(record.atlasHeight, face.pixels.height);
    EXPECT_FLOAT_EQ(record.distanceRange, 10.0f);
    EXPECT_GT(record.ascender, 0.0f);
    EXPECT_LT(record.descender, 0.0f);
    EXPECT_GT(record.capHeight, 0.0f);

    ASSERT_NE(face.pixels.rgba, nullptr);
    // Four bytes per pixel. Widening to size_t before multiplying keeps the product out of int
    // arithmetic.
    EXPECT_EQ(face.pixels.rgba->size(), size_t(face.pixels.width) * size_t(face.pixels.height) * 4);
    EXPECT_TRUE(face.generated.rgba.empty()) << "the pixels are moved, not copied";
    ASSERT_NE(face.cells, nullptr);

    // Every glyph box lies inside the atlas.
    for (int32_t i = 0; i < record.glyphCount; ++i) {
        const fonts::GlyphRecord& g = record.glyphs[i];
        EXPECT_LE(0, g.atlasLeft);
        // Right and top are edges, not pixel indices, so a box may end exactly at the atlas width
        // or height.
        EXPECT_LE(g.atlasRight, record.atlasWidth);
        EXPECT_LE(0, g.atlasBottom);
        EXPECT_LE(g.atlasTop, record.atlasHeight);
    }

    const std::string line = fontfile::madeLine(face, 0.5);
    EXPECT_EQ(line.rfind("[QorFX] font file \"" + path + "\": face \"" + face.displayName + "\" made in 0.50 s", 0), 0u)
        << line;
}

TEST(FaceFromFile, AStopBeforeTheFirstGlyphMakesNothing)
{
    facegen::FaceBuildProgress progress;
    // Setting the stop before the call makes the outcome independent of timing. A stop has its own
    // result, apart from a refusal.
    progress.stop = true;
    const fontfile::FaceFileOutcome outcome = fontfile::makeFaceFromFile(testfonts::debianFonts()[0].path, progress);
    EXPECT_EQ(outcome.result, FaceFileResult::stopped);
    EXPECT_EQ(outcome.face, nullptr);
}

TEST(FaceFromFile, LogLinesShowControlCharactersOfAPathAsQuestionMarks)
{
    // A raw line break would split the log line in two. Each control character becomes one
    // question mark, 0x7F included; the dot ends the hex escape because it is no hex digit.
    EXPECT_EQ(fontfile::refusedLine("a\nb\x7F.ttf", "not found"),
              "[QorFX] font file \"a?b?.ttf\" not found; the letters keep the face they show");
}

} // namespace
