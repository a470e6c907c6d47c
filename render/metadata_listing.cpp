/*
 * Turns a plug-in's metadata record into a plain-text report: identity and capability lines first,
 * then a table with one row per parameter. Small helpers turn a parameter into the text of a
 * single cell. The table needs two passes, because a column's width is known only once all of its
 * cells exist: the rows are collected, then measured, then laid out by one shared line builder.
 * Nothing is printed or kept here; the caller receives the finished string.
 */
#include "render/metadata_listing.h"

#include "ffgl/ffgl_abi.h"
#include "host/visibility_probe.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace render {

std::string formatNumber(float value)
{
    // %g keeps at most six significant digits, so 1234567 becomes 1.23457e+06, and the longest
    // result stays well under 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

namespace {

std::string defaultText(const host::ParameterInfo& parameter)
{
    if (host::isTextType(parameter.type))
        return "\"" + parameter.defaultText + "\"";
    std::string text = formatNumber(parameter.defaultValue);
    for (const host::OptionElement& element : parameter.elements) {
        // The comparison is exact and the first match wins: a default of 2 with an element of
        // value 2 named Neon gives "2 (Neon)". Without a match the bare number stands.
        if (element.value == parameter.defaultValue)
            return text + " (" + element.name + ")";
    }
    return text;
}

std::string rangeText(const host::ParameterInfo& parameter)
{
    if (host::isTextType(parameter.type))
        return "-";
    return formatNumber(parameter.min) + " to " + formatNumber(parameter.max);
}

std::string labelsText(const host::ParameterInfo& parameter)
{
    std::string text;
    // An empty text marks the first element, so the separator lands only between elements: values
    // 0 and 1 named Off and On give "0 Off | 1 On".
    for (const host::OptionElement& element : parameter.elements)
        text += (text.empty() ? "" : " | ") + formatNumber(element.value) + " " + element.name;
    return text;
}

std::string padded(const std::string& text, size_t width)
{
    // Text at or beyond the width comes back uncut, which also keeps the unsigned subtraction from
    // wrapping around.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

} // namespace

std::string formatMetadataListing(const host::PluginMetadata& metadata)
{
    const host::PluginIdentity& identity = metadata.identity;
    const host::PluginCapabilities& capabilities = metadata.capabilities;
    std::string out = identity.name + " [" + identity.uniqueId + "] " + host::pluginTypeName(identity.pluginType) +
                      ", FFGL " + std::to_string(identity.apiMajor) + "." + std::to_string(identity.apiMinor);
    if (identity.hasExtendedInfo)
        out += ", version " + std::to_string(identity.versionMajor) + "." + std::to_string(identity.versionMinor);
    out += "\n";
    if (!identity.description.empty())
        out += "  " + identity.description + "\n";
    if (!identity.about.empty())
        out += "  " + identity.about + "\n";
    out += "inputs " + std::to_string(capabilities.minInputs) + " to " + std::to_string(capabilities.maxInputs) +
           ", set time " + (capabilities.setTime ? "yes" : "no") + ", top-left textures " +
           (capabilities.topLeftOrientation ? "yes" : "no") + "\n";
    out += "parameters: " + std::to_string(metadata.parameters.size()) + "\n";

    const std::vector<std::string> headings = {"index", "name", "type", "default", "range", "group", "shown", "labels"};
    std::vector<std::vector<std::string>> rows;
    for (const host::ParameterInfo& parameter : metadata.parameters) {
        rows.push_back({std::to_string(parameter.index), parameter.name, host::parameterTypeName(parameter.type),
                        defaultText(parameter), rangeText(parameter), parameter.group.empty() ? "-" : parameter.group,
                        host::visibilityText(parameter, metadata.parameters), labelsText(parameter)});
    }
    std::vector<size_t> widths;
    for (const std::string& heading : headings)
        widths.push_back(heading.size());
    // The widths start at the heading sizes and grow to the longest cell. A row must not hold more
    // cells than there are headings, since its column number indexes the widths directly.
    for (const std::vector<std::string>& row : rows) {
        for (size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (size_t column = 0; column < cells.size(); ++column) {
            const bool last = column + 1 == cells.size();
            text += last ? cells[column] : padded(cells[column], widths[column] + 2);
        }
        // A parameter without labels ends in an empty cell, which would leave the padding of the
        // column before it at the end of the line.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text + "\n";
    };
    out += line(headings);
    for (const std::vector<std::string>& row : rows)
        out += line(row);
    return out;
}

} // namespace render
