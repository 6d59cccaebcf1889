// The modules' faces: what the shell runs at start-up and unload comes from
// them, so no two modules may claim one step.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "Shell/ModuleFaces.h"

namespace {

// Records the first module that claims a slot. A repeat claim by the same module passes, while a
// claim by another module fails and names both. emplace leaves an existing entry untouched, so
// `at` always points at the first owner.
template <typename Slot>
void Claim(std::map<Slot, std::string>& owners, Slot slot, const std::string& module)
{
    const auto [at, added] = owners.emplace(slot, module);
    EXPECT_TRUE(added || at->second == module)
        << "slot " << static_cast<int>(slot) << " claimed by " << at->second << " and " << module;
}

} // namespace

// Claims every startup and unload slot across all faces. A face's menu slot counts only when it
// has a menu. It then checks that no module has claimed a slot reserved for the shell's own steps.
TEST(ModuleFaces, EachStepOfStartupAndUnloadBelongsToOneModule)
{
    std::map<StartupSlot, std::string> startup;
    std::map<UnloadSlot, std::string> unload;
    for (const ModuleFace* face : ModuleFaces()) {
        ASSERT_NE(face->name, nullptr);
        if (face->menu)
            Claim(startup, face->menuSlot, face->name);
        for (const HostMenuStep& item : face->hostMenuItems)
            Claim(startup, item.slot, face->name);
        for (const StartupStep& step : face->startup) {
            EXPECT_NE(step.run, nullptr) << face->name << ": " << step.what;
            Claim(startup, step.slot, face->name);
        }
        for (const UnloadStep& step : face->unload) {
            EXPECT_NE(step.run, nullptr) << face->name << ": " << step.what;
            Claim(unload, step.slot, face->name);
        }
    }
    // The shell's own steps are not the modules'.
    for (StartupSlot shell : {StartupSlot::ApplicationObject, StartupSlot::SettingsStore, StartupSlot::UndoController,
                              StartupSlot::LoadAnnounced})
        EXPECT_EQ(startup.count(shell), 0u) << static_cast<int>(shell);
    // The shell's unload slots are checked the same way as its startup slots.
    for (UnloadSlot shell : {UnloadSlot::SettingsStore, UnloadSlot::ApplicationObject})
        EXPECT_EQ(unload.count(shell), 0u) << static_cast<int>(shell);
}

TEST(ModuleFaces, AProcedureNameIsBoundOnce)
{
    std::map<std::string, std::string> owners;
    for (const ModuleFace* face : ModuleFaces())
        for (const BuiltMenuProcedure& procedure : face->procedures) {
            // Unlike Claim, this fails on a second binding of a name even when the same module
            // binds it again.
            const auto [at, added] = owners.emplace(procedure.name, face->name);
            EXPECT_TRUE(added) << procedure.name << " bound by " << at->second << " and " << face->name;
        }
}

TEST(ModuleFaces, EveryModuleWithAFaceIsInTheList)
{
    std::set<std::string> listed;
    for (const ModuleFace* face : ModuleFaces())
        listed.insert(face->name);
    std::set<std::string> withFace;
    // Scans the plugin folder of the source tree. A subfolder counts as a module with a face when
    // it holds a header named after itself plus "Module.h", for example a folder Stamper with
    // Stamper/StamperModule.h.
    const std::filesystem::path plugin = std::filesystem::path(ORVINDALE_SOURCE_DIR) / "plugin";
    for (const auto& entry : std::filesystem::directory_iterator(plugin)) {
        const std::string folder = entry.path().filename().string();
        if (entry.is_directory() && std::filesystem::exists(entry.path() / (folder + "Module.h")))
            withFace.insert(folder);
    }
    EXPECT_EQ(listed, withFace);
    // The lower bound stops the test passing when the scan finds nothing, since two empty sets
    // would compare equal.
    EXPECT_GE(withFace.size(), 8u);
}
