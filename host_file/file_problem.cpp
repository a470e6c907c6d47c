#include "host_file/file_problem.h"

namespace hostfile {

namespace {

/// One problem's words; `notKind` lines go on with the file's kind, `sized` ones with the cap.
struct ProblemWords {
    FileProblem problem;   ///< the problem
    const char* words;     ///< what the line says
    bool notKind;          ///< followed by the kind of file the path is not
    bool sized;            ///< followed by the cap and the file's size
};

const ProblemWords problemWords[] = {
    {FileProblem::Missing, "not found", false, false},
    {FileProblem::Folder, "is a folder, not ", true, false},
    {FileProblem::NotRegular, "is a device or pipe, not ", true, false},
    {FileProblem::TooLarge, "is larger than ", false, true},
    {FileProblem::Unreadable, "cannot be read (no permission, or locked by another program)", false, false},
};

/// The cap in whole mebibytes, as people name file sizes ("32 MiB"); a cap that is not a
/// whole number of them is named in bytes.
std::string capText(std::size_t bytes)
{
    constexpr std::size_t mebibyte = std::size_t(1) << 20;
    if (bytes % mebibyte == 0)
        return std::to_string(bytes / mebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

std::string problemText(FileProblem problem, const FileRole& role, std::uint64_t size)
{
    for (const ProblemWords& entry : problemWords) {
        if (entry.problem != problem)
            continue;
        std::string text = entry.words;
        if (entry.notKind)
            text += role.kind;
        if (entry.sized)
            text += capText(role.largestBytes) + " (" + std::to_string(size) + " bytes)";
        return text;
    }
    return "is fine";
}

std::string problemLine(const FileRole& role, const std::string& path, const std::string& problem)
{
    return std::string("[QorFX] ") + role.name + " \"" + printable(path) + "\" " + problem + "; " + role.whatStays;
}

std::string printable(std::string text)
{
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return text;
}

} // namespace hostfile
