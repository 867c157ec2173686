#pragma once
// What the design document asks of the windows around it: the main window's work area and its
// placement, the method box, the report windows, the Waveforms and transfer-functions windows, the
// panes and the active child frame. The application installs these hooks when it builds its main
// window; until then (tests, command-line runs) every hook is null and nothing on screen moves,
// while the document's own state (texts, flags, geometry) is still computed.
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CCtrolDoc;
class CDocumentView;
class CGraphicsSetData;
class CInData;
class COutData;
class CMethod;
class CWaveformsDlg;
class CTransferFunctionsDlg;

// The floating windows a design shows only while its design window is the active one.
enum class DocFloatingWindow {
    MethodBox, // with its solution-map window
    ParamSweep,
    RegulatorSweep,
    InputReport,
    OutputReport,
    Waveforms,
};

struct CtrolDocWindowHooks {
    // The work area of the monitor that holds the main window; false when it cannot be told.
    bool (*getMainFrameWorkArea)(RECT& area) = nullptr;
    void (*moveMainFrame)(const RECT& rect) = nullptr;
    // Moves the method box to the rectangle and repaints it.
    void (*moveMethodBox)(CMethod* box, const RECT& rect) = nullptr;
    // Shows (or hides) the document's method box.
    void (*showMethodBox)(CCtrolDoc& doc, BOOL show) = nullptr;
    // Hands the K factor of the last design to the method box.
    void (*updateMethodBoxK)(CMethod* box, double k) = nullptr;
    // Lets the active MDI child frame lay its panes out, once.
    void (*organizePanelsFirstTime)() = nullptr;
    // Creates the report windows of a document (parented to nothing, owned by the document).
    CInData* (*createInputReportWindow)(CCtrolDoc& doc) = nullptr;
    COutData* (*createOutputReportWindow)(CCtrolDoc& doc) = nullptr;
    void (*setInputReportText)(CInData* window, const CString& text) = nullptr;
    void (*setOutputReportText)(COutData* window, const CString& text) = nullptr;
    // Copies the graph set into the window (unless it already holds that very set) and makes it
    // recompute and redraw.
    void (*refreshWaveformsWindow)(CWaveformsDlg* window, CGraphicsSetData& graphs) = nullptr;
    void (*refreshTransferFunctionsWindow)(CTransferFunctionsDlg* window, CGraphicsSetData& graphs) = nullptr;
    // Invalidates a pane (erasing its background or not) and, with `now`, repaints it at once.
    void (*repaintView)(CDocumentView* view, bool erase, bool now) = nullptr;
    // Posts a command to the application's main window (not sent: it runs after the caller).
    void (*postMainFrameCommand)(int id) = nullptr;
    // Shows one of the document's floating windows without activating it, or hides it.
    void (*showFloatingWindow)(CCtrolDoc& doc, DocFloatingWindow window, BOOL show) = nullptr;
};

// The installed hooks; all null until the application sets them.
const CtrolDocWindowHooks& GetCtrolDocWindowHooks();
// Installs hooks and answers the ones they replace (tests put those back).
CtrolDocWindowHooks SetCtrolDocWindowHooks(const CtrolDocWindowHooks& hooks);

// Where OrganizeAll puts the main window and the method box.
struct OrganizeLayout {
    RECT mainFrame{0, 0, 0, 0};
    bool moveMethodBox = false;
    RECT methodBox{0, 0, 0, 0};
};

// Without the method box the main window takes the whole work area. With it, the box keeps the
// width of its last rectangle and takes the right-hand strip of the work area from top to bottom;
// the main window gets the rest.
OrganizeLayout ComputeOrganizeLayout(const RECT& workArea, bool methodBoxShown, const RECT& methodBoxRect);
