#include "font_file/face_from_file.h"

#include "names_file/host_path.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace fontfile {

namespace {

std::string whatStandsInTheWay(namesfile::FileProblem problem, uint64_t size)
{
    switch (problem) {
    case namesfile::FileProblem::Missing:
        return "not found";
    case namesfile::FileProblem::Folder:
        return "is a folder, not a font file";
    case namesfile::FileProblem::NotRegular:
        return "is a device or pipe, not a font file";
    case namesfile::FileProblem::TooLarge:
        return "is larger than 32 MiB (" + std::to_string(size) + " bytes)";
    case namesfile::FileProblem::Unreadable:
        return "cannot be read (no permission, or locked by another program)";
    case namesfile::FileProblem::None:
        break;
    }
    return "is fine";
}

/// A control character in a path or a font's name would cut the host's log line in two.
std::string printable(std::string text)
{
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Points the face record into the generated tables and moves the pixels where the text code reads them.
void finishFace(FileFace& face)
{
    facegen::GeneratedFace& made = face.generated;
    face.displayName = made.displayName;
    face.pixels.width = made.atlasWidth;
    face.pixels.height = made.atlasHeight;
    face.pixels.rgba = std::make_shared<const std::vector<unsigned char>>(std::move(made.rgba));
    made.rgba = std::vector<std::uint8_t>();

    fonts::FontFace& record = face.record;
    record.name = face.displayName.c_str();
    record.displayName = face.displayName.c_str();
    record.png = nullptr;
    record.pngSize = 0;
    record.atlasWidth = made.atlasWidth;
    record.atlasHeight = made.atlasHeight;
    record.distanceRange = made.distanceRange;
    record.glyphs = made.glyphs.data();
    record.glyphCount = static_cast<int32_t>(made.glyphs.size());
    record.kerning = made.kerning.empty() ? nullptr : made.kerning.data();
    record.kerningCount = static_cast<int32_t>(made.kerning.size());
    record.ascender = made.ascender;
    record.descender = made.descender;
    record.lineHeight = made.lineHeight;
    record.capHeight = made.capHeight;

    auto cells = std::make_shared<text::GlyphCells>();
    text::prepareGlyphCells(record, face.pixels, *cells);
    face.cells = std::move(cells);
}

} // namespace

FaceFileOutcome makeFaceFromBytes(const std::string& path, const unsigned char* bytes, std::size_t size,
                                  facegen::FaceBuildProgress& progress)
{
    const auto start = std::chrono::steady_clock::now();
    FaceFileOutcome outcome;
    auto face = std::make_shared<FileFace>();
    face->path = path;
    std::string error;
    const facegen::FaceBuildResult built =
        facegen::buildGeneratedFace(bytes, size, facegen::FaceScale{}, progress, face->generated, error);
    if (built == facegen::FaceBuildResult::stopped) {
        outcome.result = FaceFileResult::stopped;
        return outcome;
    }
    if (built == facegen::FaceBuildResult::refused) {
        outcome.problem = "is not a usable font: " + error;
        return outcome;
    }
    finishFace(*face);
    outcome.result = FaceFileResult::made;
    outcome.face = std::move(face);
    outcome.seconds = secondsSince(start);
    return outcome;
}

FaceFileOutcome makeFaceFromFile(const std::string& hostPath, facegen::FaceBuildProgress& progress)
{
    const auto start = std::chrono::steady_clock::now();
    FaceFileOutcome outcome;
    if (hostPath.empty()) {
        outcome.problem = whatStandsInTheWay(namesfile::FileProblem::Missing, 0);
        return outcome;
    }
    // A look first: it names the size of a file too large to read.
    const namesfile::NativePath native = namesfile::nativePath(hostPath);
    const namesfile::FileLook look = namesfile::lookAtFile(native, largestFontFileBytes);
    if (look.problem != namesfile::FileProblem::None) {
        outcome.stamp = look.stamp;
        outcome.problem = whatStandsInTheWay(look.problem, look.stamp.size);
        return outcome;
    }
    const namesfile::FileRead read = namesfile::readRegularFile(native, largestFontFileBytes);
    if (read.problem != namesfile::FileProblem::None) {
        outcome.stamp = read.problem == namesfile::FileProblem::TooLarge ? look.stamp : read.stamp;
        outcome.problem = whatStandsInTheWay(read.problem, outcome.stamp.size);
        return outcome;
    }
    if (progress.stop.load()) {
        outcome.result = FaceFileResult::stopped;
        return outcome;
    }
    outcome = makeFaceFromBytes(hostPath, reinterpret_cast<const unsigned char*>(read.bytes.data()), read.bytes.size(),
                                progress);
    outcome.stamp = read.stamp;
    outcome.seconds = secondsSince(start);
    return outcome;
}

std::string refusedLine(const std::string& hostPath, const std::string& problem)
{
    return "[QorFX] font file \"" + printable(hostPath) + "\" " + problem + "; the letters keep the face they show";
}

std::string madeLine(const FileFace& face, double seconds)
{
    char timing[32];
    std::snprintf(timing, sizeof timing, "%.2f", seconds);
    std::string line = "[QorFX] font file \"" + printable(face.path) + "\": face \"" + printable(face.displayName) +
                       "\" made in " + timing + " s";
    const std::size_t missing = face.generated.missing.size();
    if (missing > 0)
        line += "; " + std::to_string(missing) + " of " + std::to_string(face.generated.glyphs.size()) +
                " characters are not in the font and show as \"?\"";
    return line;
}

} // namespace fontfile
