#pragma once
// What a host learns about a plug-in before using it: identity, capabilities
// and the parameter table.

#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// Identity of a plug-in, from FF_GET_INFO and FF_GET_EXTENDED_INFO.
struct PluginIdentity {
    std::string uniqueId;          ///< four-character plug-in code
    std::string name;              ///< display name (at most 16 characters)
    uint32_t apiMajor = 0;         ///< FFGL API major version
    uint32_t apiMinor = 0;         ///< FFGL API minor version
    uint32_t pluginType = 0;       ///< 0 effect, 1 source, 2 mixer
    bool hasExtendedInfo = false;  ///< FF_GET_EXTENDED_INFO answered a record
    uint32_t versionMajor = 0;     ///< plug-in version, major
    uint32_t versionMinor = 0;     ///< plug-in version, minor
    std::string description;       ///< one-line description
    std::string about;             ///< maker line
};

/// Capabilities from FF_GET_PLUGIN_CAPS.
struct PluginCapabilities {
    bool setTime = false;             ///< takes FF_SET_TIME
    uint32_t minInputs = 0;           ///< minimum input textures
    uint32_t maxInputs = 0;           ///< maximum input textures
    bool topLeftOrientation = false;  ///< accepts top-left texture orientation
};

/// One element (label) of an option parameter.
struct OptionElement {
    std::string name;   ///< label shown to the user
    float value = 0;    ///< value sent when the label is chosen
};

/// A value of another parameter under which a parameter's visibility differs from its start.
struct VisibilitySwitch {
    uint32_t decider = 0;   ///< index of the parameter set to the value
    float value = 0;        ///< the value
    std::string label;      ///< how the value reads: its option label, or "on" / "off"
};

/// One host parameter as the host sees it.
struct ParameterInfo {
    uint32_t index = 0;                   ///< host parameter index
    std::string name;                     ///< parameter name
    uint32_t type = 0;                    ///< FFGL parameter type code
    float defaultValue = 0;               ///< default for non-text types
    std::string defaultText;              ///< default for text and file types
    float min = 0;                        ///< lowest accepted value
    float max = 1;                        ///< highest accepted value
    std::string group;                    ///< group name, empty when none
    std::vector<OptionElement> elements;  ///< labels of an option parameter
    std::vector<std::string> fileExtensions;   ///< a file parameter's extensions, without the dot
    bool shownAtStart = true;             ///< FF_GET_PARAMETER_VISIBILITY without an instance
    std::vector<VisibilitySwitch> switches;   ///< values of others that flip its visibility (probeVisibility)
};

/// Everything a host reads about a plug-in before instantiating it.
struct PluginMetadata {
    PluginIdentity identity;                  ///< who the plug-in is
    PluginCapabilities capabilities;          ///< what it supports
    std::vector<ParameterInfo> parameters;    ///< the parameter table in index order
};

/// Name of an FFGL parameter type code ("standard", "option", ...; "type N" when unknown).
std::string parameterTypeName(uint32_t type);

/// Name of an FFGL plug-in type code ("effect", "source", "mixer").
std::string pluginTypeName(uint32_t type);

/// True for the types whose value is a text pointer (text and file).
bool isTextType(uint32_t type);

/// Index of the parameter with this name: exact match first, then a unique case-insensitive one; -1 when none.
int findParameter(const std::vector<ParameterInfo>& parameters, const std::string& name);

} // namespace host
