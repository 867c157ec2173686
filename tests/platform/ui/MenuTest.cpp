/*
 * Tests popup menus, both loaded from a resource table and built at run time, without a user at
 * the screen. A MenuScripts object plays the user: a test sets the answer with Choose or Dismiss,
 * calls TrackPopupMenu, then reads from ShownMenus what was on display. The chosen command comes
 * back either as the return value or as a message to the owner window, depending on TPM_RETURNCMD.
 */
#include "platform/ui/Bitmap.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dv::rc;

// The arrangement menu of the generic parameter dialog.
const dv::MenuTemplate kArrangement = {
    312, {POPUP("", {MENUITEM("Fix rows", 33315), MENUITEM("Fix columns", 33316), SEPARATOR(),
                     MENUITEM("Configure ...", 33322)})}};
// Makes the table known under 312 before main runs the tests. It has to stay below kArrangement,
// since objects of one source file are initialised in the order they are defined.
const dv::MenuTemplateRegistrar kRegister(kArrangement);

// A window that notes the id of each command reaching it, so a test can tell when a command
// arrived and how often.
class CCommands : public CWnd {
public:
    std::vector<UINT> received;

protected:
    afx_msg void OnRange(UINT id) { received.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

// Both ends belong to the range, so 33320, which is not in the table, reaches OnRange as well.
BEGIN_MESSAGE_MAP(CCommands, CWnd)
    ON_COMMAND_RANGE(33315, 33322, &CCommands::OnRange)
END_MESSAGE_MAP()

TEST(Menu, TableMenuWithChangedTextsAndChecksAnswersTheChosenCommand)
{
    dv::MenuScripts menus;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(312));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 4);
    // Position 2 is the separator, which has no command and so answers 0.
    EXPECT_EQ(popup->GetMenuItemID(2), 0u) << "a separator";
    CString text;
    text.Format("%s %d rows", "Showing", 4);
    // The first 33315 finds the item, the second is the id it has afterwards. Repeating it changes
    // the text and keeps the command.
    popup->ModifyMenu(33315, MF_BYCOMMAND | MF_STRING, 33315, text);
    text.Format("%s %d columns", "Show", 1);
    popup->ModifyMenu(33316, MF_BYCOMMAND | MF_STRING, 33316, text);
    popup->CheckMenuItem(33315, MF_BYCOMMAND | MF_CHECKED);
    popup->CheckMenuItem(33316, MF_BYCOMMAND | MF_UNCHECKED);

    // The answer must be set before the menu is tracked. With TPM_RETURNCMD the id is the return
    // value and no message is sent, so a null owner will do.
    menus.Choose(33316);
    EXPECT_EQ(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 300, 200, nullptr), 33316);
    ASSERT_EQ(menus.ShownMenus().size(), 1u);
    const auto& shown = menus.ShownMenus()[0];
    EXPECT_EQ(shown.at.x, 300);
    ASSERT_EQ(shown.items.size(), 4u);
    EXPECT_EQ(shown.items[0].text, "Showing 4 rows");
    EXPECT_TRUE(shown.items[0].checked);
    EXPECT_EQ(shown.items[1].text, "Show 1 columns");
    EXPECT_FALSE(shown.items[1].checked);
    EXPECT_TRUE(shown.items[2].separator);
    EXPECT_EQ(shown.items[3].id, 33322u);

    menus.Dismiss();
    // With TPM_RETURNCMD, 0 means that nothing was chosen.
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0);
    popup->EnableMenuItem(33322, MF_BYCOMMAND | MF_GRAYED);
    menus.Choose(33322);
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0) << "a greyed item cannot be chosen";
    EXPECT_EQ(popup->GetMenuState(33322, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
}

TEST(Menu, RunTimeMenuSendsTheCommandToItsOwner)
{
    dv::MenuScripts menus;
    CCommands owner;
    ASSERT_TRUE(owner.CreateEx(0, "Plain", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 33320, "Inner");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | MF_CHECKED, 33315, "&Rows\tCtrl+R");
    menu.AppendMenu(MF_SEPARATOR);
    // Detach hands the handle over to the outer menu, which destroys it with itself. Were sub to
    // keep it, both objects would destroy the same menu.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "More");
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    CString label;
    menu.GetMenuString(2, label, MF_BYPOSITION);
    EXPECT_EQ(label, "More");
    ASSERT_NE(menu.GetSubMenu(2), nullptr);
    EXPECT_EQ(menu.GetSubMenu(2)->GetMenuItemID(0), 33320u);

    menus.Choose(33320);
    // Without TPM_RETURNCMD the result only tells success. The command is posted to the owner, so
    // the list stays empty until ProcessEvents runs the queue.
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 5, 5, &owner));
    EXPECT_TRUE(owner.received.empty()) << "the command arrives through the message queue";
    dv::test::ProcessEvents();
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0], 33320u);
    owner.DestroyWindow();
}

