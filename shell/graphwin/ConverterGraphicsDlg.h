#pragma once
// CConverterGraphicsDlg: the graph window of a converter design: a graph window that knows its
// design document and, for the three-phase design, the window manager's model it belongs to.
// Windows of the classic designs have no model link; their closing is the document's business.
// The window is also a subject: the three-phase window manager observes it to learn that the
// user asked to close it, and keeps the window (hidden) instead of destroying it.
#include "core/Subject.h"
#include "shell/graphwin/GraphicsDlg.h"

class CArchive;
class CCtrolDoc;
class CEntity;

class CConverterGraphicsDlg : public CGraphicsDlg, public CSubject {
    DECLARE_DYNAMIC(CConverterGraphicsDlg)
public:
    explicit CConverterGraphicsDlg(UINT templateId) : CGraphicsDlg(templateId) {}
    ~CConverterGraphicsDlg() override;

    // The window's rectangle record: left, top, right, bottom as four 32-bit integers. Loading
    // reads exactly those 16 bytes (fewer: the archive's end-of-file exception), keeps them as
    // the saved rectangle and moves a window already up into the work area. A rectangle at the
    // origin means the default placement.
    void Serialize(CArchive& ar) override;

    // The close path of a graph window. A window owned by a window manager tells its observers
    // (graph-window-closed event) and answers true: the manager hides it and keeps it. Any other
    // window answers false and does nothing; its caller closes it in its own way.
    bool RequestClose();

    // The design point a window shows (cross frequency in Hz, phase margin in degrees); nothing
    // in the base.
    virtual void SetDesignPoint(double /*fc*/, double /*phM*/) {}
    virtual void GetDesignPoint(double& /*fc*/, double& /*phM*/) const {}

    // The owning document, set by the opener; null until then.
    CCtrolDoc* m_doc = nullptr;
    // The three-phase model the window belongs to; null in the classic designs.
    void* m_modelLink = nullptr;
    // The window's id among the three-phase design's windows; 0 for a classic window.
    int m_windowId = 0;
    // The block whose solution map the window is; null for every other window.
    CEntity* m_ownerBlock = nullptr;
};
