/*
 * Draws a bar that overwrites itself on one line by starting each redraw with a carriage return.
 * Visibility is decided once at construction, and a hidden bar ignores the later calls.
 */
#include "render/progress_bar.h"

#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace render {

namespace {

constexpr int barCells = 40;

bool standardErrorIsTerminal()
{
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

} // namespace

ProgressBar::ProgressBar(int total, bool wanted) : total(total), visible(wanted && total > 1 && standardErrorIsTerminal())
{
}

void ProgressBar::update(int done)
{
    if (!visible)
        return;
    // Rounds down: 25 of 100 steps fill 10 of the 40 cells. A visible bar has a total above 1, so
    // the division is defined; `done` must stay within 0 and the total, or a cell count below
    // turns negative.
    const int filled = done * barCells / total;
    if (filled == lastWidth && done != total)
        return;
    lastWidth = filled;
    const std::string bar = std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(barCells - filled), '.');
    std::fprintf(stderr, "\r[%s] %d/%d frames", bar.c_str(), done, total);
    std::fflush(stderr);
}

void ProgressBar::finish()
{
    if (!visible)
        return;
    std::fprintf(stderr, "\r%*s\r", barCells + 32, "");
    std::fflush(stderr);
}

} // namespace render