// A solid 2 x 2 bitmap of one colour.
void Solid(CBitmap& bitmap, BYTE r, BYTE g, BYTE b)
{
    // A 32-bit pixel lies in memory as blue, green, red and an unused byte. Solid(red, 255, 0, 0)
    // thus stores 0, 0, 255, 0, which reads back as 0xFF0000. Two pixels make 8 bytes a row, so
    // the four copies fill the 16 bytes without padding.
    const BYTE quad[4] = {b, g, r, 0};
    BYTE bits[16];
    for (int i = 0; i < 4; ++i) std::copy(quad, quad + 4, bits + 4 * i);
    ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 32, bits));
}

TEST(Menu, ItemBitmapsStandInForTheCheckMarkByState)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(312));
    CMenu* popup = menu.GetSubMenu(0);
    {
        CBitmap red, blue;
        Solid(red, 255, 0, 0);
        Solid(blue, 0, 0, 255);
        // The first picture is for the unchecked state, the second for the checked one. Item 33316
        // gets red and blue and is checked below, so it must show blue.
        EXPECT_TRUE(popup->SetMenuItemBitmaps(0, MF_BYPOSITION, &red, &red));
        EXPECT_TRUE(popup->SetMenuItemBitmaps(33316, MF_BYCOMMAND, &red, &blue));
        EXPECT_TRUE(popup->SetMenuItemBitmaps(33322, MF_BYCOMMAND, &blue, nullptr));
        EXPECT_FALSE(popup->SetMenuItemBitmaps(2, MF_BYPOSITION, &red, &red)) << "a separator";
        EXPECT_FALSE(popup->SetMenuItemBitmaps(40000, MF_BYCOMMAND, &red, &red));
        // The bitmaps go before the menu shows: the menu keeps its own copies.
    }
    // MF_BYCOMMAND is 0, so MF_CHECKED alone still looks the item up by its id.
    popup->CheckMenuItem(33316, MF_CHECKED);
    popup->CheckMenuItem(33322, MF_CHECKED);

    dv::MenuScripts menus;
    menus.Dismiss();
    popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr);
    ASSERT_EQ(menus.ShownMenus().size(), 1u);
    const auto& items = menus.ShownMenus()[0].items;
    ASSERT_EQ(items.size(), 4u);
    // Four pixels for each 2 x 2 picture, written as 0xRRGGBB.
    const std::vector<DWORD> red(4, 0xFF0000), blue(4, 0x0000FF);
    EXPECT_EQ(items[0].markWidth, 2);
    EXPECT_EQ(items[0].markHeight, 2);
    EXPECT_EQ(items[0].markPixels, red);
    EXPECT_EQ(items[1].markPixels, blue) << "checked: the checked picture";
    EXPECT_TRUE(items[2].markPixels.empty());
    EXPECT_TRUE(items[3].markPixels.empty()) << "checked without a checked picture shows none";
    EXPECT_EQ(items[3].markWidth, 0);

    // Both null: the plain check mark again.
    EXPECT_TRUE(popup->SetMenuItemBitmaps(0, MF_BYPOSITION, nullptr, nullptr));
    menus.Dismiss();
    popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr);
    // The list keeps earlier showings, so index 1 is the second one.
    EXPECT_TRUE(menus.ShownMenus()[1].items[0].markPixels.empty());
}

TEST(Menu, PopupItemsAndTheirPicturesAreShownWithTheMenu)
{
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 33320, "Inner");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "More");
    CBitmap green;
    Solid(green, 0, 255, 0);
    EXPECT_TRUE(menu.SetMenuItemBitmaps(0, MF_BYPOSITION, &green, &green));
    // After Detach the inner menu can only be reached through the outer one.
    EXPECT_TRUE(menu.GetSubMenu(0)->SetMenuItemBitmaps(0, MF_BYPOSITION, &green, &green));

    dv::MenuScripts menus;
    menus.Dismiss();
    menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr);
    const auto& items = menus.ShownMenus()[0].items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].markPixels, std::vector<DWORD>(4, 0x00FF00));
    // The inner items are recorded along with the outer menu, although the script dismisses it
    // without opening "More".
    ASSERT_EQ(items[0].popupItems.size(), 1u);
    EXPECT_EQ(items[0].popupItems[0].id, 33320u);
    EXPECT_EQ(items[0].popupItems[0].markPixels, std::vector<DWORD>(4, 0x00FF00));
}

} // namespace
