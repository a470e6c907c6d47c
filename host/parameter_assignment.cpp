/*
 * Turns a NAME=VALUE text into a typed value for one parameter. The name selects a table entry,
 * and the entry's type then selects the resolver: verbatim text, option label, switch word or
 * ranged number. The three non-text resolvers share one strict number reader. Each returns false
 * with a message when the value does not fit, so the assignment is meaningful only after true.
 */
#include "host/parameter_assignment.h"

#include "ffgl/ffgl_abi.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

/// Words accepted for switches, with their value.
struct SwitchWord {
    const char* word;   ///< lower-case word
    float value;        ///< 1 on, 0 off
};

constexpr SwitchWord switchWords[] = {
    {"on", 1.0f}, {"off", 0.0f}, {"true", 1.0f}, {"false", 0.0f}, {"yes", 1.0f}, {"no", 0.0f},
};

std::string lowerCase(std::string text)
{
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string formatNumber(double number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

bool resolveOption(const ParameterInfo& parameter, const std::string& valueText, ParameterAssignment& assignment,
                   std::string& error)
{
    // An exact match goes first, so labels that differ only in case can each be reached; among
    // equal labels the first wins.
    for (const OptionElement& element : parameter.elements) {
        if (element.name == valueText) {
            assignment.value = element.value;
            return true;
        }
    }
    const std::string lowered = lowerCase(valueText);
    for (const OptionElement& element : parameter.elements) {
        if (lowerCase(element.name) == lowered) {
            assignment.value = element.value;
            return true;
        }
    }
    double number = 0;
    // Numbers come after labels, so an option labelled "2" is chosen by its label even if its
    // value is something else.
    if (parseNumber(valueText, number)) {
        float lowest = parameter.min;
        float highest = parameter.max;
        // The elements' own values set the range when there are any: values 0, 5 and 2 give 0 to
        // 5. The parameter's min and max serve only an empty list.
        if (!parameter.elements.empty()) {
            lowest = highest = parameter.elements.front().value;
            for (const OptionElement& element : parameter.elements) {
                lowest = std::min(lowest, element.value);
                highest = std::max(highest, element.value);
            }
        }
        if (number < lowest || number > highest) {
            error = "value " + formatNumber(number) + " out of range for option " + quoted(parameter.name) + " (" +
                    formatNumber(lowest) + " to " + formatNumber(highest) + ")";
            return false;
        }
        assignment.value = static_cast<float>(number);
        return true;
    }
    std::string labels;
    for (const OptionElement& element : parameter.elements)
        labels += (labels.empty() ? "" : ", ") + element.name;
    error = "unknown label " + quoted(valueText) + " for option " + quoted(parameter.name) + " (labels: " + labels + ")";
    return false;
}

bool resolveSwitch(const ParameterInfo& parameter, const std::string& valueText, ParameterAssignment& assignment,
                   std::string& error)
{
    const std::string lowered = lowerCase(valueText);
    for (const SwitchWord& entry : switchWords) {
        if (lowered == entry.word) {
            assignment.value = entry.value;
            return true;
        }
    }
    // Anything that is not a listed word must be a number from 0 to 1, so "1" works like "on" and
    // "0.5" passes through as 0.5.
    double number = 0;
    if (!parseNumber(valueText, number)) {
        error = "value " + quoted(valueText) + " for " + parameterTypeName(parameter.type) + " " +
                quoted(parameter.name) + " is not on, off or a number";
        return false;
    }
    if (number < 0.0 || number > 1.0) {
        error = "value " + formatNumber(number) + " out of range for " + quoted(parameter.name) + " (0 to 1)";
        return false;
    }
    assignment.value = static_cast<float>(number);
    return true;
}

bool resolveNumber(const ParameterInfo& parameter, const std::string& valueText, ParameterAssignment& assignment,
                   std::string& error)
{
    double number = 0;
    if (!parseNumber(valueText, number)) {
        error = "value " + quoted(valueText) + " for " + quoted(parameter.name) + " is not a number";
        return false;
    }
    // The range is compared in float, as the plug-in stores it, so that a
    // bound typed as it is listed (e.g. 0.3) is accepted.
    const float value = static_cast<float>(number);
    // The float nearest 0.3 is slightly above the double 0.3, so a double comparison would reject
    // a typed 0.3 against a minimum of 0.3.
    if (value < parameter.min || value > parameter.max) {
        error = "value " + formatNumber(number) + " out of range for " + quoted(parameter.name) + " (" +
                formatNumber(parameter.min) + " to " + formatNumber(parameter.max) + ")";
        return false;
    }
    assignment.value = value;
    return true;
}

} // namespace

bool parseNumber(const std::string& text, double& number)
{
    // strtod skips leading white space by itself, so " 5" has to be turned away here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return false;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "0.5x" fails; "inf", "nan" and an overflowing "1e999"
    // fail the finite test. The number may have been overwritten even when the result is false.
    return end == text.c_str() + text.size() && std::isfinite(number);
}

bool resolveParameterValue(const ParameterInfo& parameter, const std::string& valueText,
                           ParameterAssignment& assignment, std::string& error)
{
    // Starting from a fresh assignment keeps text or a value from an earlier use out of this one;
    // after a failure only the index is filled in.
    assignment = ParameterAssignment{};
    assignment.index = parameter.index;
    // Text is taken as it stands, including an empty one, so this branch cannot fail.
    if (isTextType(parameter.type)) {
        assignment.isText = true;
        assignment.text = valueText;
        return true;
    }
    switch (parameter.type) {
    case ffgl::FF_TYPE_OPTION: return resolveOption(parameter, valueText, assignment, error);
    case ffgl::FF_TYPE_BOOLEAN:
    case ffgl::FF_TYPE_EVENT: return resolveSwitch(parameter, valueText, assignment, error);
    default: return resolveNumber(parameter, valueText, assignment, error);
    }
}

bool parseParameterAssignment(const std::vector<ParameterInfo>& parameters, const std::string& nameAndValue,
                              ParameterAssignment& assignment, std::string& error)
{
    // Only the first equals sign splits, so "Title=a=b" gives the name "Title" and the value
    // "a=b". A leading one would mean an empty name and is refused.
    const size_t equals = nameAndValue.find('=');
    if (equals == std::string::npos || equals == 0) {
        error = "parameter setting " + quoted(nameAndValue) + " is not NAME=VALUE";
        return false;
    }
    const std::string name = nameAndValue.substr(0, equals);
    const int index = findParameter(parameters, name);
    if (index < 0) {
        error = "unknown parameter " + quoted(name);
        return false;
    }
    // The negative index was ruled out above, so the cast cannot wrap. With nothing after the
    // equals sign the value is empty, which text parameters accept and number parsing refuses.
    return resolveParameterValue(parameters[static_cast<size_t>(index)], nameAndValue.substr(equals + 1), assignment,
                                 error);
}

} // namespace host
