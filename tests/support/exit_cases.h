#pragma once
// A host that ends its process without removing the effect's instance, while
// the module follows a file or makes letters: what the module may be doing then. The native and
// the Windows builds must both let the process end, in every case, through
// lettora-render --exit-with-instance.

#include "tests/support/debian_fonts.h"

#include <string>
#include <vector>

namespace exitcases {

/// The file control a case sets.
enum class FollowedFile {
    names,     ///< "Names File": the watcher's thread checks it once a second
    font,      ///< "Font File": the face maker's thread makes its face
    letters,   ///< no file: "Names" asks for letters beyond the atlas, which the letter maker makes
};

/// One way the process may end with the instance alive.
struct ExitCase {
    const char* what;           ///< what the module is doing when the process ends
    FollowedFile file;          ///< the file control set
    const char* waitForFaces;   ///< FXQOR_WAIT_FOR_FONT_FILES: "1" lets the frame wait for the face
    const char* frames;         ///< frames rendered before the end
    bool faceMade;              ///< the face is finished before the end (its "made in" line is logged)
    const char* waitForLetters; ///< FXQOR_WAIT_FOR_LETTERS: "1" lets the frame wait for the letters
};

inline const std::vector<ExitCase>& exitCases()
{
    static const std::vector<ExitCase> cases = {
        {"a names file followed", FollowedFile::names, "0", "12", false, "0"},
        {"a face finished", FollowedFile::font, "1", "2", true, "0"},
        {"a face being made", FollowedFile::font, "0", "1", false, "0"},
        {"letters made", FollowedFile::letters, "0", "2", false, "1"},
        {"letters being made", FollowedFile::letters, "0", "1", false, "0"},
    };
    return cases;
}

/// The font file the font cases follow.
inline std::string exitFontPath()
{
    return testfonts::debianFonts()[0].path;
}

/// What a names case's file holds.
inline const char* exitNamesText()
{
    return "Anna\nBen\n";
}

/// What a letters case's names are: every Cyrillic letter in both cases, which keep the
/// letter maker busy for a while in Oswald Bold.
inline std::string exitLettersNames()
{
    std::string names;
    for (unsigned c = 0x0410; c <= 0x044F; ++c) {
        names += char(0xC0 | (c >> 6));
        names += char(0x80 | (c & 0x3F));
        names += '|';
    }
    return names;
}

/// lettora-render's arguments for `exitCase`, following the file at `path` (as the tool's
/// system names it) and writing its last frame to `output`.
inline std::vector<std::string> exitArguments(const ExitCase& exitCase, const std::string& path,
                                              const std::string& output)
{
    std::vector<std::string> arguments = {"--size", "64x36", "--frames", exitCase.frames, "--exit-with-instance"};
    if (exitCase.file == FollowedFile::letters) {
        arguments.insert(arguments.end(), {"--set", "Font=Oswald Bold", "--set", "Uppercase=off", "--set",
                                           "Names=" + exitLettersNames()});
    } else {
        const std::string control = exitCase.file == FollowedFile::names ? "Names File=" : "Font File=";
        arguments.insert(arguments.end(), {"--set", control + path});
    }
    arguments.insert(arguments.end(), {"--output", output});
    return arguments;
}

} // namespace exitcases
