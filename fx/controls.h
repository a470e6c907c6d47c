#pragma once
// Typed handles of an effect's declared controls. Each holds the control's host
// index; what reading it gives follows from its type, so an effect reads an
// option as its enum and a colour as one value, never as loose floats.

namespace fx {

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

/// Controls that the host shows only while another control selects one option; each
/// control it covers keeps the condition in its description.
struct VisibilityRule {
    int decider = -1;      ///< Option or Bool control whose value decides
    int shownOption = 0;   ///< option index that shows the controls (1 for a switch that is on)
    int first = -1;        ///< first control shown by the rule
    int count = 0;         ///< number of consecutive controls it shows
};

/// A number control.
struct FloatControl {
    int index = -1;   ///< host parameter index
};

/// An on/off switch.
struct SwitchControl {
    int index = -1;   ///< host parameter index
};

/// A trigger, such as a button.
struct EventControl {
    int index = -1;   ///< host parameter index
};

/// A text control.
struct TextControl {
    int index = -1;   ///< host parameter index
};

/// A file chosen in the host's file picker: its path, as the host's text.
struct FileControl {
    int index = -1;   ///< host parameter index
};

/// A choice among labels, read as the option type (an enum, or a table index as int).
template <typename Option>
struct OptionControl {
    int index = -1;   ///< host parameter index
};

/// A colour: three host parameters in a row, red, green and blue.
struct ColorControl {
    int red = -1;     ///< host index of the red channel; green and blue follow
};

/// A colour's value, components 0 to 1.
struct Rgb {
    float r;   ///< red
    float g;   ///< green
    float b;   ///< blue
};

} // namespace fx
