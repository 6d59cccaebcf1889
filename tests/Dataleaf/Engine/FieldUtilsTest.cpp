// Field kinds, per-copy names and back, highlighting, and field scripts
// rewritten as text.
#include <gtest/gtest.h>

#include "Dataleaf/Engine/CFieldsArray.h"
#include "Dataleaf/Engine/FieldScripts.h"
#include "Dataleaf/Engine/UFieldUtils.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/cos.h"
#include "host/files.h"
#include "host/forms.h"
#include "host/text.h"

using FieldScripts::RewriteScript;
using FieldScripts::Trigger;

namespace {

// Each call opens the sample form anew.
host::PDDoc MembershipForm()
{
    return host::openDocument(host::ASPathName(testsupport::sourceDir() + "/samples/membership-form.pdf"));
}

// A field dictionary parsed into the document, for the kind tests.
host::PDField FieldOf(const std::string& syntax)
{
    // Only the entries given exist, so the kind comes from /FT, /Ff and /MK alone.
    return host::PDField(host::CosObj(QPDFObjectHandle::parse(syntax)));
}

TEST(DataleafFieldUtils, KindsFromTheFieldsOwnDictionary)
{
    // Ff 49152 gives radio buttons and 65536 push buttons; 65536 with /MK /TP 1 gives an image
    // button, while /TP 0 alone stays a check box; Ff 131072 turns a choice field into a combo
    // box, and a dictionary without /FT is Other.
    struct Case {
        std::string dict;
        FieldKind kind;
    } cases[] = {
        {"<< /FT /Tx >>", FieldKind::Text},
        {"<< /FT /Btn >>", FieldKind::CheckBox},
        {"<< /FT /Btn /MK << /TP 1 >> /Ff 65536 >>", FieldKind::ImageButton},
        {"<< /FT /Btn /MK << /TP 0 >> >>", FieldKind::CheckBox},
        {"<< /FT /Btn /Ff 49152 >>", FieldKind::RadioButton},
        {"<< /FT /Btn /Ff 65536 >>", FieldKind::PushButton},
        {"<< /FT /Ch >>", FieldKind::ListBox},
        {"<< /FT /Ch /Ff 131072 >>", FieldKind::ComboBox},
        {"<< /FT /Sig >>", FieldKind::Signature},
        {"<< /T (kid) >>", FieldKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UFieldUtils::GetFieldType(FieldOf(c.dict)), c.kind) << c.dict;
    // Ff 1 makes the field read-only; Ff 2 alone does not.
    EXPECT_TRUE(UFieldUtils::IsFieldReadOnly(FieldOf("<< /FT /Tx /Ff 1 >>")));
    EXPECT_FALSE(UFieldUtils::IsFieldReadOnly(FieldOf("<< /FT /Tx /Ff 2 >>")));
}

TEST(DataleafFieldUtils, TheCatalogueListsEveryFieldParentsFirst)
{
    host::PDDoc doc = MembershipForm();
    CFieldsArray fields(doc);
    fields.FillArray();
    // GetAsQStringList appends after what the list already holds, so "kept" stays first.
    QStringList names{"kept"};
    fields.GetAsQStringList(&names);
    EXPECT_EQ(names, (QStringList{"kept", "Name", "Street", "City", "Note", "Member", "Size", "Colour"}));
    // First pass: names match ignoring case and surrounding blanks; Name takes column 1, NAME,
    // before Name at 2, City takes 0, Size takes 3 from "Size " and Colour takes 4.
    AutoMapFields(fields, {"city", "NAME", "Name", "Size ", "Colour"});
    std::vector<int> columns;
    for (int i = 0; i < fields.GetCount(); ++i)
        columns.push_back(fields.FetchItemAt(i)->column);
    EXPECT_EQ(columns, (std::vector<int>{1, -1, 0, -1, -1, 3, 4}))
        << "case ignored, blanks around a name left out, first match wins";
    // A column of the exact name wins over an earlier one that matches only
    // without its blanks, which stays free for another field.
    AutoMapFields(fields, {" Name", "name", " city "});
    // Second pass: Name takes column 1, "name", over column 0, " Name", which matches only once
    // trimmed; City takes 2 from " city "; every other field is back at -1.
    columns.clear();
    for (int i = 0; i < fields.GetCount(); ++i)
        columns.push_back(fields.FetchItemAt(i)->column);
    EXPECT_EQ(columns, (std::vector<int>{1, -1, 2, -1, -1, -1, -1}));
    // Listing the fields again resets every mapping to -1.
    fields.FillArray();
    EXPECT_EQ(fields.FetchItemAt(0)->column, -1) << "a new listing forgets the mapping";
}

TEST(DataleafFieldUtils, CopyNamesComeOffAgainWhateverTheName)
{
    host::PDDoc doc = host::openDocumentFromMemory(
        testsupport::PdfBuilder().pages(1).textField("Price_Total", 0).textField("group.kid", 0).bytes(), "form.pdf");
    // A root name in UTF-16 and one longer than any fixed buffer.
    const std::string wide = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";
    const std::string longName(3000, 'n');
    host::CosObj extra = host::cosNewDict(host::cosDocOf(doc), true);
    // The name is converted to a PDF text string before it is stored as /T.
    host::cosDictPut(extra, "T", host::cosNewString(host::cosDocOf(doc), false, host::utf8ToPdfText(wide)));
    host::cosDictPut(extra, "FT", host::cosNewName(host::cosDocOf(doc), false, host::atomFromString("Tx")));
    host::CosObj extra2 = host::cosNewDict(host::cosDocOf(doc), true);
    host::cosDictPut(extra2, "T", host::cosNewString(host::cosDocOf(doc), false, longName));
    host::cosDictPut(extra2, "FT", host::cosNewName(host::cosDocOf(doc), false, host::atomFromString("Tx")));
    host::CosObj list = host::cosDictGet(host::cosDictGet(host::documentCatalog(doc), "AcroForm"), "Fields");
    host::cosArrayInsert(list, host::cosArrayLength(list), extra);
    host::cosArrayInsert(list, host::cosArrayLength(list), extra2);
    // Cleared here so the last check can tell whether renaming and restoring set it again.
    host::clearDocumentFlags(doc, host::docflags::NeedsSave);

    // Three MakeUnique rounds with two Restores between them; after the third MakeUnique every
    // name ends in _3.
    FieldRenamer renamer;
    renamer.MakeUnique(doc);
    renamer.Restore(doc);
    renamer.MakeUnique(doc);
    renamer.Restore(doc);
    renamer.MakeUnique(doc);
    auto names = [&] {
        std::vector<std::string> result;
        for (const host::PDField& field : host::formFields(doc, true))
            result.push_back(host::fieldFullName(field));
        return result;
    };
    // Only root fields are renamed: group becomes group_3 and its kid's full name follows as
    // group_3.kid.
    EXPECT_EQ(names(), (std::vector<std::string>{"Price_Total_3", "group_3", "group_3.kid", wide + "_3", longName + "_3"}));
    renamer.Restore(doc);
    // Restore gives every name back exactly, the long and the non-ASCII one included.
    EXPECT_EQ(names(), (std::vector<std::string>{"Price_Total", "group", "group.kid", wide, longName}));
    EXPECT_EQ(host::documentFlags(doc) & host::docflags::NeedsSave, 0u) << "a form marked saved stays so";
}

TEST(DataleafFieldUtils, WhichValuesAreHighlighted)
{
    HighlightOptions containing;
    containing.blankFields = false;
    containing.text = "abc";
    // Matching ignores case but needs the text as one unbroken run; with the text cleared, an
    // empty value still qualifies.
    EXPECT_TRUE(containing.Qualifies("xABCx"));
    EXPECT_FALSE(containing.Qualifies("ab c"));
    containing.text.clear();
    EXPECT_TRUE(containing.Qualifies(""));
    HighlightOptions blank;
    // The default matches blank fields: only the empty value qualifies, a single space does not.
    EXPECT_TRUE(blank.Qualifies(""));
    EXPECT_FALSE(blank.Qualifies(" "));
    blank.color = 0x0000FF;
    // The colour's low byte is red: 0x0000FF gives red 0xFF, scaled to 0xFF00, with green and blue
    // 0.
    const host::PDColorValue red = blank.ColorValue();
    EXPECT_EQ(red.value[0], 0xFF00);
    EXPECT_EQ(red.value[1], 0);
    EXPECT_EQ(red.value[2], 0);
}

TEST(DataleafFieldUtils, HighlightingPaintsEveryWidgetAndGivesTheTemplatesColourBack)
{
    host::PDDoc templ = MembershipForm();
    host::PDDoc copy = MembershipForm();
    HighlightOptions options;
    options.on = true;
    options.blankFields = false;
    options.text = "x";
    options.color = 0x00FF00;
    const host::PDField size = host::fieldByName(copy, "Size");
    // "xx" contains "x", so every widget of Size gets the green background.
    UFieldUtils::HighlightField(options, templ, copy, "Size", size, "xx");
    for (const host::PDAnnot& widget : host::fieldWidgets(size)) {
        host::PDColorValue colour;
        ASSERT_TRUE(host::widgetBackgroundColor(widget, colour));
        EXPECT_EQ(colour.value[1], 0xFF00);
        EXPECT_TRUE(host::cosDictKnown(host::cosDictGet(widget.cosObj(), "MK"), "BC")) << "the border stays";
    }
    // "none" contains no "x", so the widgets take the template's look, which has no background.
    UFieldUtils::HighlightField(options, templ, copy, "Size", size, "none");
    for (const host::PDAnnot& widget : host::fieldWidgets(size)) {
        host::PDColorValue colour;
        EXPECT_FALSE(host::widgetBackgroundColor(widget, colour)) << "the template has no background";
    }
}

TEST(DataleafFieldScripts, ScriptsRewrittenAsText)
{
    // Appended to rewritten validate scripts: a failed check clears the value and lets it pass.
    const std::string wrapper = "\nif (event.rc == false)\n{\nevent.value = \"\";\nevent.rc = true;\n}\n";
    // expected is nullopt when the script is left as it is.
    struct Case {
        std::string script;
        Trigger trigger;
        bool keep;
        std::optional<std::string> expected;
    } cases[] = {
        {"AFRange_Validate(true, 0, true, 100);", Trigger::Validate, false,
         "TOLVEKRange_Validate(true, 0, true, 100);" + wrapper},
        {"AFRange_Validate(true, 0, true, 100);", Trigger::Validate, true,
         "AFRange_Validate(true, 0, true, 100);" + wrapper},
        {"AFNumber_Keystroke(2);", Trigger::Keystroke, false, "TOLVEKNumber_Keystroke(2);"},
        {"AFDate_KeystrokeEx(\"dd\");", Trigger::Keystroke, true, "AFDate_KeystrokeEx(\"dd\");"},
        {" AFNumber_Keystroke(2); app.alert(1);", Trigger::Keystroke, false, " AFNumber_Keystroke(2); logError(this, 1);"},
        {"afnumber_keystroke(2);", Trigger::Keystroke, false, std::nullopt},
        {"AFNumber_Keystroke(2);", Trigger::Format, false, std::nullopt},
        {"app.alert(\"a\"); app.alert(\"b\");", Trigger::Calculate, true, "logError(this, \"a\"); app.alert(\"b\");"},
        {"app.alert (\"a\");", Trigger::Calculate, true, std::nullopt},
        {"event.value = 1;", Trigger::Validate, true, std::nullopt},
    };
    // keep false replaces a leading AF prefix with TOLVEK, keep true leaves it; a script not
    // starting with the call, lower-case names, format triggers and "app.alert (" with a space are
    // left alone, and only the first app.alert( call becomes logError(this, ...).
    for (const Case& c : cases)
        EXPECT_EQ(RewriteScript(c.script, c.trigger, c.keep), c.expected) << c.script;
}

TEST(DataleafFieldScripts, ActionsReachEveryWidgetAndAlertsAreRewritten)
{
    host::PDDoc doc = MembershipForm();
    const host::PDField size = host::fieldByName(doc, "Size");
    host::CosDoc cos = host::cosDocOf(doc);
    // Size's own action dictionary gets a calculate script that calls app.alert.
    host::CosObj actions = host::cosNewDict(cos, false);
    host::CosObj action = host::cosNewDict(cos, false);
    host::cosDictPut(action, "JS", host::cosNewString(cos, false, "app.alert('x');"));
    host::cosDictPut(actions, "C", action);
    host::cosDictPut(size.cosObj(), "AA", actions);

    // Copies the parent's actions into each widget, each as a dictionary of its own.
    FieldScripts::PrepareActionDicts(doc);
    const std::vector<host::PDAnnot> kids = host::fieldWidgets(size);
    ASSERT_EQ(kids.size(), 3u);
    host::CosObj first = host::cosDictGet(kids[0].cosObj(), "AA");
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first == host::cosDictGet(kids[1].cosObj(), "AA")) << "each kid has a copy of its own";

    // "Missing" names no field in the form and is passed over; the parent's calculate script and
    // Note's validate script are both rewritten.
    FieldScripts::ReplaceAlertsWithLogError(doc, {"Note", "Size", "Missing"}, true);
    EXPECT_EQ(host::cosStringValue(host::cosDictGet(host::cosDictGet(actions, "C"), "JS")), "logError(this, 'x');");
    const host::CosObj note = host::cosDictGet(host::cosDictGet(host::fieldByName(doc, "Note").cosObj(), "AA"), "V");
    EXPECT_EQ(host::cosStringValue(host::cosDictGet(note, "JS")),
              "if (event.value.length > 200) logError(this, \"Note is too long\");");
    // With no error note, GetFormErrors returns the text passed in unchanged.
    EXPECT_EQ(FieldScripts::GetFormErrors(doc, "kept"), "kept") << "no error note";
}

} // namespace
