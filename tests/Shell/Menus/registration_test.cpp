// What start-up registers with the host, checked against the menu tables:
// icons, modifier flags, separators, toolbar buttons and the context menu.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Libraries/OVLib/Utilities/COVIconHelper.h"
#include "Shell/MenuBuilder.h"
#include "Shell/MenuProcedures.h"
#include "Shell/MenuTables.h"
#include "Shell/ModuleFaces.h"
#include "Preferences/PreferencesModule.h"
#include "Stamper/StamperModule.h"
#include "Vezavi/VezaviModule.h"
#include "StartedPlugin.h"
#include "Shell/TolvekOrvindaleMenus.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "host/menus.h"
#include "host/view_icons.h"
#include "host/view_toolbars.h"

namespace {

// The toolbar made by the Links module. The host names its show/hide item "ShowHideToolbar"
// followed by this name.
constexpr const char* kDeadLinkToolbarName = "ZEMO:VezaviDeadLinkToolbar";

// Looks an item up by internal name anywhere in the host menubar.
host::AVMenuItem* Item(const char* name) { return host::menubar().menuItemByName(name); }

class Registration : public ::testing::Test {
protected:
    // Starts the plug-in once for the whole process, so every test here sees the same registered
    // objects. A test that changes one, such as toggling a toolbar, must leave it as found.
    static void SetUpTestSuite() { EnsurePluginStarted(); }
};

// Walks a table entry and the host item made from it side by side.
void ExpectItemMatchesEntry(const host::AVMenuItem* item, const MenuEntry& entry)
{
    // Names the entry in failure messages, which tells the recursive calls apart.
    SCOPED_TRACE(entry.name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->title(), entry.title);
    EXPECT_EQ(item->name(), entry.name);
    EXPECT_EQ(item->flags(), entry.flags);
    EXPECT_EQ(item->shortcut(), 0);
    // Compares only whether an icon is present, not the picture itself.
    EXPECT_EQ(item->icon() != nullptr, entry.icon != nullptr);
    // An entry with no submenu name must give a leaf item, and the recursion ends there.
    if (!entry.submenuName) {
        EXPECT_EQ(item->submenu(), nullptr);
        return;
    }
    ASSERT_NE(item->submenu(), nullptr);
    EXPECT_EQ(item->submenu()->name(), entry.submenuName);
    // Submenus are made with an empty title, so only the name identifies them.
    EXPECT_EQ(item->submenu()->title(), "");
    // Children that IsForThisHost rejects are never made, so they are dropped before counts and
    // positions are compared. For example, five children with one rejected must give a four-item
    // submenu matched in order.
    std::vector<const MenuEntry*> made;
    for (const MenuEntry& child : entry.submenuEntries)
        if (IsForThisHost(child))
            made.push_back(&child);
    ASSERT_EQ(item->submenu()->count(), static_cast<int>(made.size()));
    for (size_t i = 0; i < made.size(); ++i)
        ExpectItemMatchesEntry(item->submenu()->items()[i], *made[i]);
}

std::vector<std::string> ButtonNames(const host::AVToolBar* toolbar)
{
    std::vector<std::string> names;
    for (const host::AVToolButton* button : toolbar->buttons())
        names.push_back(host::atomToString(button->name()));
    return names;
}

void ExpectPositionRecord(const char* toolbarName)
{
    SCOPED_TRACE(toolbarName);
    const std::vector<uint8_t> record = host::toolBarPosition(toolbarName);
    ASSERT_EQ(record.size(), 48u);
    // Reads 4 bytes at the offset into a uint32_t in native byte order. memcpy avoids an unaligned
    // read.
    const auto field = [&record](size_t offset) {
        uint32_t value;
        std::memcpy(&value, record.data() + offset, 4);
        return value;
    };
    // The first field must equal the record's own length, 48. The field at 12 must be 1, those at
    // 16 and 20 must be 0x7FFFFFFF, and bytes 4 to 11 and 24 to 47 must all be zero.
    EXPECT_EQ(field(0), 48u);
    EXPECT_EQ(field(12), 1u);
    EXPECT_EQ(field(16), 0x7FFFFFFFu);
    EXPECT_EQ(field(20), 0x7FFFFFFFu);
    for (size_t offset = 0; offset < 48; ++offset)
        if ((offset >= 4 && offset < 12) || offset >= 24)
            EXPECT_EQ(record[offset], 0) << "byte " << offset;
}

} // namespace

