#pragma once
// The loop on view and the method box that shows it: "View" > "Loop" switches the panes, the
// status bar and the shown method box with its solution map together, and a method box that a
// sweep closed comes back with its map only when the map was open.
class CCtrolDoc;

namespace loop_view {

// Whether the shown method box has its solution map open.
bool SolutionMapShown(const CCtrolDoc& doc);
// The method box shown again, its solution map open only when `withMap`.
void ShowMethodBoxAgain(CCtrolDoc& doc, bool withMap);
// The loop on view: 0 the outer loop, 1 the inner one.
void ViewLoop(CCtrolDoc& doc, int loop);

} // namespace loop_view
