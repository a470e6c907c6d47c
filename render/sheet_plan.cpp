/*
 * Turns a sheet kind into a list of cells, each a label with the settings that produce it, without
 * drawing anything. planSheet either copies the caller's cells or walks the labels of an option
 * parameter, so it needs the parameter table but no running instance. The helpers in the unnamed
 * namespace look parameters up and split the default names. A failure comes back as false with a
 * message in `error`.
 */
#include "render/sheet_plan.h"

namespace render {

namespace {

/// The words of a text, split at spaces.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> result;
    std::string word;
    // The added space ends the last word, which would otherwise never be pushed. Runs of spaces
    // give no empty words.
    for (char c : text + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            result.push_back(word);
            word.clear();
        }
    }
    return result;
}

/// The parameter `findParameter` finds by name, or null.
const host::ParameterInfo* parameterNamed(const std::vector<host::ParameterInfo>& parameters, const char* name)
{
    // A negative index means not found and is tested before the cast, which would turn it into a
    // huge unsigned number. The index is compared with each entry's own `index`, not used as a
    // position in the vector.
    const int index = host::findParameter(parameters, name);
    for (const host::ParameterInfo& parameter : parameters) {
        if (index >= 0 && parameter.index == static_cast<uint32_t>(index))
            return &parameter;
    }
    return nullptr;
}

// The result points into `parameters`, so it must not outlive that vector. A parameter without
// elements counts as missing, since it would give a sheet without cells.
const host::ParameterInfo* optionControl(const std::vector<host::ParameterInfo>& parameters, const char* name,
                                   std::string& error)
{
    const host::ParameterInfo* parameter = parameterNamed(parameters, name);
    if (parameter == nullptr || parameter->elements.empty()) {
        error = std::string("the module has no option parameter \"") + name + "\" to make a sheet of";
        return nullptr;
    }
    return parameter;
}

} // namespace

// The match is case-sensitive, and `kind` keeps its old value when the text is unknown.
bool parseSheetKind(const std::string& text, SheetKind& kind)
{
    if (text == "looks")
        kind = SheetKind::looks;
    else if (text == "fonts")
        kind = SheetKind::fonts;
    else if (text == "cells")
        kind = SheetKind::cells;
    else
        return false;
    return true;
}

bool planSheet(SheetKind kind, const std::vector<host::ParameterInfo>& parameters, SheetPlan& plan, std::string& error,
               const std::vector<SheetCellPlan>& given)
{
    // Every return of false comes before the plan is filled, so a failed call leaves it at its
    // defaults.
    plan = SheetPlan{};
    if (kind == SheetKind::cells) {
        if (given.empty()) {
            error = "a sheet of cells needs at least one --cell";
            return false;
        }
        plan.columns = 3;
        plan.sheetSettings = {"Fit=Fit Inside"};
        plan.cells = given;
        return true;
    }
    if (kind == SheetKind::looks) {
        const host::ParameterInfo* look = optionControl(parameters, "Look", error);
        if (look == nullptr)
            return false;
        plan.columns = 5;
        for (const host::OptionElement& element : look->elements)
            plan.cells.push_back(SheetCellPlan{element.name, {look->name + "=" + element.name}});
        return true;
    }
    if (kind == SheetKind::fonts) {
        const host::ParameterInfo* font = optionControl(parameters, "Font", error);
        if (font == nullptr)
            return false;
        // Each face at its own proportions, one of the default names in each cell.
        plan.columns = 4;
        plan.sheetSettings = {"Fit=Fit Inside"};
        const host::ParameterInfo* namesControl = parameterNamed(parameters, "Names");
        std::vector<std::string> names = namesControl != nullptr ? words(namesControl->defaultText) : std::vector<std::string>{};
        // The fallback also keeps the modulo below from dividing by zero.
        if (names.empty())
            names = {"LETTORA"};
        for (size_t i = 0; i < font->elements.size(); ++i) {
            const std::string& label = font->elements[i].name;
            // Names repeat in turn: with three names, the fourth face (i = 3) takes names[0]
            // again.
            plan.cells.push_back(SheetCellPlan{label, {font->name + "=" + label, "Names=" + names[i % names.size()]}});
        }
        return true;
    }
    error = "no sheet chosen";
    return false;
}

} // namespace render
