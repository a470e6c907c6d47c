#pragma once
// A one-line progress bar on standard error, drawn only on a terminal.

namespace render {

/// Redraws "[#####.....] done/total frames" in place; silent when stderr is not a terminal.
class ProgressBar {
public:
    /// A bar for `total` steps; shown only when `wanted`, total > 1 and stderr is a terminal.
    ProgressBar(int total, bool wanted);
    /// Shows `done` of the total.
    void update(int done);
    /// Clears the line so later messages start on a clean one.
    void finish();

private:
    int total;            ///< steps in all
    bool visible;         ///< drawing at all
    int lastWidth = -1;   ///< filled cells last drawn, to skip redundant redraws
};

} // namespace render
