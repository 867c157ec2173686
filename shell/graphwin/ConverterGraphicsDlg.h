#pragma once
// CConverterGraphicsDlg: the graph window of a converter design: a graph window that knows its
// design document and, for the three-phase design, the window manager's model it belongs to.
// Windows of the classic designs have no model link; their closing is the document's business.
#include "shell/graphwin/GraphicsDlg.h"

class CCtrolDoc;

class CConverterGraphicsDlg : public CGraphicsDlg {
    DECLARE_DYNAMIC(CConverterGraphicsDlg)
public:
    explicit CConverterGraphicsDlg(UINT templateId) : CGraphicsDlg(templateId) {}

    // A window owned by a window manager hands its close to it (true); any other answers false
    // and does nothing.
    bool RequestClose() { return m_modelLink != nullptr; }

    // The design point a window shows (cross frequency in Hz, phase margin in degrees); nothing
    // in the base.
    virtual void SetDesignPoint(double /*fc*/, double /*phM*/) {}
    virtual void GetDesignPoint(double& /*fc*/, double& /*phM*/) const {}

    // The owning document, set by the opener; null until then.
    CCtrolDoc* m_doc = nullptr;
    // The three-phase model the window belongs to; null in the classic designs.
    void* m_modelLink = nullptr;
};
