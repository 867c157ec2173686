// The context menus of the design window's panes. Each table holds one popup; the pane tracks
// that first popup at the pointer with itself as owner, so that a chosen command reaches the pane
// and then the document.
#include "shell/panes/ViewPane.h"

#include "platform/ui/Menu.h"

namespace {

using namespace dv::rc;
using namespace pane_ids;

// The Bode export command here is the same one the phase menu carries, so a handler for it cannot
// tell which of the two panes was clicked. Copy, merge and the help entries have ids of their own.
const dv::MenuTemplate kMagnitudeMenu = {kMenuMagnitude,
                                         {POPUP("Bode",
                                                {MENUITEM("&Copy", kCopyMagnitude), MENUITEM("&Export...", kExportBode),
                                                 MENUITEM("&Merge (pasting...)", kMergeMagnitude), SEPARATOR(),
                                                 MENUITEM("&Help", kHelpMagnitude),
                                                 MENUITEM("&Quick help...", kQuickHelpMagnitude)})}};

// The hex escape in the translations entry ends at the closing parenthesis. A character from 0-9
// or A-F directly after it would be read as part of the escape and change the text.
const dv::MenuTemplate kPhaseMenu = {
    kMenuPhase,
    {POPUP("Phase", {MENUITEM("&Copy", kCopyPhase), MENUITEM("&Export...", kExportBode),
                     MENUITEM("&Merge (pasting...)", kMergePhase),
                     // "º" is the Windows-1252 byte of the degree sign the texts are kept in.
                     MENUITEM("&Translations (+/- 360\xBA)", kPhaseTranslations), SEPARATOR(),
                     MENUITEM("&Help", kHelpPhase), MENUITEM("&Quick help...", kQuickHelpPhase)})}};

// CTCView::GetContextMenuId offers this popup only once the outer record's Bode magnitude graph
// holds at least one function.
const dv::MenuTemplate kNyquistMenu = {kMenuNyquist,
                                       {POPUP("Nyquist", {MENUITEM("&Copy", kCopyNyquist), SEPARATOR(),
                                                          MENUITEM("&Help", kHelpNyquist),
                                                          MENUITEM("&Quick help...", kQuickHelpNyquist)})}};

const dv::MenuTemplate kPfcTransientsMenu = {
    kMenuPfcTransients,
    {POPUP("Transients", {MENUITEM("&Copy", kPfcTransientsCopy),
                          MENUITEM("&Export internal compensator output...", kPfcCompensatorOutputExport),
                          SEPARATOR(), MENUITEM("&Help", kPfcTransientsHelp)})}};

// The export entry has a single id here; the three separate transient exports stand in their own
// popup below.
const dv::MenuTemplate kTransientsMenu = {
    kMenuTransients,
    {POPUP("Transients", {MENUITEM("&Export...", kExportTransients), MENUITEM("&Copy", kCopyTransients), SEPARATOR(),
                          MENUITEM("&Modify transient parameters...", kModifyTransients), SEPARATOR(),
                          MENUITEM("&Help", kHelpTransients), MENUITEM("&Quick help...", kQuickHelpTransients)})}};

// CView13 asks for this popup in the single-loop, double-loop and peak-current designs. Its export
// id is shared with the bottom waveform menu, while copy and help differ for each pane.
const dv::MenuTemplate kWaveformsTopMenu = {
    kMenuWaveformsTop,
    {POPUP("Waveforms", {MENUITEM("&Copy", kWaveformsTopCopy), MENUITEM("&Export...", kWaveformsExport), SEPARATOR(),
                         MENUITEM("&Help...", kWaveformsTopHelp)})}};

// CView13 shows this one for the PFC design, where the pane draws a single graph. It carries no
// export entry.
const dv::MenuTemplate kPfcWaveformsTopMenu = {
    kMenuPfcWaveformsTop,
    {POPUP("Waveforms", {MENUITEM("&Copy", kPfcWaveformsTopCopy), SEPARATOR(), MENUITEM("&Help", kPfcWaveformsTopHelp)})}};

// CView23 withholds this popup in a single-loop design until one of its two graphs can be painted;
// double-loop and peak-current designs get it regardless.
const dv::MenuTemplate kWaveformsBottomMenu = {
    kMenuWaveformsBottom,
    {POPUP("Waveforms", {MENUITEM("&Copy", kWaveformsBottomCopy), MENUITEM("&Export...", kWaveformsExport),
                         SEPARATOR(), MENUITEM("&Help...", kWaveformsBottomHelp)})}};

// In the PFC design the bottom pane has its own copy, export and help ids, so its commands stay
// apart from those of the other designs.
const dv::MenuTemplate kPfcWaveformsBottomMenu = {
    kMenuPfcWaveformsBottom,
    {POPUP("Waveforms", {MENUITEM("&Copy", kPfcWaveformsBottomCopy), MENUITEM("&Export...", kPfcWaveformsBottomExport),
                         MENUITEM("&FFT...", kPfcFft), SEPARATOR(), MENUITEM("&Help", kPfcWaveformsBottomHelp)})}};

// What the transient pane's "Export..." offers: the transient exports of the File menu.
const dv::MenuTemplate kTransientExportsMenu = {
    kMenuTransientExports,
    {POPUP("Transient responses", {MENUITEM("&Reference step...", kExportReferenceStep),
                                   MENUITEM("Output &current...", kExportOutputCurrentStep),
                                   MENUITEM("Input &voltage...", kExportInputVoltageStep)})}};

// Objects at namespace scope in one source file are initialised in the order of their definition,
// so this array must stay below the ten templates it names. A new template needs an entry here as
// well: ShowContextMenu returns without a message when LoadMenu does not find the id.
const dv::MenuTemplateRegistrar kRegistrars[] = {
    dv::MenuTemplateRegistrar(kMagnitudeMenu),     dv::MenuTemplateRegistrar(kPhaseMenu),
    dv::MenuTemplateRegistrar(kNyquistMenu),       dv::MenuTemplateRegistrar(kPfcTransientsMenu),
    dv::MenuTemplateRegistrar(kTransientsMenu),    dv::MenuTemplateRegistrar(kWaveformsTopMenu),
    dv::MenuTemplateRegistrar(kPfcWaveformsTopMenu), dv::MenuTemplateRegistrar(kWaveformsBottomMenu),
    dv::MenuTemplateRegistrar(kPfcWaveformsBottomMenu), dv::MenuTemplateRegistrar(kTransientExportsMenu),
};

} // namespace
