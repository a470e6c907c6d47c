/*
 * Draws a contact sheet by rendering one labelled picture per planned cell and composing them into
 * a single image. The plan is made from the plug-in's parameter table, then each cell gets its own
 * plug-in instance, its assignments and a render whose output is read back. One failing cell ends
 * the whole run, and the sheet is composed only once every cell has a picture.
 */
#include "host/tools/sheet_render.h"

#include "host/tools/contact_sheet.h"
#include "host/tools/frame_render.h"
#include "host/tools/progress_bar.h"
#include "host/tools/sheet_plan.h"

#include <algorithm>

namespace host {

bool renderSheet(PluginHost& plugin, const RenderOptions& options,
                 const std::vector<ParameterAssignment>& userSettings, Image& sheet, std::string& error)
{
    SheetPlan plan;
    if (!planSheet(options.sheet, plugin.metadata().parameters, plan, error))
        return false;
    ProgressBar bar(static_cast<int>(plan.cells.size()), !options.quiet);
    std::vector<SheetCell> cells;
    for (const SheetCellPlan& cellPlan : plan.cells) {
        std::vector<ParameterAssignment> assignments;
        if (!resolveSettings(plugin.metadata().parameters, plan.sheetSettings, assignments, error) ||
            !resolveSettings(plugin.metadata().parameters, cellPlan.settings, assignments, error))
            return false;
        // The user's own assignments go to the end of the list, behind those of the sheet and the
        // cell.
        assignments.insert(assignments.end(), userSettings.begin(), userSettings.end());

        SheetCell cell;
        cell.label = cellPlan.label;
        const bool drawn = plugin.instantiate(error) && applyAssignments(plugin, assignments, error) &&
                           renderFrames(plugin, options, false, false,
                                        [&](int, std::string&) {
                                            plugin.readOutput(cell.picture);
                                            return true;
                                        },
                                        error);
        // Runs before the result is looked at, so a failed cell lets go of its instance too and
        // the next cell starts on a new one.
        plugin.deinstantiate();
        if (!drawn) {
            error += " (sheet cell \"" + cellPlan.label + "\")";
            return false;
        }
        cells.push_back(std::move(cell));
        bar.update(static_cast<int>(cells.size()));
    }
    bar.finish();

    SheetLayout layout;
    layout.columns = plan.columns;
    // Label size follows the output height in whole steps: 1080 gives 9 and a gap of 36, while
    // heights below 360 stay at 2 and a gap of 8.
    layout.labelScale = std::max(2, options.height / 120);
    layout.gap = 4 * layout.labelScale;
    sheet = composeSheet(cells, layout);
    return true;
}

} // namespace host
