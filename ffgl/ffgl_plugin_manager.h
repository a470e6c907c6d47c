#pragma once
// Parameter metadata and capabilities of a plug-in, as the host queries them.
// The prototype instance answers every metadata call from these records.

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

/// Host-visible description of one parameter.
struct ParamInfo {
    std::string name;                    ///< parameter name
    uint32_t type = FF_TYPE_STANDARD;    ///< FFGL parameter type code
    float defaultValue = 0.0f;           ///< default for every type but text and file
    std::string defaultText;             ///< default for text and file types
    float min = 0.0f;                    ///< lowest value reported by FF_GET_RANGE
    float max = 1.0f;                    ///< highest value reported by FF_GET_RANGE
    std::string group;                   ///< group name, empty when none
    std::vector<ParamElement> elements;  ///< option elements, in order
};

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
    void SetParamInfo(uint32_t index, const char* name, uint32_t type, float defaultValue);
    void SetParamInfo(uint32_t index, const char* name, uint32_t type, bool defaultValue);
    void SetParamInfo(uint32_t index, const char* name, uint32_t type, const char* defaultText);
    void SetOptionParamInfo(uint32_t index, const char* name, uint32_t numElements, float defaultValue);
    void SetParamElementInfo(uint32_t index, uint32_t element, const char* name, float value);
    void SetParamRange(uint32_t index, float min, float max);
    void SetParamGroup(uint32_t index, const char* group);
    /// Replaces a stored default without the 0..1 clamping of standard parameters.
    void SetParamDefault(uint32_t index, float defaultValue);

    void SetMinInputs(uint32_t count) { minInputs = count; }
    void SetMaxInputs(uint32_t count) { maxInputs = count; }
    void SetTimeSupported(bool supported) { timeSupported = supported; }
    void SetTopLeftTextureOrientation(bool supported) { topLeftTextureOrientation = supported; }

private:
    ParamInfo& slot(uint32_t index);

    std::vector<ParamInfo> params;            ///< parameters by host index
    uint32_t minInputs = 1;                   ///< minimum input textures
    uint32_t maxInputs = 1;                   ///< maximum input textures
    bool timeSupported = false;               ///< FF_SET_TIME is taken
    bool topLeftTextureOrientation = false;   ///< top-left texture orientation is handled
};

} // namespace ffgl
