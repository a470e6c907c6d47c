#pragma once
// Turning a user's "NAME=VALUE" into the value a host sends: numbers checked
// against the parameter's range, option labels, on/off words and texts.

#include "host/plugin_metadata.h"

#include <string>
#include <vector>

namespace host {

/// A parameter value ready to send.
struct ParameterAssignment {
    uint32_t index = 0;   ///< host parameter index
    bool isText = false;  ///< send `text` by pointer instead of `value`
    float value = 0;      ///< float value for non-text parameters
    std::string text;     ///< text for text and file parameters
};

/// Converts `valueText` for `parameter`; `error` names the parameter and what was wrong.
bool resolveParameterValue(const ParameterInfo& parameter, const std::string& valueText,
                           ParameterAssignment& assignment, std::string& error);

/// Parses "NAME=VALUE" against the table (name lookup as `findParameter`).
bool parseParameterAssignment(const std::vector<ParameterInfo>& parameters, const std::string& nameAndValue,
                              ParameterAssignment& assignment, std::string& error);

/// Reads a whole text as a finite number; false for anything else.
bool parseNumber(const std::string& text, double& number);

} // namespace host
