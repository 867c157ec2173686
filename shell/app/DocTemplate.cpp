// The program's document template (resource 129): design documents in document windows.
#include "shell/app/AppResources.h"
#include "shell/app/CtrolApp.h"

#include "document/CtrolDoc.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/View.h"

namespace {

// An empty white view that stands in the document window until the design window's frame and
// panes take its place.
class CShellBlankView : public CView {
    DECLARE_DYNCREATE(CShellBlankView)
public:
    void OnDraw(CDC* dc) override
    {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, RGB(255, 255, 255));
    }
};
IMPLEMENT_DYNCREATE(CShellBlankView, CView)

} // namespace

CDocTemplate* CreateProgramDocTemplate()
{
    return new CMultiDocTemplate(IDR_CONTROLTYPE, RUNTIME_CLASS(CCtrolDoc), RUNTIME_CLASS(CMDIChildWnd),
                                 RUNTIME_CLASS(CShellBlankView));
}
