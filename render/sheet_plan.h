#pragma once
// What a contact sheet shows: one cell per label of an option control of the
// module ("Look" or "Font"), or the cells the caller describes, with the
// settings that make each cell.

#include "host/plugin_metadata.h"

#include <string>
#include <vector>

namespace render {

/// The sheets the tool can draw.
enum class SheetKind {
    none,    ///< no sheet: plain frames
    looks,   ///< one cell per "Look" label
    fonts,   ///< one cell per "Font" label, each with one name
    cells,   ///< the cells given on the command line (--cell, --cell-set), each name at its proportions
};

/// One cell: its label and the "NAME=VALUE" settings that make it.
struct SheetCellPlan {
    std::string label;                  ///< drawn under the cell
    std::vector<std::string> settings;  ///< applied after the sheet's own, before the user's
};

/// A whole sheet.
struct SheetPlan {
    std::vector<std::string> sheetSettings;   ///< applied to every cell first
    std::vector<SheetCellPlan> cells;         ///< in the option's label order
    int columns = 4;                          ///< cells per row
};

/// "looks", "fonts" or "cells"; false for anything else.
bool parseSheetKind(const std::string& text, SheetKind& kind);

/// Builds the plan from the module's own parameter table, so the sheet
/// follows the module's labels, or for `cells` from `given`; false with
/// `error` when a control is missing or no cell is given.
bool planSheet(SheetKind kind, const std::vector<host::ParameterInfo>& parameters, SheetPlan& plan, std::string& error,
               const std::vector<SheetCellPlan>& given = {});

} // namespace render
