/*
 * Turns a font file, or its bytes, into a finished FileFace and reports the result as a
 * FaceFileOutcome. makeFaceFromFile looks at the path, reads it and passes the bytes to
 * makeFaceFromBytes, which generates the atlas and tables and lets finishFace connect them to the
 * face record. An outcome starts as refused, so a failing step only fills in `problem` and
 * returns. The stop flag in `progress` ends either function with `stopped` and no face.
 */
#include "font_file/face_from_file.h"

#include "facegen/facegen.h"
#include "host_file/file_problem.h"
#include "host_file/host_path.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace fontfile {

namespace {

/// A font file, as the log lines name it; its cap is the one the outline reader keeps.
const hostfile::FileRole fontFileRole{"font file", "a font file", facegen::maxFontBytes,
                                      "the letters keep the face they show"};

// The steady clock keeps the measured span right when the system time is set meanwhile.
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
    // A moved-from vector has unspecified contents; assigning an empty one makes the state
    // definite.
    made.rgba = std::vector<std::uint8_t>();

    fonts::FontFace& record = face.record;
    // The record borrows from here on: its names point into face.displayName and its tables into
    // face.generated. Copying or moving the FileFace, or changing those members later, would leave
    // it with wrong or dangling pointers.
    record.name = face.displayName.c_str();
    record.displayName = face.displayName.c_str();
    record.png = nullptr;
    record.pngSize = 0;
    record.atlasWidth = made.atlasWidth;
    record.atlasHeight = made.atlasHeight;
    record.distanceRange = made.distanceRange;
    record.glyphs = made.glyphs.data();
    record.glyphCount = static_cast<int32_t>(made.glyphs.size());
    // data() of an empty vector need not be null, so a font without kerning gets an explicit null
    // beside its count of 0.
    record.kerning = made.kerning.empty() ? nullptr : made.kerning.data();
    record.kerningCount = static_cast<int32_t>(made.kerning.size());
    record.ascender = made.ascender;
    record.descender = made.descender;
    record.lineHeight = made.lineHeight;
    record.capHeight = made.capHeight;

    // Comes last because the cells are computed from the record and pixels filled in above.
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
    // Copied only after success, so a refused font costs no second buffer; the caller may free its
    // bytes afterwards.
    face->fontBytes = std::make_shared<const std::vector<unsigned char>>(bytes, bytes + size);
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
        outcome.problem = hostfile::problemText(hostfile::FileProblem::Missing, fontFileRole, 0);
        return outcome;
    }
    // A look first: it names the size of a file too large to read.
    const hostfile::NativePath native = hostfile::nativePath(hostPath);
    const hostfile::FileLook look = hostfile::lookAtFile(native, facegen::maxFontBytes);
    if (look.problem != hostfile::FileProblem::None) {
        outcome.stamp = look.stamp;
        outcome.problem = hostfile::problemText(look.problem, fontFileRole, look.stamp.size);
        return outcome;
    }
    const hostfile::FileRead read = hostfile::readRegularFile(native, facegen::maxFontBytes);
    if (read.problem != hostfile::FileProblem::None) {
        // The file can change between look and read, so the read is checked on its own. For
        // TooLarge the stamp comes from the look, otherwise from the read, and the size in the
        // text follows that choice.
        outcome.stamp = read.problem == hostfile::FileProblem::TooLarge ? look.stamp : read.stamp;
        outcome.problem = hostfile::problemText(read.problem, fontFileRole, outcome.stamp.size);
        return outcome;
    }
    if (progress.stop.load()) {
        outcome.result = FaceFileResult::stopped;
        return outcome;
    }
    // This replaces the whole outcome, so the stamp and the time, which now includes reading, must
    // be set after it.
    outcome = makeFaceFromBytes(hostPath, reinterpret_cast<const unsigned char*>(read.bytes.data()), read.bytes.size(),
                                progress);
    outcome.stamp = read.stamp;
    outcome.seconds = secondsSince(start);
    return outcome;
}

// `problem` is only the predicate, such as "is not a usable font: ...", because the path is passed
// separately.
std::string refusedLine(const std::string& hostPath, const std::string& problem)
{
    return hostfile::problemLine(fontFileRole, hostPath, problem);
}

std::string madeLine(const FileFace& face, double seconds)
{
    char timing[32];
    std::snprintf(timing, sizeof timing, "%.2f", seconds);
    std::string line = "[QorFX] font file \"" + hostfile::printable(face.path) + "\": face \"" +
                       hostfile::printable(face.displayName) + "\" made in " + timing + " s";
    const std::size_t missing = face.generated.missing.size();
    // With 3 of 200 glyphs missing, the line ends in "; 3 of 200 characters are not in the
    // font..."; with none missing it stops after the time.
    if (missing > 0)
        line += "; " + std::to_string(missing) + " of " + std::to_string(face.generated.glyphs.size()) +
                " characters are not in the font and show as \"?\"";
    return line;
}

} // namespace fontfile
