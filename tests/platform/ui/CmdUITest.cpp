// Command updates (CCmdUI) and the command route through a view and its document.
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dv::rc;

constexpr UINT kUpdated = 40001;   // update handler greys and ticks it
constexpr UINT kPlain = 40002;     // a command handler only
constexpr UINT kUnhandled = 40003; // no map knows it
constexpr UINT kRenamed = 40004;   // update handler renames it and gives it a bullet
constexpr UINT kBoth = 40005;      // view and document both handle it
constexpr UINT kDocOnly = 40006;   // only the document handles it
constexpr UINT kPassed = 40007;    // the view's update handler passes it on to the document

class CTarget : public CCmdTarget {
public:
    std::vector<UINT> ran;

protected:
    afx_msg void OnUpdateUpdated(CCmdUI* item)
    {
        item->Enable(FALSE);
        item->SetCheck(1);
    }
    afx_msg void OnUpdateRenamed(CCmdUI* item)
    {
        item->SetText("&Renamed");
        item->SetRadio(TRUE);
    }
    afx_msg void OnUpdated() { ran.push_back(kUpdated); }
    afx_msg void OnPlain() { ran.push_back(kPlain); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(kUpdated, &CTarget::OnUpdateUpdated)
    ON_COMMAND(kUpdated, &CTarget::OnUpdated)
    ON_COMMAND(kPlain, &CTarget::OnPlain)
    ON_UPDATE_COMMAND_UI(kRenamed, &CTarget::OnUpdateRenamed)
END_MESSAGE_MAP()

const dv::MenuTemplate kItems = {
    4000, {POPUP("&Items", {MENUITEM("&Updated", kUpdated), MENUITEM("&Plain", kPlain), SEPARATOR(),
                            MENUITEM("U&nhandled", kUnhandled), MENUITEM("R&enamed", kRenamed)})}};
const dv::MenuTemplateRegistrar kRegisterItems(kItems);

struct ItemState {
    bool enabled;
    bool checked;
    UINT radio;
    CString text;
};

ItemState StateOf(CMenu* menu, UINT position)
{
    UINT state = menu->GetMenuState(position, MF_BYPOSITION);
    CString text;
    menu->GetMenuString(position, text, MF_BYPOSITION);
    return {(state & (MF_GRAYED | MF_DISABLED)) == 0, (state & MF_CHECKED) != 0, 0, text};
}

TEST(CmdUI, MenuItemsFollowTheirUpdateHandlersAndUnhandledOnesAreGreyed)
{
    CTarget target;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(4000));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);

    dv::UpdateMenuItems(popup, &target, TRUE);
    struct Case {
        UINT position;
        bool enabled;
        bool checked;
        const char* text;
    };
    const Case cases[] = {
        {0, false, true, "&Updated"},  // the update handler decides, although a command handler exists
        {1, true, false, "&Plain"},    // a command handler and no update handler: enabled
        {3, false, false, "U&nhandled"}, // nothing handles it: greyed
        // renamed with a bullet (shown as checked); its handler leaves enabling alone and no
        // command handler exists, so it is greyed as well
        {4, false, true, "&Renamed"},
    };
    for (const Case& c : cases) {
        ItemState s = StateOf(popup, c.position);
        EXPECT_EQ(s.enabled, c.enabled) << c.text;
        EXPECT_EQ(s.checked, c.checked) << c.text;
        EXPECT_EQ(s.text, c.text);
    }
    EXPECT_EQ(popup->GetMenuItemID(2), 0u) << "the separator stays";

    // Without automatic enabling an unhandled item keeps its state.
    popup->EnableMenuItem(3, MF_BYPOSITION | MF_ENABLED);
    dv::UpdateMenuItems(popup, &target, FALSE);
    EXPECT_TRUE(StateOf(popup, 3).enabled);
    EXPECT_TRUE(target.ran.empty()) << "updating runs no command";
}

TEST(CmdUI, ItemsThatAreControlsAreEnabledTickedAndRenamed)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "DvCmdUiParent", "parent", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CButton box;
    ASSERT_TRUE(box.Create("Box", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(5, 5, 100, 25), &parent, 77));
    CTarget target;
    CCmdUI item;
    item.m_pOther = &box;
    item.m_nID = kUpdated;
    item.DoUpdate(&target, TRUE);
    EXPECT_FALSE(box.IsWindowEnabled());
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    item.SetText("Other");
    CString text;
    box.GetWindowText(text);
    EXPECT_EQ(text, "Other");
    item.m_nID = kPlain;
    item.DoUpdate(&target, TRUE);
    EXPECT_TRUE(box.IsWindowEnabled());
    item.m_nID = kUnhandled;
    item.DoUpdate(&target, TRUE);
    EXPECT_FALSE(box.IsWindowEnabled());
    parent.DestroyWindow();
}

