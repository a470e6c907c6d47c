#pragma once
// Typed handles of an effect's declared controls. Each holds the control's host
// index; what reading it gives follows from its type, so an effect reads an
// option as its enum and a colour as one value, never as loose floats.

namespace fx {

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
