#pragma once
// For the start-up benchmark: with DRAVOLINE_REPORT_FIRST_PAINT set in the environment, the
// program writes "painted" and a newline to standard output when its main window has been painted
// for the first time, and then ends. Without the variable nothing is watched.
namespace dv::shell {
void ReportFirstPaintIfAsked();
}
