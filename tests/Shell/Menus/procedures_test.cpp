// How items get their procedures: by the names in the tables, disabled
// until the module that owns them is built.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Shell/MenuProcedures.h"
#include "Shell/MenuTables.h"
#include "Shell/ModuleFaces.h"
#include "Preferences/PreferencesModule.h"
#include "Stamper/StamperModule.h"
#include "Vezavi/VezaviModule.h"

namespace {

// Set by Execute. The table below binds Execute only as an execute procedure and Yes only as a
// test procedure.
bool sExecuted = false;
void Execute(void*) { sExecuted = true; }
bool Yes(void*) { return true; }

// A small built-procedure table: one execute procedure and two test procedures under distinct
// names, used to resolve name sets in the first test.
const BuiltMenuProcedure kBuilt[] = {
    {"Test::Exec", &Execute, nullptr},
    {"Test::Enabled", nullptr, &Yes},
    {"Test::Marked", nullptr, &Yes},
};

// Appends the names of the three kinds that are set; a null kind is skipped.
void CollectNames(const MenuProcedureNames& names, std::vector<std::string>& out)
{
    for (const char* name : {names.execute, names.enable, names.marked})
        if (name)
            out.push_back(name);
}

// Recurses through submenu entries, so nested items' names are collected too.
void CollectNames(const MenuEntry& entry, std::vector<std::string>& out)
{
    CollectNames(entry.procedures, out);
    for (const MenuEntry& child : entry.submenuEntries)
        CollectNames(child, out);
}

// Every procedure name the tables give.
std::vector<std::string> TableProcedureNames()
{
    std::vector<std::string> names;
    // Collects names from each module's entry tree and its button, then from every face's toolbar
    // buttons and host menu items. Duplicates stay in the vector; the caller folds them into a
    // set.
    for (const ModuleMenu* module : menutables::ModulesInOrder()) {
        CollectNames(module->entry, names);
        CollectNames(module->button.procedures, names);
    }
    for (const ModuleFace* face : ModuleFaces()) {
        for (const ModuleToolbar& toolbar : face->toolbars)
            for (const ModuleToolbarButton& button : toolbar.buttons)
                CollectNames(button.procedures, names);
        for (const HostMenuStep& item : face->hostMenuItems)
            CollectNames(item.entry->entry, names);
    }
    return names;
}

} // namespace

TEST(MenuProcedures, AnItemGetsItsProceduresOnlyWhenEveryOneItNamesIsBuilt)
{
    // All three names are bound, so each slot gets its function. Enable and marked both resolve to
    // Yes because both names are bound to it.
    const MenuProcedures live = ResolveMenuProcedures({"Test::Exec", "Test::Enabled", "Test::Marked"}, kBuilt);
    ASSERT_EQ(live.execute, &Execute);
    EXPECT_EQ(live.enable, &Yes);
    EXPECT_EQ(live.marked, &Yes);

    struct Case {
        MenuProcedureNames names;
        const char* why;
    };
    // Each case names at least one procedure that is missing or of the wrong kind. All must fall
    // back alike: no execute or mark procedure, and an enable slot holding ModuleNotBuiltEnabled,
    // which answers false.
    const Case notBuilt[] = {
        {{"Test::Missing", "Test::Enabled"}, "execute missing"},
        {{"Test::Exec", "Test::Missing"}, "enable missing"},
        {{"Test::Exec", "Test::Enabled", "Test::Missing"}, "check mark missing"},
        {{"Test::Enabled"}, "an enable procedure bound under an execute name"},
        {{"UOrvindaleUtils::OpenPrefsExec"}, "execute only, not built"},
    };
    for (const Case& c : notBuilt) {
        const MenuProcedures procedures = ResolveMenuProcedures(c.names, kBuilt);
        EXPECT_EQ(procedures.execute, nullptr) << c.why;
        EXPECT_EQ(procedures.marked, nullptr) << c.why;
        // An ASSERT, not an EXPECT, so a null enable pointer is never called on the next line.
        ASSERT_EQ(procedures.enable, &ModuleNotBuiltEnabled) << c.why;
        EXPECT_FALSE(procedures.enable(nullptr)) << c.why;
    }

    // An entry that names nothing gets no procedures at all, not the not-built fallback.
    const MenuProcedures none = ResolveMenuProcedures({}, kBuilt);
    EXPECT_EQ(none.execute, nullptr);
    EXPECT_EQ(none.enable, nullptr);
    EXPECT_EQ(none.marked, nullptr);
}

TEST(MenuProcedures, EveryBoundProcedureIsNamedByTheTablesUnderItsKind)
{
    const std::vector<std::string> names = TableProcedureNames();
    const std::set<std::string> used(names.begin(), names.end());
    // Each bound procedure must be named by some table entry and carry exactly one of execute and
    // test. The != between the two null checks acts as an exclusive or.
    for (const BuiltMenuProcedure& procedure : BuiltMenuProcedures()) {
        EXPECT_TRUE(used.count(procedure.name)) << procedure.name << " is bound but no item names it";
        EXPECT_TRUE((procedure.execute == nullptr) != (procedure.test == nullptr)) << procedure.name;
    }
}

TEST(MenuProcedures, TheTablesShareAnEnableProcedureOnlyWhereItemsAreEnabledAlike)
{
    // Searches only the direct children of the Links module's submenu by internal name. It answers
    // null when no child matches.
    const auto findLink = [](const char* name) -> const MenuEntry* {
        for (const MenuEntry& entry : kVezaviModule.menu->entry.submenuEntries)
            if (std::string(entry.name) == name)
                return &entry;
        return nullptr;
    };
    const MenuEntry* deleteLinks = findLink("Tolvek::LNDeleteLinksMenuItemIName");
    const MenuEntry* exportImport = findLink("Tolvek::LNExportImportLinksMenuItemIName");
    ASSERT_TRUE(deleteLinks && exportImport);
    // The two items share one enable procedure name but run different execute procedures.
    EXPECT_STREQ(exportImport->procedures.enable, deleteLinks->procedures.enable);
    EXPECT_STRNE(exportImport->procedures.execute, deleteLinks->procedures.execute);
    // The Stamps button and the "Manage Stamps" item run the same procedures.
    EXPECT_STREQ(kStamperModule.menu->button.procedures.execute,
                 kStamperModule.menu->entry.submenuEntries[0].procedures.execute);
}