TEST_F(Registration, EveryItemCarriesTheTitleNameFlagsIconAndSubmenuOfItsTableRow)
{
    // The Orvindale submenu holds one item per module, in ModulesInOrder order, and each item is
    // checked recursively against its table entry.
    const host::AVMenu* mainMenu = GetTolvekOrvindaleMenu();
    ASSERT_EQ(mainMenu->count(), static_cast<int>(menutables::ModulesInOrder().size()));
    for (size_t i = 0; i < menutables::ModulesInOrder().size(); ++i)
        ExpectItemMatchesEntry(mainMenu->items()[i], menutables::ModulesInOrder()[i]->entry);
    // Items added to the host's own menus must sit under the host menu their entry names and keep
    // the table's flags.
    for (const HostMenuEntry* hostEntry :
         {&menutables::kMainMenu, &preferencesmodule::kPrefsItem, &preferencesmodule::kAboutItem,
          &preferencesmodule::kUserGuideItem}) {
        const host::AVMenuItem* item = Item(hostEntry->entry.name);
        ASSERT_NE(item, nullptr) << hostEntry->entry.name;
        ASSERT_NE(item->parent(), nullptr);
        EXPECT_EQ(item->parent()->name(), hostEntry->hostMenu);
        EXPECT_EQ(item->flags(), hostEntry->entry.flags);
    }
    // Literal flag values pin the table data itself, since the loop above only compares items with
    // the same tables.
    EXPECT_EQ(Item("Tolvek::OrvindaleMainMenuItemIName")->flags(), 2u);
    EXPECT_EQ(Item("Tolvek::StamperStampDocMenuItemIName")->flags(), 2u);
    EXPECT_EQ(Item("Tolvek::OrvindaleHelpMenuItemIName")->flags(), 0u);
}

TEST_F(Registration, TheSubmenuAndToolbarAreMadeOnceAndFoundAgainByName)
{
    // Repeated calls must return the same objects. The Extensions menu must still hold a single
    // carrier item, so a repeat call adds nothing.
    EXPECT_EQ(GetTolvekOrvindaleMenu(), GetTolvekOrvindaleMenu());
    EXPECT_EQ(GetTolvekOrvindaleToolbar(), GetTolvekOrvindaleToolbar());
    int carriers = 0;
    for (const host::AVMenuItem* item : host::menubar().menuByName("Extensions")->items())
        carriers += item->name() == "Tolvek::OrvindaleMainMenuItemIName";
    EXPECT_EQ(carriers, 1);
    EXPECT_EQ(GetTolvekOrvindaleMenu()->parentItem(), Item("Tolvek::OrvindaleMainMenuItemIName"));
    ExpectPositionRecord(menutables::kToolbarName);
}

TEST_F(Registration, ContentAssemblyHasOneSeparatorBetweenMergeAndThePageMarks)
{
    // indexOf locates the single separator, so its two neighbours can be checked to be Merge and
    // the page-mark item.
    const host::AVMenu* menu = Item("Tolvek::SMMainMenuItemIName")->submenu();
    std::vector<std::string> separators;
    for (const host::AVMenuItem* item : menu->items())
        if (item->isSeparator())
            separators.push_back(item->name());
    EXPECT_EQ(separators, std::vector<std::string>{"TVK:SMSeparator1"});
    const int at = menu->indexOf(Item("TVK:SMSeparator1"));
    EXPECT_EQ(menu->items()[at - 1]->name(), "Tolvek::SMMergeMenuItemIName");
    EXPECT_EQ(menu->items()[at + 1]->name(), "Tolvek::SMAddEditPageMarkMenuItemIName");
    // The stamp-document item carries a submenu that has no items.
    EXPECT_EQ(Item("Tolvek::StamperStampDocMenuItemIName")->submenu()->count(), 0);
}

TEST_F(Registration, TheMainToolbarHasOneButtonPerModuleWithLabelHelpAndTitleEqual)
{
    const host::AVToolBar* toolbar = host::toolBarByName(menutables::kToolbarName);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->title(), "Tolvek PDF Orvindale 11");
    // One button per module, in module order, each named by its title.
    EXPECT_EQ(ButtonNames(toolbar),
              (std::vector<std::string>{"Content Assembly", "Stamps", "Bookmarks", "Links", "Table of Contents",
                                        "Imposition", "Mail Merge"}));
    for (const host::AVToolButton* button : toolbar->buttons()) {
        const std::string title = host::atomToString(button->name());
        SCOPED_TRACE(title);
        // Help text, label and atom name must be the same string, and every button uses label
        // priority 700.
        EXPECT_EQ(button->helpText(), title);
        EXPECT_EQ(button->label().utf8(), title);
        EXPECT_EQ(button->labelPriority(), 700);
        EXPECT_NE(button->icon(), nullptr);
    }
    // The modules with a submenu drop it down; the others have none.
    const std::vector<const char*> dropDowns = {"Tolvek::SMMainMenuItemIName", "Tolvek::StamperMainMenuItemIName",
                                                "Tolvek::BMMainMenuItemIName", "Tolvek::LNMainMenuItemIName",
                                                nullptr, nullptr, nullptr};
    // The first four buttons drop down their module item's submenu and the last three have none.
    // dropDowns must keep one slot per button, in toolbar order.
    for (size_t i = 0; i < dropDowns.size(); ++i)
        EXPECT_EQ(toolbar->buttons()[i]->menu(), dropDowns[i] ? Item(dropDowns[i])->submenu() : nullptr) << i;
}