// A document and a view that both have maps, for the route view -> document.
class CRouteDoc : public CDocument {
public:
    std::vector<std::string> log;

protected:
    afx_msg void OnBoth() { log.push_back("doc both"); }
    afx_msg void OnDocOnly() { log.push_back("doc only"); }
    afx_msg void OnUpdatePassed(CCmdUI* item) { item->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRouteDoc, CDocument)
    ON_COMMAND(kBoth, &CRouteDoc::OnBoth)
    ON_COMMAND(kDocOnly, &CRouteDoc::OnDocOnly)
    ON_UPDATE_COMMAND_UI(kPassed, &CRouteDoc::OnUpdatePassed)
END_MESSAGE_MAP()

class CRouteView : public CView {
    DECLARE_DYNCREATE(CRouteView)
public:
    std::vector<std::string> updates;
    int draws = 0;

    CRouteDoc* GetDocument() const { return static_cast<CRouteDoc*>(m_pDocument); }
    void OnDraw(CDC*) override { ++draws; }
    void OnUpdate(CView* sender, LPARAM hint, CObject*) override
    {
        updates.push_back(std::string(sender ? "view" : "none") + " " + std::to_string(hint));
    }

protected:
    afx_msg void OnBoth() { GetDocument()->log.push_back("view both"); }
    afx_msg void OnUpdatePassed(CCmdUI* item)
    {
        item->Enable(FALSE);
        item->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CRouteView, CView)

BEGIN_MESSAGE_MAP(CRouteView, CView)
    ON_COMMAND(kBoth, &CRouteView::OnBoth)
    ON_UPDATE_COMMAND_UI(kPassed, &CRouteView::OnUpdatePassed)
END_MESSAGE_MAP()

TEST(View, MadeByItsFrameFromTheContextItJoinsTheDocumentAndRoutesCommandsToIt)
{
    CRouteDoc doc;
    doc.SetTitle("Control1");
    auto* frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CRouteView);
    context.m_pCurrentDoc = &doc;
    ASSERT_TRUE(frame->Create(nullptr, "App", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CFrameWnd::rectDefault,
                              nullptr, nullptr, 0, &context));
    ASSERT_EQ(doc.GetViews().size(), 1u);
    auto* view = dynamic_cast<CRouteView*>(doc.GetViews()[0]);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), &doc);
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(view->GetParentFrame(), frame);

    frame->InitialUpdateFrame(&doc, TRUE);
    EXPECT_EQ(frame->GetActiveView(), view) << "the first pane is the active view";
    EXPECT_EQ(frame->GetActiveDocument(), &doc);
    ASSERT_EQ(view->updates.size(), 1u);
    EXPECT_EQ(view->updates[0], "none 0") << "the initial update is an update from nobody";
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Control1 - App");

    // The view fills the frame's client area.
    CRect client, pane;
    frame->GetClientRect(&client);
    view->GetWindowRect(&pane);
    EXPECT_EQ(pane.Width(), client.Width());
    EXPECT_EQ(pane.Height(), client.Height());

    doc.UpdateAllViews(nullptr, 7);
    doc.UpdateAllViews(view, 8); // the sender is not told
    ASSERT_EQ(view->updates.size(), 2u);
    EXPECT_EQ(view->updates[1], "none 7");

    // Through the frame: the view first, then its document.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kBoth, 0), 0);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kDocOnly, 0), 0);
    const std::vector<std::string> expected = {"view both", "doc only"};
    EXPECT_EQ(doc.log, expected);

    // A view's update handler that continues the route leaves the item to the document too.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kPassed, "Passed");
    menu.AppendMenu(MF_STRING, kDocOnly, "Doc only");
    menu.AppendMenu(MF_STRING, kUnhandled, "Unhandled");
    dv::UpdateMenuItems(&menu, frame, TRUE);
    EXPECT_FALSE(StateOf(&menu, 0).enabled);
    EXPECT_TRUE(StateOf(&menu, 0).checked);
    EXPECT_TRUE(StateOf(&menu, 1).enabled);
    EXPECT_FALSE(StateOf(&menu, 2).enabled);

    // A popup owned by the view sends its command to the view, which hands it to the document.
    {
        dv::MenuScripts scripts;
        scripts.Choose(kDocOnly);
        EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, view));
        dv::test::ProcessEvents();
        ASSERT_EQ(scripts.ShownMenus().size(), 1u);
        EXPECT_FALSE(scripts.ShownMenus()[0].items[2].enabled) << "updated through the view before it showed";
    }
    ASSERT_EQ(doc.log.size(), 3u);
    EXPECT_EQ(doc.log[2], "doc only");

    frame->DestroyWindow(); // deletes the frame and its view
    EXPECT_TRUE(doc.GetViews().empty());
}

} // namespace
