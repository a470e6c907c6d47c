/*
 * Finds out which option and switch values show or hide other parameters by writing them to a live
 * instance and watching the answers. The state on the new instance is the fixed reference, and a
 * second record follows the plug-in's visibility events from there. After each write the events
 * are taken first, then every parameter is asked, so a difference between record and answer means
 * an unannounced change. Each value is undone before the next is tried, and what was learned can
 * then be put into words for a listing.
 */
#include "host/visibility_probe.h"

#include "ffgl/ffgl_abi.h"

namespace host {

namespace {

/// A value worth choosing for a decider, and how it reads.
struct Choice {
    float value;         ///< value to write
    std::string label;   ///< option label, or "on" / "off"
};

// Lists the values to try besides the default. A switch counts as on above 0.5, so a default of 1
// yields the single choice 0, "off". Other parameter types yield an empty list and are therefore
// never tried as deciders.
std::vector<Choice> otherChoices(const ParameterInfo& parameter)
{
    std::vector<Choice> choices;
    if (parameter.type == ffgl::FF_TYPE_OPTION) {
        for (const OptionElement& element : parameter.elements) {
            if (element.value != parameter.defaultValue)
                choices.push_back({element.value, element.name});
        }
    } else if (parameter.type == ffgl::FF_TYPE_BOOLEAN) {
        const bool on = parameter.defaultValue > 0.5f;
        choices.push_back({on ? 0.0f : 1.0f, on ? "off" : "on"});
    }
    return choices;
}

/// Takes the queued events and updates `shown` for every parameter flagged as shown or hidden.
bool followEvents(PluginHost& plugin, std::vector<int>& shown, std::vector<bool>& flagged, std::string& error)
{
    std::vector<ffgl::ParamEvent> events;
    if (!plugin.drainParameterEvents(probeEventCapacity, events)) {
        error = "the plug-in refused FF_GET_PARAMETER_EVENTS";
        return false;
    }
    for (const ffgl::ParamEvent& event : events) {
        // The number comes from the plug-in, so it is checked against the table before it is used
        // as an index.
        if ((event.eventFlags & ffgl::FF_EVENT_FLAG_VISIBILITY) == 0 || event.ParameterNumber >= shown.size())
            continue;
        // The event only says that visibility may have changed; the new state is asked for.
        shown[event.ParameterNumber] = plugin.parameterVisibility(event.ParameterNumber);
        flagged[event.ParameterNumber] = true;
    }
    return true;
}

/// Asks every parameter's visibility: a change that no event announced is an error.
bool checkEveryParameter(PluginHost& plugin, const std::vector<ParameterInfo>& parameters,
                         const std::vector<int>& shown, const std::string& after, std::string& error)
{
    for (size_t index = 0; index < parameters.size(); ++index) {
        if (plugin.parameterVisibility(static_cast<uint32_t>(index)) != shown[index]) {
            // The record holds the state before the change, so a recorded 1 means the parameter
            // has just been hidden.
            error = "\"" + parameters[index].name + "\" was " + (shown[index] == 1 ? "hidden" : "shown") + " after " +
                    after + " without a visibility event";
            return false;
        }
    }
    return true;
}

} // namespace

bool probeVisibility(PluginHost& plugin, std::vector<ParameterInfo>& parameters, std::string& error)
{
    if (!plugin.instantiated()) {
        error = "probing visibility needs an instantiated plug-in";
        return false;
    }
    // A plug-in older than FFGL 2.1 keeps no event queue: its parameters are always shown.
    uint32_t pending = 0;
    // Success here leaves the switch lists as they were.
    if (!plugin.pendingParameterEvents(pending))
        return true;
    std::vector<int> start(parameters.size());
    for (size_t index = 0; index < parameters.size(); ++index) {
        start[index] = plugin.parameterVisibility(static_cast<uint32_t>(index));
        // The answer given without an instance must match the live one, because the listing later
        // words its text from shownAtStart. A value other than 0 or 1 fails here too.
        if (start[index] != (parameters[index].shownAtStart ? 1 : 0)) {
            error = "\"" + parameters[index].name + "\" is " +
                    (start[index] == 1 ? "shown" : start[index] == 0 ? "hidden" : "neither shown nor hidden") +
                    " on a new instance, but " + (parameters[index].shownAtStart ? "shown" : "hidden") +
                    " by the answer without an instance";
            return false;
        }
    }
    // From here on only this copy moves; the start state stays as the yardstick for every decider.
    std::vector<int> shown = start;
    std::vector<bool> flagged(parameters.size(), false);
    // Takes events already queued by the new instance, so that they are not counted towards the
    // first write.
    if (!followEvents(plugin, shown, flagged, error))
        return false;

    for (size_t decider = 0; decider < parameters.size(); ++decider) {
        // This reference stays valid while switches are recorded below, since that grows a list
        // inside an element and never the parameter vector itself.
        const ParameterInfo& parameter = parameters[decider];
        for (const Choice& choice : otherChoices(parameter)) {
            const std::string setting = "\"" + parameter.name + "\" = " + choice.label;
            std::fill(flagged.begin(), flagged.end(), false);
            if (!plugin.setParameter(static_cast<uint32_t>(decider), choice.value, error) ||
                !followEvents(plugin, shown, flagged, error) ||
                !checkEveryParameter(plugin, parameters, shown, "setting " + setting, error))
                return false;
            for (size_t index = 0; index < parameters.size(); ++index) {
                // Compared with the start, not with the previous value: if "Look" has two values
                // that both reveal a parameter, both are recorded for it.
                if (shown[index] != start[index])
                    parameters[index].switches.push_back(
                        VisibilitySwitch{static_cast<uint32_t>(decider), choice.value, choice.label});
            }
            // Going back to the default between values means each is tried alone against the
            // defaults; combinations of deciders are not explored.
            if (!plugin.setParameter(static_cast<uint32_t>(decider), parameter.defaultValue, error) ||
                !followEvents(plugin, shown, flagged, error) ||
                !checkEveryParameter(plugin, parameters, shown, "setting \"" + parameter.name + "\" back", error))
                return false;
            for (size_t index = 0; index < parameters.size(); ++index) {
                // The check above only proves that changes were announced. A parameter that stays
                // flipped with a proper event passes it and is caught here.
                if (shown[index] != start[index]) {
                    error = "\"" + parameters[index].name + "\" did not come back when \"" + parameter.name +
                            "\" was set back to its default";
                    return false;
                }
            }
        }
    }
    return true;
}

// Puts the recorded switches into words, grouped by decider: values Custom and Free of "Look",
// then "on" of "Mode", read: while "Look" is Custom or Free; "Mode" is on.
std::string visibilityText(const ParameterInfo& parameter, const std::vector<ParameterInfo>& parameters)
{
    if (parameter.switches.empty())
        return parameter.shownAtStart ? "always" : "never";
    std::string text = parameter.shownAtStart ? "except while " : "while ";
    for (size_t i = 0; i < parameter.switches.size(); ++i) {
        const VisibilitySwitch& flip = parameter.switches[i];
        // Only neighbouring entries are merged, which suffices because the probe records all
        // values of one decider before moving to the next.
        const bool sameDecider = i > 0 && parameter.switches[i - 1].decider == flip.decider;
        if (sameDecider) {
            text += " or " + flip.label;
            continue;
        }
        // A decider index outside the given table is named "?" instead of being looked up.
        const std::string decider = flip.decider < parameters.size() ? parameters[flip.decider].name : "?";
        text += (i > 0 ? "; " : "") + ("\"" + decider + "\" is " + flip.label);
    }
    return text;
}

} // namespace host
