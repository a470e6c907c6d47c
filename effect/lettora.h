#pragma once
// The name effect: one name at a time in giant letters filling the frame,
// with the live input showing through them.

#include "fx/fx_plugin.h"

namespace lettora {

/// Host indices of the effect's controls, kept from their declarations.
struct ControlIndices {
    int names = -1;            ///< "Names" text
    int change = -1;           ///< "Change" option
    int nameTime = -1;         ///< "Name Time" seconds
    int nextName = -1;         ///< "Next Name" event
    int order = -1;            ///< "Order" option
    int uppercase = -1;        ///< "Uppercase" switch
    int transition = -1;       ///< "Transition" option
    int look = -1;             ///< "Look" option
    int font = -1;             ///< "Font" option
    int fit = -1;              ///< "Fit" option
    int margin = -1;           ///< "Margin"
    int letterSpacing = -1;    ///< "Letter Spacing"
    int cameraInside = -1;     ///< "Camera Inside"
    int cameraOutside = -1;    ///< "Camera Outside"
    int contrast = -1;         ///< "Contrast"
    int ledDots = -1;          ///< "LED Dots"
    int insideDark = -1;       ///< "Inside Dark" red channel; green and blue follow
    int insideLight = -1;      ///< "Inside Light" red channel
    int outsideDark = -1;      ///< "Outside Dark" red channel
    int outsideLight = -1;     ///< "Outside Light" red channel
    int mix = -1;              ///< "Mix"
};

/// The name effect.
class Lettora : public fx::FxPlugin {
public:
    Lettora();
    ~Lettora() override = default;

    /// Indices of the controls, for readers inside the effect.
    const ControlIndices& controls() const { return control; }

protected:
    bool onInitGL() override;
    void onDeInitGL() override;
    void onRender(const fx::FrameInfo& frame) override;

private:
    void declareControls();

    ControlIndices control;   ///< host indices of the controls
};

} // namespace lettora
