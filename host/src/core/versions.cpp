/*
 * Keeps the version each host area offers, starting from the implemented versions in kAreas and
 * changeable at run time, plus a separate viewer version. Lookups index kAreas and the tables by
 * the Area enum's value, so each entry's place must match its area's value. acquireFunctionTable
 * finds an area by name and hands out that area's table, stamped with the version offered now.
 */
#include "host/core.h"

#include <array>
#include <cstring>

namespace host {
namespace {

struct AreaInfo {
    Area area;
    const char* name;
    Version implemented;
};

// The areas this host implements and the version of each.
constexpr std::array<AreaInfo, 9> kAreas = {{
    {Area::Core, "Core", makeVersion(6, 0)},
    {Area::Cabinets, "Cabinets", makeVersion(6, 0)},
    {Area::Cos, "Cos", makeVersion(6, 0)},
    {Area::PDModel, "PDModel", makeVersion(6, 0)},
    {Area::PDE, "PDFEdit", makeVersion(6, 0)},
    {Area::Text, "Text", makeVersion(6, 0)},
    {Area::View, "AcroView", makeVersion(8, 0)},
    {Area::Batch, "Batch", makeVersion(6, 0)},
    {Area::Forms, "Forms", makeVersion(1, 2)},
}};

// Built once from kAreas on first use; setAreaVersion writes here and resetAreaVersions copies the
// implemented versions back.
std::array<Version, kAreas.size()>& offered()
{
    static std::array<Version, kAreas.size()> versions = [] {
        std::array<Version, kAreas.size()> initial{};
        for (size_t i = 0; i < kAreas.size(); ++i)
            initial[i] = kAreas[i].implemented;
        return initial;
    }();
    return versions;
}

ViewerVersion& viewer()
{
    static ViewerVersion version{11, 0};
    return version;
}

} // namespace

Version areaVersion(Area area) { return offered()[static_cast<size_t>(area)]; }
void setAreaVersion(Area area, Version version) { offered()[static_cast<size_t>(area)] = version; }

void resetAreaVersions()
{
    for (size_t i = 0; i < kAreas.size(); ++i)
        offered()[i] = kAreas[i].implemented;
}

const char* areaName(Area area) { return kAreas[static_cast<size_t>(area)].name; }

// Matches exactly, case included: "PDFEdit" gives Area::PDE, while "PDE" matches nothing.
bool areaByName(std::string_view name, Area& area)
{
    for (const auto& info : kAreas)
        if (name == info.name) {
            area = info.area;
            return true;
        }
    return false;
}

const FunctionTable* acquireFunctionTable(std::string_view name, Version minimumVersion)
{
    static std::array<FunctionTable, kAreas.size()> tables = [] {
        std::array<FunctionTable, kAreas.size()> all{};
        for (size_t i = 0; i < kAreas.size(); ++i)
            all[i] = {kAreas[i].area, kAreas[i].implemented};
        return all;
    }();
    Area area;
    // Null for an unknown name or an area offered below the version asked: Forms at 1.2 asked for
    // 6.0 gives null.
    if (!areaByName(name, area) || areaVersion(area) < minimumVersion)
        return nullptr;
    FunctionTable& table = tables[static_cast<size_t>(area)];
    // The same table comes back on every call with its version refreshed, so an earlier pointer
    // sees later changes.
    table.version = areaVersion(area);
    return &table;
}

ViewerVersion viewerVersion() { return viewer(); }
void setViewerVersion(ViewerVersion version) { viewer() = version; }

} // namespace host
