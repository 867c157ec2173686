// Every menu of the program, the menu bars and the context menus alike: each item has its
// underlined letter, and no two items of one menu share it, so that Alt with a menu's letter
// and then an item's letter chooses that item and no other.
#include "shell/app/AppResources.h"

#include "platform/base/FrameworkIds.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

// The letter after the one "&" of a text ("&&" is an ampersand shown), lower case; 0 without.
char Mnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// What is wrong with the menu and its submenus, one line each; `path` names the menu. An item may
// go without an underlined letter only when each letter and digit of it is another item's.
void Walk(const std::vector<dv::MenuItemTemplate>& items, const std::string& path, std::vector<std::string>& problems)
{
    std::map<char, std::string> taken;
    std::vector<std::string> without;
    for (const dv::MenuItemTemplate& item : items) {
        if (item.flags & MF_SEPARATOR) continue;
        const std::string text = item.text ? item.text : "";
        const std::string where = path + " > " + text;
        if (item.flags & MF_POPUP) Walk(item.popup, where, problems);
        // The recent files are numbered in its place.
        if (item.id == ID_FILE_MRU_FILE1) continue;
        const char letter = Mnemonic(text);
        if (letter == 0) {
            without.push_back(text);
            continue;
        }
        const auto [at, added] = taken.emplace(letter, text);
        if (!added) problems.push_back(where + ": '" + letter + "' is also \"" + at->second + "\"'s");
    }
    for (const std::string& text : without) {
        for (char c : text) {
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (std::isalnum(static_cast<unsigned char>(c)) && !taken.count(lower)) {
                problems.push_back(path + " > " + text + ": no underlined letter ('" + lower + "' is free)");
                break;
            }
        }
    }
}

TEST(MenuMnemonics, EveryItemOfEveryMenuHasAnUnderlinedLetterOfItsOwn)
{
    dv::shell::RegisterShellResources();
    const std::vector<const dv::MenuTemplate*> menus = dv::RegisteredMenuTemplates();
    // The main window's two menu bars, the panes' context menus, the export drop-down and the
    // input dialogs' arrangement menu.
    EXPECT_GE(menus.size(), 14u);
    std::vector<std::string> problems;
    for (const dv::MenuTemplate* menu : menus) {
        const std::string path = "menu " + std::to_string(menu->id);
        // A context menu is its table's one popup, whose own title is never shown.
        const bool bar = menu->id == IDR_MAINFRAME || menu->id == IDR_CONTROLTYPE;
        if (!bar && menu->items.size() == 1 && (menu->items[0].flags & MF_POPUP))
            Walk(menu->items[0].popup, path, problems);
        else
            Walk(menu->items, path, problems);
    }
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

TEST(MenuMnemonics, TheWalkFindsAMissingAndASharedLetter)
{
    using namespace dv::rc;
    const std::vector<dv::MenuItemTemplate> menu = {
        POPUP("&File", {MENUITEM("&Export", 1), MENUITEM("Import (m&erge)", 2), MENUITEM("Print && see", 3),
                        MENUITEM("Recent File", ID_FILE_MRU_FILE1)}),
        // "Ex" has no letter left to underline.
        POPUP("&Edit", {MENUITEM("&Ex", 4), MENUITEM("E&x", 5), MENUITEM("Ex", 6)})};
    std::vector<std::string> problems;
    Walk(menu, "test", problems);
    EXPECT_EQ(problems, (std::vector<std::string>{"test > &File > Import (m&erge): 'e' is also \"&Export\"'s",
                                                   "test > &File > Print && see: no underlined letter ('p' is free)"}));
}

// The commands of the menus and submenus without a prompt of their own for the status bar, one
// line each.
void WalkPrompts(const std::vector<dv::MenuItemTemplate>& items, const std::string& path, std::vector<std::string>& problems)
{
    for (const dv::MenuItemTemplate& item : items) {
        if (item.flags & MF_SEPARATOR) continue;
        const std::string where = path + " > " + (item.text ? item.text : "");
        if (item.flags & MF_POPUP) {
            WalkPrompts(item.popup, where, problems);
            continue;
        }
        // The recent files say which file in their place.
        if (item.id == ID_FILE_MRU_FILE1) continue;
        if (dv::CommandPrompt(item.id).IsEmpty()) problems.push_back(where + " (" + std::to_string(item.id) + ")");
    }
}

// Every item of every menu says in the status bar what it does while it is highlighted.
TEST(MenuPrompts, EveryItemOfEveryMenuHasAPrompt)
{
    dv::shell::RegisterShellResources();
    std::vector<std::string> problems;
    for (const dv::MenuTemplate* menu : dv::RegisteredMenuTemplates())
        WalkPrompts(menu->items, "menu " + std::to_string(menu->id), problems);
    for (const std::string& problem : problems) ADD_FAILURE() << "no prompt: " << problem;
}

} // namespace
