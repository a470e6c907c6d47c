/*
 * Draws each planned cell through the plug-in and joins the pictures into one sheet. Every cell
 * gets its own instance, which is taken down before the next cell starts, so no settings carry
 * over. `sheet` is assigned only after all cells have succeeded; the first failure ends the run.
 */
#include "render/sheet_render.h"

#include "render/contact_sheet.h"
#include "render/frame_render.h"
#include "render/progress_bar.h"
#include "render/sheet_plan.h"

#include <algorithm>

namespace render {

bool renderSheet(host::PluginHost& plugin, const RenderOptions& options,
                 const std::vector<host::ParameterAssignment>& userSettings, host::Image& sheet, std::string& error)
{
    SheetPlan plan;
    if (!planSheet(options.sheet, plugin.metadata().parameters, plan, error, options.cells))
        return false;
    ProgressBar bar(static_cast<int>(plan.cells.size()), !options.quiet);
    std::vector<SheetCell> cells;
    for (const SheetCellPlan& cellPlan : plan.cells) {
        std::vector<host::ParameterAssignment> assignments;
        // Resolving needs only the metadata, so a setting that fails here is reported before an
        // instance is made.
        if (!resolveSettings(plugin.metadata().parameters, plan.sheetSettings, assignments, error) ||
            !resolveSettings(plugin.metadata().parameters, cellPlan.settings, assignments, error))
            return false;
        assignments.insert(assignments.end(), userSettings.begin(), userSettings.end());

        SheetCell cell;
        cell.label = cellPlan.label;
        // The chain stops at the first failure, so no frame is rendered unless the assignments
        // were applied.
        const bool drawn = plugin.instantiate(error) && applyAssignments(plugin, assignments, error) &&
                           renderFrames(plugin, options, false, false,
                                        [&](int, std::string&) {
                                            // Each call overwrites the picture, which leaves the
                                            // last frame in the cell.
                                            plugin.readOutput(cell.picture);
                                            return true;
                                        },
                                        error);
        // Runs before `drawn` is tested, so the failure path leaves no instance behind either.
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
    // Whole-number division: a height of 1080 gives scale 9 and gap 36, while heights below 360
    // stay at scale 2 and gap 8.
    layout.labelScale = std::max(2, options.height / 120);
    layout.gap = 4 * layout.labelScale;
    sheet = composeSheet(cells, layout);
    return true;
}

} // namespace render
