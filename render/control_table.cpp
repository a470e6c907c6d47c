/*
 * Turns the module's metadata into a Markdown table, one row at a time. formatControlTable walks
 * the parameters in order, merges three neighbours that form a colour, and lets describe fill in
 * kind, default and range for the others. It then adds the note from controlNote and the words
 * from host::visibilityText. Text that comes from the module or the notes goes through cell on its
 * way into the row.
 */
#include "render/control_table.h"

#include "ffgl/ffgl_abi.h"
#include "render/metadata_listing.h"
#include "render/control_notes.h"
#include "host/visibility_probe.h"

#include <cstdio>
#include <vector>

namespace render {

namespace {

/// A cell's text with the characters Markdown tables treat specially escaped.
std::string cell(const std::string& text)
{
    std::string out;
    // A bare `|` would end the cell and a line break would end the row, so `A|B` becomes `A\|B`
    // and a line break becomes a space.
    for (char c : text) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

// The name of the first option whose value equals `value` exactly, or the plain number when no
// option has it.
std::string labelOf(const host::ParameterInfo& parameter, float value)
{
    for (const host::OptionElement& element : parameter.elements) {
        if (element.value == value)
            return element.name;
    }
    return formatNumber(value);
}

/// True when parameters [i, i + 2] are the red, green and blue channels of one colour.
bool isColourAt(const std::vector<host::ParameterInfo>& parameters, size_t i)
{
    // Adding to i, rather than subtracting from size(), keeps the unsigned arithmetic from
    // wrapping when the list holds fewer than two parameters.
    return i + 2 < parameters.size() && parameters[i].type == ffgl::FF_TYPE_RED &&
           parameters[i + 1].type == ffgl::FF_TYPE_GREEN && parameters[i + 2].type == ffgl::FF_TYPE_BLUE;
}

/// The row's kind, default and range cells for a single parameter.
void describe(const host::ParameterInfo& parameter, std::string& kind, std::string& defaultText, std::string& range)
{
    switch (parameter.type) {
    case ffgl::FF_TYPE_TEXT:
        kind = "text";
        defaultText = "`" + parameter.defaultText + "`";
        range = "any text";
        return;
    case ffgl::FF_TYPE_OPTION: {
        kind = "choice";
        defaultText = labelOf(parameter, parameter.defaultValue);
        // Must start empty: the loop puts a comma only before names that follow another, as in `A,
        // B, C`.
        range.clear();
        for (const host::OptionElement& element : parameter.elements)
            range += (range.empty() ? "" : ", ") + element.name;
        return;
    }
    case ffgl::FF_TYPE_BOOLEAN:
        kind = "switch";
        defaultText = parameter.defaultValue > 0.5f ? "on" : "off";
        range = "on, off";
        return;
    case ffgl::FF_TYPE_EVENT:
        kind = "button";
        defaultText = "-";
        range = "-";
        return;
    default:
        kind = "number";
        defaultText = formatNumber(parameter.defaultValue);
        range = formatNumber(parameter.min) + " to " + formatNumber(parameter.max);
        return;
    }
}

} // namespace

bool formatControlTable(const host::PluginMetadata& metadata, std::string& table, std::string& error)
{
    const std::vector<host::ParameterInfo>& parameters = metadata.parameters;
    table = "| # | Control | Group | Kind | Default | Range or choices | Shown | What it does |\n"
            "|---|---|---|---|---|---|---|---|\n";
    for (size_t i = 0; i < parameters.size(); ++i) {
        const host::ParameterInfo& parameter = parameters[i];
        std::string index = std::to_string(parameter.index);
        std::string kind;
        std::string defaultText;
        std::string range;
        if (isColourAt(parameters, i)) {
            // Red at index 12 and blue at 14 give `12-14`.
            index += "-" + std::to_string(parameters[i + 2].index);
            kind = "colour (red, green, blue)";
            defaultText = formatNumber(parameter.defaultValue) + ", " + formatNumber(parameters[i + 1].defaultValue) + ", " +
                          formatNumber(parameters[i + 2].defaultValue);
            range = formatNumber(parameter.min) + " to " + formatNumber(parameter.max) + " each";
            // Steps over green and blue. `parameter` still refers to red, so the name, group and
            // visibility below are red's.
            i += 2;
        } else {
            describe(parameter, kind, defaultText, range);
        }
        const std::string note = controlNote(parameter.name);
        // On failure `table` keeps the header and the rows made so far, so a caller must not use
        // it after false.
        if (note.empty()) {
            error = "no description for control \"" + parameter.name + "\" (add it to render/control_notes.cpp)";
            return false;
        }
        table += "| " + index + " | " + cell(parameter.name) + " | " + cell(parameter.group) + " | " + kind + " | " +
                 cell(defaultText) + " | " + cell(range) + " | " + cell(host::visibilityText(parameter, parameters)) + " | " +
                 cell(note) + " |\n";
    }
    return true;
}

} // namespace render
