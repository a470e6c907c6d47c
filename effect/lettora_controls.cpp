#include "effect/lettora.h"

#include "effect/look_table.h"
#include "effect/name_fit.h"
#include "effect/name_scheduler.h"
#include "effect/transitions.h"
#include "fonts/font_catalogue.h"

#include <string>
#include <vector>

namespace lettora {

namespace {

/// What the host's file picker offers for "Names File".
const char* const namesFileExtensions[] = {"txt"};
/// What it offers for "Font File": TrueType, OpenType and collections (their first face).
const char* const fontFileExtensions[] = {"ttf", "otf", "ttc"};

const char* const defaultNames = "ZAVIK TORRA MELVO QUINA DARSO BELKA FENRO ISTA";

std::vector<std::string> fontLabels()
{
    std::vector<std::string> labels;
    for (int index = 0; index < fonts::fontCount(); ++index)
        labels.emplace_back(fonts::fontDisplayName(index));
    return labels;
}

std::vector<std::string> lookLabels()
{
    std::vector<std::string> labels;
    for (int index = 0; index < lookCount; ++index)
        labels.emplace_back(lookTable[index].name);
    return labels;
}

} // namespace

void Lettora::declareControls()
{
    control.names = declareText("Names", defaultNames, "Names");
    control.change = declareOption("Change", changeLabels, ChangeEveryBar, "Names");
    control.nameTime = declareFloat("Name Time", 1.5f, 0.2f, 10.0f, "Names");
    control.nextName = declareEvent("Next Name", "Names");
    control.order = declareOption("Order", orderLabels, OrderInList, "Names");
    control.uppercase = declareBool("Uppercase", true, "Names");
    control.transition = declareOption("Transition", transitionLabels, TransitionFlash, "Names");
    control.look = declareOption("Look", lookLabels(), 0, "Look");
    control.font = declareOption("Font", fontLabels(), 0, "Look");
    control.fit = declareOption("Fit", fitLabels, FitStretch, "Look");
    control.margin = declareFloat("Margin", 0.03f, 0.0f, 0.3f, "Look");
    control.letterSpacing = declareFloat("Letter Spacing", 0.02f, -0.1f, 0.4f, "Look");
    control.cameraInside = declareFloat("Camera Inside", 1.0f, 0.0f, 1.0f, "Look");
    control.cameraOutside = declareFloat("Camera Outside", 0.35f, 0.0f, 1.0f, "Look");
    control.contrast = declareFloat("Contrast", 1.25f, 0.3f, 3.0f, "Look");
    control.ledDots = declareFloat("LED Dots", 0.5f, 0.0f, 1.0f, "Look");
    control.insideDark = declareColor("Inside Dark", 0.0f, 0.0f, 0.05f, "Custom Colors");
    control.insideLight = declareColor("Inside Light", 1.0f, 1.0f, 1.0f, "Custom Colors");
    control.outsideDark = declareColor("Outside Dark", 0.0f, 0.0f, 0.0f, "Custom Colors");
    control.outsideLight = declareColor("Outside Light", 0.9f, 0.1f, 0.12f, "Custom Colors");
    control.mix = declareFloat("Mix", 1.0f, 0.0f, 1.0f, "Output");
    // Appended after the last control, so that hosts' saved compositions keep their indices.
    control.namesFile = declareFile("Names File", namesFileExtensions, "Names");
    control.fontFile = declareFile("Font File", fontFileExtensions, "Look");

    // The host's panel shows a control only while it has an effect: "Name Time" drives only
    // the timer, and the four colours (twelve channels) only the "Custom" look.
    constexpr int colourChannels = 4 * 3;
    showOnlyWhile({control.change.index, ChangeTimer, control.nameTime.index, 1});
    showOnlyWhile({control.look.index, customLook, control.insideDark.red, colourChannels});
    finishParameters();
}

} // namespace lettora
