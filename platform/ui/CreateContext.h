#pragma once
// CCreateContext: what a frame is told when it is created for a document: which view class to
// make inside it, for which document and template. The frame hands it on to OnCreateClient and
// CreateView (a splitter hands it to each pane), and the view joins the document from it.
#include "platform/base/Object.h"

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;

struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr; // the view to create (dynamic creation)
    CDocument* m_pCurrentDoc = nullptr;             // the document it shows
    CDocTemplate* m_pNewDocTemplate = nullptr;      // the template of a new frame
    CView* m_pLastView = nullptr;                   // the view of the frame that "New window" copies
    CFrameWnd* m_pCurrentFrame = nullptr;           // the frame that "New window" copies
};
