// The "Links" submenu depends on the host's major version. Menus live as
// long as the process, so each version starts the plug-in in a process of
// its own, which reports the number of entries as its exit code.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Shell/TolvekOrvindaleInit.h"
#include "host/core.h"
#include "host/menus.h"

namespace {

[[noreturn]] void StartOnHostAndExitWithLinksEntryCount(int16_t major)
{
    host::setViewerVersion({major, 0});
    PluginInit();
    const host::AVMenu* links = host::menubar().menuByName("Tolvek::LNMainMenuIName");
    const bool toolbarItem = host::menubar().menuItemByName("Tolvek::LNDeadLinkToolbarMenuItemIName") != nullptr;
    std::_Exit(links ? links->count() * 2 + (toolbarItem ? 1 : 0) : 255);
}

} // namespace

TEST(HostVersionDeathTest, HostsUpToVersionNineGetTheDeadLinkToolbarItem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 17 entries and the item.
    EXPECT_EXIT(StartOnHostAndExitWithLinksEntryCount(9), ::testing::ExitedWithCode(17 * 2 + 1), "");
    // 16 entries, without it.
    EXPECT_EXIT(StartOnHostAndExitWithLinksEntryCount(10), ::testing::ExitedWithCode(16 * 2), "");
}
