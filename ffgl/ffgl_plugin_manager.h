#pragma once
// Parameter descriptions and capabilities of a plug-in, as the host queries them.
// Each parameter has one description, written once when the plug-in declares it;
// the prototype instance answers every metadata call by reading it.

#include "ffgl/ffgl_abi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ffgl {

/// One element of an option parameter.
struct ParamElement {
    std::string name;   ///< label shown by the host
    float value;        ///< value the host writes when the element is chosen
};

/// One condition for a parameter to show in the host's panel.
struct ShowCondition {
    uint32_t decider = 0;    ///< option or switch parameter whose value decides
    int shownOption = 0;     ///< option index that shows the parameter (1 for a switch that is on)
};

/// The one description of a parameter: what the plug-in declares and the host reads.
struct ParamInfo {
    std::string name;                          ///< parameter name
    uint32_t type = FF_TYPE_STANDARD;          ///< FFGL parameter type code
    float defaultValue = 0.0f;                 ///< default for every type but text and file
    std::string defaultText;                   ///< default for text and file types
    float min = 0.0f;                          ///< lowest value, as FF_GET_RANGE reports it
    float max = 1.0f;                          ///< highest value, as FF_GET_RANGE reports it
    std::string group;                         ///< group name, empty when none
    std::vector<ParamElement> elements;        ///< option elements, in order
    std::vector<const char*> fileExtensions;   ///< a file parameter's extensions without the dot, texts of static storage
    std::vector<ShowCondition> shownWhile;     ///< shown only while every condition holds; empty: always
};

/// True for the types whose values travel as text (text and file).
inline bool travelsAsText(uint32_t type)
{
    return type == FF_TYPE_TEXT || type == FF_TYPE_FILE;
}

/// Metadata registry of a plug-in: parameters, input counts and capabilities.
class CFFGLPluginManager {
public:
    CFFGLPluginManager() = default;
    virtual ~CFFGLPluginManager() = default;

    /// Number of registered parameters.
    uint32_t GetNumParams() const { return static_cast<uint32_t>(params.size()); }
    /// The parameter at index, or null when there is none.
    const ParamInfo* GetParamInfo(uint32_t index) const;
    /// True when the parameter exists and travels as text (text and file types).
    bool IsTextParam(uint32_t index) const;

    /// Minimum number of input textures.
    uint32_t GetMinInputs() const { return minInputs; }
    /// Maximum number of input textures.
    uint32_t GetMaxInputs() const { return maxInputs; }
    /// Whether the plug-in takes FF_SET_TIME.
    bool GetTimeSupported() const { return timeSupported; }
    /// Whether the plug-in handles top-left texture orientation.
    bool GetTopLeftTextureOrientation() const { return topLeftTextureOrientation; }

protected:
    /// Appends a parameter's description; returns its host index.
    uint32_t AddParam(ParamInfo info);
    /// Adds a condition for the parameter at index to show; ignored for an unknown index.
    void AddShowCondition(uint32_t index, ShowCondition condition);

    void SetMinInputs(uint32_t count) { minInputs = count; }
    void SetMaxInputs(uint32_t count) { maxInputs = count; }
    void SetTimeSupported(bool supported) { timeSupported = supported; }
    void SetTopLeftTextureOrientation(bool supported) { topLeftTextureOrientation = supported; }

private:
    std::vector<ParamInfo> params;            ///< parameters by host index
    uint32_t minInputs = 1;                   ///< minimum input textures
    uint32_t maxInputs = 1;                   ///< maximum input textures
    bool timeSupported = false;               ///< FF_SET_TIME is taken
    bool topLeftTextureOrientation = false;   ///< top-left texture orientation is handled
};

} // namespace ffgl
