/*
 * Holds the wording for the README's control table and finds it by control name. controlNote walks
 * a fixed array from the top and returns the note of the first entry whose name equals the one
 * asked for, or an empty string. formatControlTable treats that empty string as an error and
 * stops, so a control added to the module or renamed there needs a matching entry here before the
 * table can be made. The notes are Markdown: backticks and asterisks reach the table as they are,
 * while formatControlTable escapes each `|`.
 */
#include "render/control_notes.h"

namespace render {

namespace {

/// One control and what it does.
struct ControlNote {
    // Must match letter for letter, case and spaces included. A colour is listed under the name of
    // its red channel, the only one of the three that is looked up.
    const char* name;   ///< control name as the module declares it
    // Must not be empty, since the caller cannot tell an empty note from a missing one.
    const char* note;   ///< one or two sentences for a VJ
};

// Looked up by name, so the order here does not affect the table, whose rows follow the module's
// parameters. Long notes are adjacent literals that the compiler joins with nothing between them,
// so a piece that ends between two words must carry the space itself.
constexpr ControlNote notes[] = {
    {"Names", "The names to show, one at a time. Separated by spaces, commas, tabs or line breaks; when the text "
              "holds a `|`, only `|` separates, so names may contain spaces (`ANNA MARIA|BEN`). An empty list shows "
              "\"Qor\". Editing the text starts again at the first name."},
    {"Change", "When the next name comes: every bar, every second bar or every beat of the host's tempo (see "
               "*Beat sync*), every \"Name Time\" seconds, or only on \"Next Name\"."},
    {"Name Time", "Seconds per name when \"Change\" is Timer."},
    {"Next Name", "Shows the next name at once, in every \"Change\" mode."},
    {"Order", "List order, or a random order that never shows the same name twice in a row."},
    {"Uppercase", "Shows the names in capitals: every cased letter as Unicode maps it, letter for letter (Polish, "
                  "Czech, Turkish, Hungarian, Romanian ș and ț, Vietnamese, Greek ς and σ to "
                  "Σ, Cyrillic, Armenian, Georgian and the rest); ß, ÿ and the dotless ı stay as typed."},
    {"Transition", "How a new name arrives: Cut; Flash (white flash fading in 0.12 s); Glitch (letters jump sideways "
                   "for 0.2 s); Wipe (letters appear left to right in 0.25 s); Zoom (starts 12 % larger and settles "
                   "in 0.25 s). The very first name appears without one."},
    {"Look", "Colours of the letters and of the background, and what the camera does in each (see the looks "
             "sheet). Custom takes the four colours below."},
    {"Font", "One of the twelve display faces built into the module (see the fonts sheet)."},
    {"Fit", "Stretch To Fill: the name fills the frame inside the margin, letters stretched. Fit Inside: natural "
            "proportions, the whole name visible. Fit Height: natural proportions at full height; a long name runs "
            "off both sides."},
    {"Margin", "Empty border on all four sides, as a fraction of the frame height."},
    {"Letter Spacing", "Extra space after each letter, as a fraction of the font size; negative values pull the "
                       "letters together."},
    {"Camera Inside", "How much the camera shows inside the letters; 0 gives the look's flat letter colour."},
    {"Camera Outside", "How much the camera shows around the letters; 0 gives the look's flat background colour."},
    {"Contrast", "Contrast of the camera's brightness before the look colours it; 1 leaves it as it is."},
    {"LED Dots", "Strength of the LED dot-matrix bands inside the letters; the lit bands change with every name."},
    {"Inside Dark", "Custom look: letter colour where the camera is dark."},
    {"Inside Light", "Custom look: letter colour where the camera is light (and the flat letter colour)."},
    {"Outside Dark", "Custom look: background colour where the camera is dark."},
    {"Outside Light", "Custom look: background colour where the camera is light (and the flat background colour)."},
    {"Mix", "Blend with the untouched input: 1 shows the effect alone, 0 the input alone."},
    {"Names File", "A text file with one name per line (see *Names from a file*). Once it has been read, its "
                   "names replace those of \"Names\"; saving the file changes them on the wall within a second "
                   "or two. Empty: the names come from \"Names\"."},
    {"Font File", "A TrueType or OpenType font file (or the first face of a collection; see *Your own font*). "
                  "Its face is made in the background and replaces \"Font\" once it is ready; the control then "
                  "shows the face's family and style. Empty: the face comes from \"Font\"."},
};

} // namespace

std::string controlNote(const std::string& name)
{
    for (const ControlNote& entry : notes) {
        // Compares the characters, not the pointers, and the whole name: "Name" would match
        // neither "Names" nor "Name Time".
        if (name == entry.name)
            return entry.note;
    }
    return {};
}

} // namespace render
