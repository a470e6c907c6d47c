#pragma once
// Kinds and descriptions of an effect's controls.

#include <cstdint>
#include <string>
#include <vector>

namespace fx {

/// Kind of an effect control; fixes its host type and how writes are clamped.
enum class ParamKind : int32_t {
    Float = 0,
    Option = 1,
    Bool = 2,
    Event = 3,
    Text = 4,
    ColorRed = 5,
    ColorGreen = 6,
    ColorBlue = 7,
};

/// Description of one control.
struct ParamRecord {
    ParamKind kind = ParamKind::Float;   ///< kind of control
    std::string name;                    ///< host name
    float min = 0.0f;                    ///< lowest stored value
    float max = 1.0f;                    ///< highest stored value
    std::vector<std::string> labels;     ///< option labels, empty unless Option
};

/// Controls that the host shows only while another control selects one option; the
/// effect declares these, the registry keeps the controls' visibility up to date.
struct VisibilityRule {
    int decider = -1;      ///< Option or Bool control whose value decides
    int shownOption = 0;   ///< option index that shows the controls (1 for a switch that is on)
    int first = -1;        ///< first control shown by the rule
    int count = 0;         ///< number of consecutive controls it shows
};

/// Index of the option a stored value selects: the value plus 0.5, truncated toward zero.
inline int optionIndex(float value)
{
    return static_cast<int>(value + 0.5f);
}

/// Whether a switch value is on.
inline bool switchOn(float value)
{
    return value > 0.5f;
}

} // namespace fx
