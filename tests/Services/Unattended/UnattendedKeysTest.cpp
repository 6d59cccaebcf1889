// Values given to a dialog that runs unattended, held against the key table
// of every such dialog, in each kind the runner's --set puts: a value is
// either refused before the dialog takes any (the message names the key) or
// reaches the dialog in the kind the table reads it as, with the characters
// or the number given. A text where a string is read is never read as an
// absent key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dataleaf/Engine/DataleafParams.h"
#include "Imposition/Engine/ImpositionKeys.h"
#include "Libraries/Corvale/Run/KeyTable.h"
#include "Radidezive/Engine/BindDocuments.h"
#include "Radidezive/Engine/CBookmarkFromToc.h"
#include "SM/Engine/Split/SplitParams.h"
#include "Vezavi/Engine/Properties/CDeleteLinks.h"
#include "Vezavi/Engine/Properties/CSetBaseUrl.h"
#include "Vezavi/Engine/Properties/CSetLinkProps.h"
#include "host/cabinet.h"
#include "host/command_keys.h"
#include "host/text.h"

namespace {

struct Table {
    const char* dialog;
    const run::KeyTable& keys;
};

// Each kind --set puts, with the value it puts.
enum class Given { Int, Bool, Double, String, Text };
constexpr Given kGiven[] = {Given::Int, Given::Bool, Given::Double, Given::String, Given::Text};

void Put(host::ASCab& values, const std::string& key, Given kind)
{
    switch (kind) {
    case Given::Int: values.putInteger(key, 7); break;
    case Given::Bool: values.putBoolean(key, true); break;
    case Given::Double: values.putDouble(key, 2.5); break;
    case Given::String: values.putString(key, "3-5 \xc3\xa9"); break;
    case Given::Text: values.putText(key, host::ASText::fromUtf8("3-5 \xc3\xa9")); break;
    }
}

// The value as the dialog reads it with the host's call of the table's kind.
std::string AsRead(const host::ASCab& values, const std::string& key, host::CabinetValueKind wanted)
{
    switch (wanted) {
    case host::CabinetValueKind::Integer: return std::to_string(values.getInteger(key, -1));
    case host::CabinetValueKind::Boolean: return values.getBoolean(key, false) ? "true" : "false";
    case host::CabinetValueKind::Double: return std::to_string(values.getDouble(key, -1));
    case host::CabinetValueKind::String: {
        const char* text = values.getString(key);
        return text ? text : "(absent)";
    }
    case host::CabinetValueKind::Text: {
        const host::ASText* text = values.getText(key);
        return text ? text->utf8() : "(absent)";
    }
    default: return "(other)";
    }
}

std::string Expected(Given kind)
{
    switch (kind) {
    case Given::Int: return "7";
    case Given::Bool: return "true";
    case Given::Double: return std::to_string(2.5);
    default: return "3-5 \xc3\xa9";
    }
}

TEST(UnattendedKeys, EveryKeyOfEveryDialogIsReadAsGivenOrRefusedByName)
{
    const Table tables[] = {
        {"Delete Links", DeleteLinksKeys()},
        {"Set Link Properties", LinkPropsKeys()},
        {"Set Base URL", BaseUrlKeys()},
        {"Bookmarks from a folder", BindKeys()},
        {"Add Bookmarks (contents import)", TocImportKeys()},
        {"Split", SplitParams::Keys()},
        {"Imposition", ImpositionKeyTable()},
        {"Mail Merge", dataleaf::SettingsKeys()},
    };
    for (const Table& table : tables) {
        host::ASCab keys;
        table.keys.Put(keys);
        for (const run::Key& entry : table.keys.Keys()) {
            std::string key = entry.name;
            if (!key.empty() && key.back() == '#')
                key.back() = '1';
            for (Given kind : kGiven) {
                host::ASCab values;
                Put(values, key, kind);
                const std::string refused = table.keys.WrongKinds(values);
                const std::string where = std::string(table.dialog) + " " + key + " given as kind "
                                          + std::to_string(static_cast<int>(kind));
                if (!refused.empty()) {
                    EXPECT_NE(refused.find("\"" + key + "\" is read as"), std::string::npos) << where << ": " << refused;
                    continue;
                }
                host::takeAsRead(keys, values);
                const host::CabinetValueKind wanted = keys.kindOf(host::tableKeyOf(keys, key));
                EXPECT_EQ(values.kindOf(key), wanted) << where;
                EXPECT_EQ(AsRead(values, key, wanted), Expected(kind)) << where;
            }
        }
    }
}

} // namespace