TEST_F(Registration, TheDeadLinkToolbarHasItsFourButtonsInOrderAndShowsAndHidesThroughTheHostItem)
{
    const host::AVToolBar* toolbar = host::toolBarByName(kDeadLinkToolbarName);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->title(), "Dead Link Toolbar");
    EXPECT_EQ(ButtonNames(toolbar),
              (std::vector<std::string>{"ZEMO:DLPrev", "ZEMO:DLNext", "ZEMO:DLPage", "ZEMO:DLAll"}));
    // Unlike the main toolbar's buttons, these have help text and labels that differ from the
    // button name.
    const host::AVToolButton* previous = toolbar->buttons()[0];
    EXPECT_EQ(previous->helpText(), "Find previous dead link");
    EXPECT_EQ(previous->label().utf8(), "Find Previous Dead Link");
    EXPECT_EQ(previous->labelPriority(), 700);
    EXPECT_NE(previous->icon(), nullptr);
    EXPECT_EQ(toolbar->buttons()[2]->label().utf8(), "Find All Dead Links on Page");
    ExpectPositionRecord(kDeadLinkToolbarName);

    // The host's show/hide item for the toolbar: its check mark must follow the toolbar's
    // visibility.
    host::AVMenuItem* showHide = Item("ShowHideToolbarZEMO:VezaviDeadLinkToolbar");
    ASSERT_NE(showHide, nullptr);
    const bool shown = toolbar->isVisible();
    EXPECT_EQ(showHide->isMarked(), shown);
    // Running the item twice toggles visibility and mark both ways and leaves the toolbar as found
    // for other tests in this process.
    EXPECT_TRUE(showHide->execute());
    EXPECT_EQ(toolbar->isVisible(), !shown);
    EXPECT_EQ(showHide->isMarked(), !shown);
    EXPECT_TRUE(showHide->execute());
    EXPECT_EQ(toolbar->isVisible(), shown);
    EXPECT_EQ(showHide->isMarked(), shown);
}

TEST_F(Registration, TheLinksSubmenuIsTheLinkToolsContextMenu)
{
    // ULCallbacks uses the very same menu object as the Links item's submenu for its right-click
    // menu.
    ASSERT_NE(ULCallbacks::smRightClickMenu, nullptr);
    EXPECT_EQ(ULCallbacks::smRightClickMenu, Item("Tolvek::LNMainMenuItemIName")->submenu());
    EXPECT_EQ(ULCallbacks::smRightClickMenu->name(), "Tolvek::LNMainMenuIName");
}

TEST_F(Registration, ItemsOfModulesNotBuiltAreDisabledAndDoNothing)
{
    // Every item some of whose procedures no face lists.
    std::vector<const MenuEntry*> notBuilt;
    // The lambda takes itself as `self` because a lambda cannot name itself. It collects leaf,
    // non-separator entries whose procedures resolve to the not-built fallback.
    const auto collect = [&notBuilt](const MenuEntry& entry, auto& self) -> void {
        if (!entry.isSeparator() && !entry.submenuName
            && ResolveMenuProcedures(entry.procedures).enable == &ModuleNotBuiltEnabled)
            notBuilt.push_back(&entry);
        for (const MenuEntry& child : entry.submenuEntries)
            self(child, self);
    };
    for (const ModuleMenu* module : menutables::ModulesInOrder())
        collect(module->entry, collect);
    // Each such item must be disabled, have no execute procedure, and answer false when run.
    for (const MenuEntry* entry : notBuilt) {
        host::AVMenuItem* item = Item(entry->name);
        ASSERT_NE(item, nullptr) << entry->name;
        EXPECT_FALSE(item->isEnabled()) << entry->name;
        EXPECT_FALSE(item->hasExecuteProc()) << entry->name;
        EXPECT_FALSE(item->execute()) << entry->name;
    }
    EXPECT_FALSE(host::toolBarByName(kDeadLinkToolbarName)->buttons()[0]->isEnabled());
    // A built module's item runs its procedure (enabled once a document is in front).
    EXPECT_TRUE(Item("Tolvek::SMSplitMenuItemIName")->hasExecuteProc());
    EXPECT_TRUE(Item("Tolvek::LNCreateKeywordLinksMenuItemIName")->hasExecuteProc());
    EXPECT_TRUE(Item("Tolvek::LNFRDestinationsMenuItemIName")->hasExecuteProc());
    EXPECT_TRUE(Item("Tolvek::LNAuditorMenuItemIName")->hasExecuteProc());
    for (const char* report : {"Tolvek::LNReportBadActionsMenuItemIName", "Tolvek::LNReportSelectedLinkMenuItemIName",
                               "Tolvek::LNReportCountLinksMenuItemIName"})
        EXPECT_TRUE(Item(report)->hasExecuteProc()) << report;
    // Merge needs no document.
    EXPECT_TRUE(Item("Tolvek::SMMergeMenuItemIName")->hasExecuteProc());
    EXPECT_TRUE(Item("Tolvek::SMMergeMenuItemIName")->isEnabled());
    // Items that only carry a submenu stay usable.
    EXPECT_TRUE(Item("Tolvek::LNReportsMenuItemIName")->isEnabled());
    // The main toolbar's first button, Content Assembly, is enabled.
    EXPECT_TRUE(host::toolBarByName(menutables::kToolbarName)->buttons()[0]->isEnabled());
}

TEST(Icons, EveryIconNameOfTheTablesHasAPictureAndAnUnknownNameGivesNone)
{
    std::vector<const char*> names;
    // Gathers icon names from every table entry recursively, from each module's button and from
    // every face toolbar button.
    const auto collect = [&names](const MenuEntry& entry, auto& self) -> void {
        if (entry.icon)
            names.push_back(entry.icon);
        for (const MenuEntry& child : entry.submenuEntries)
            self(child, self);
    };
    for (const ModuleMenu* module : menutables::ModulesInOrder()) {
        collect(module->entry, collect);
        names.push_back(module->button.icon);
    }
    for (const ModuleFace* face : ModuleFaces())
        for (const ModuleToolbar& toolbar : face->toolbars)
            for (const ModuleToolbarButton& button : toolbar.buttons)
                names.push_back(button.icon);
    for (const char* name : names) {
        // Each name must load a picture with a positive width and a non-null image.
        const host::AVIcon* icon = COVIconHelper::CreateFromPNG(name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_GT(icon->width(), 0) << name;
        EXPECT_FALSE(icon->image().isNull()) << name;
        // A new icon object every time, also for a shared picture.
        EXPECT_NE(COVIconHelper::CreateFromPNG(name), icon) << name;
    }
    // Unknown, empty and null names all give null.
    EXPECT_EQ(COVIconHelper::CreateFromPNG("No_Such_Icon"), nullptr);
    EXPECT_EQ(COVIconHelper::CreateFromPNG(""), nullptr);
    EXPECT_EQ(COVIconHelper::CreateFromPNG(nullptr), nullptr);
}

TEST(Icons, AMissingPictureLeavesTheItemAndButtonWithoutAnIcon)
{
    host::AVMenu* menu = host::menuNew("", "Test::IconlessMenu");
    // An entry whose icon name has no picture, added to a fresh menu outside the plug-in's own.
    const MenuEntry entry{"Stamps", "Test::IconlessItem", "S0_Stamper_Icon_Removed"};
    // The item is still made and added to the menu, just without an icon.
    host::AVMenuItem* item = AddMenuEntry(menu, entry);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->icon(), nullptr);
    EXPECT_EQ(menu->items(), std::vector<host::AVMenuItem*>{item});

    host::AVToolBar* toolbar = host::toolBarNew("Test::IconlessToolbar", "Iconless");
    const ToolbarButtonEntry button{"Stamps", "S0_Stamper_Icon_Removed", {}};
    // The button is made without an icon but keeps its drop-down menu.
    host::AVToolButton* made = AddToolbarButton(toolbar, button, menu);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->icon(), nullptr);
    EXPECT_EQ(made->menu(), menu);
    EXPECT_EQ(toolbar->buttons().size(), 1u);
    // A null toolbar gives no button.
    EXPECT_EQ(AddToolbarButton(nullptr, button, menu), nullptr);
}
