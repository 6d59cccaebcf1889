// Values as spreadsheets write them, merged into a form with a field of
// every kind: check boxes, radio buttons and choice fields store the state
// or option the value means (the box shows ticked), a value that means none
// fails the run naming record, field and what it takes, and removes what
// the run wrote. Fillable outputs define every function their field
// scripts call.
#include <QRegularExpression>
#include <functional>
#include <fstream>
#include <set>

#include "EveryKindForm.h"
#include "MergeFixture.h"

using namespace mergetest;

namespace {

const char* kHeader = "Name,Agree,Member,Size,Ship,Colour,City,Lang\n";

// Writes the form and the CSV into its own scratch folder and builds the Merge on them, one file
// per record named with "r", so record n lands in r_n.pdf; a test may change settings in cab
// before calling Run.
struct FormMerge {
    explicit FormMerge(const std::string& rows)
    {
        // Each temporary stream closes at the end of its statement, so both files are complete
        // before the Merge constructor reads the CSV below.
        std::ofstream(data.file("form.pdf"), std::ios::binary) << EveryKindFormBytes();
        std::ofstream(data.file("data.csv"), std::ios::binary) << kHeader << rows;
        merge = std::make_unique<Merge>(data.file("data.csv"), data.file("form.pdf"));
        merge->cab.putBoolean(kSaveSeparate, true);
        merge->cab.putString(kCustomFilename, "r");
    }
    // Records count from 1: with the name "r" the third record's file is r_3.pdf.
    std::string Output(int record) const { return merge->out.file("r_" + std::to_string(record) + ".pdf"); }

    testsupport::ScratchFolder data;
    std::unique_ptr<Merge> merge;
};

// Each case checks only the fields it lists; shown gives one state per widget in qpdf's order, so
// "m" for Size is stored as "/M" and only the second of the three widgets shows "/M".
TEST(DataleafFieldValues, ValuesAsSpreadsheetsWriteThemKeepTheirMeaning)
{
    struct Case {
        std::string row;
        // Field -> stored value (qpdf's text: "/Name" for a state).
        std::map<std::string, std::string> values;
        // Field -> appearance state of each widget.
        std::map<std::string, std::vector<std::string>> shown;
    } cases[] = {
        {"Ann,yes,TRUE,m,courier,Green,Linz,DE",
         {{"Agree", "/Yes"}, {"Member", "/Ja"}, {"Size", "/M"}, {"Ship", "/1"}, {"Colour", "g"}, {"City", "Linz"},
          {"Lang", "de"}},
         {{"Agree", {"/Yes"}}, {"Member", {"/Ja"}}, {"Size", {"/Off", "/M", "/Off"}}, {"Ship", {"/Off", "/1"}}}},
        {"Bob,1,X,L,0,r,graz,en",
         {{"Agree", "/Yes"}, {"Member", "/Ja"}, {"Size", "/L"}, {"Ship", "/0"}, {"Colour", "r"}, {"City", "Graz"},
          {"Lang", "en"}},
         {{"Agree", {"/Yes"}}, {"Size", {"/Off", "/Off", "/L"}}, {"Ship", {"/0", "/Off"}}}},
        {"Cy,No,,,,BLUE,,",
         {{"Agree", "/Off"}, {"Member", "/Off"}, {"Size", "/Off"}, {"Ship", "/Off"}, {"Colour", "Blue"}, {"City", ""},
          {"Lang", ""}},
         {{"Agree", {"/Off"}}, {"Member", {"/Off"}}, {"Size", {"/Off", "/Off", "/Off"}}}},
        {"Di,checked,ja,S,Post,red,Salzburg,de",
         {{"Agree", "/Yes"}, {"Member", "/Ja"}, {"Size", "/S"}, {"Ship", "/0"}, {"Colour", "r"}, {"City", "Salzburg"}},
         {{"Agree", {"/Yes"}}, {"Member", {"/Ja"}}, {"Size", {"/S", "/Off", "/Off"}}}},
        {"Ed,unchecked,False,M,1,g,Vienna,en", {{"Agree", "/Off"}, {"Member", "/Off"}, {"Ship", "/1"}}, {}},
        {"Fay,Y,on,M,1,g,Vienna,en", {{"Agree", "/Yes"}, {"Member", "/Ja"}}, {{"Member", {"/Ja"}}}},
        {"Gil,n,OFF,M,1,g,Vienna,en", {{"Agree", "/Off"}, {"Member", "/Off"}}, {{"Member", {"/Off"}}}},
        {"Hal,off,0,M,1,g,Vienna,en", {{"Agree", "/Off"}, {"Member", "/Off"}}, {}},
    };
    // All cases run as one merge, so case i is record i + 1 and its file is Output(i + 1).
    std::string rows;
    for (const Case& c : cases)
        rows += c.row + "\n";
    FormMerge run(rows);
    const MergeResult result = run.merge->Run();
    // Stops here on failure, since without output files the at() calls below would throw.
    ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string output = run.Output(static_cast<int>(i) + 1);
        // at() throws for a field the output lacks, so a field that is dropped is a test error and
        // not a silent pass.
        const auto values = FieldValues(output);
        for (const auto& [field, value] : c.values)
            EXPECT_EQ(values.at(field), value) << c.row << ": " << field;
        const auto states = WidgetStates(output);
        for (const auto& [field, shown] : c.shown)
            EXPECT_EQ(states.at(field), shown) << c.row << ": " << field;
    }
}

TEST(DataleafFieldValues, AValueThatMeansNoStateOrOptionFailsTheRunAndLeavesNothing)
{
    struct Case {
        std::string badRow;
        std::string says;
    } cases[] = {
        {"Ann,maybe,Yes,M,1,g,Graz,en",
         "Record 3 (line 4): the field \"Agree\" takes \"Yes\" or \"Off\", not \"maybe\"."},
        {"Ann,Yes,Yes,XL,1,g,Graz,en",
         "Record 3 (line 4): the field \"Size\" takes \"S\", \"M\", \"L\" or \"Off\", not \"XL\"."},
        {"Ann,Yes,Yes,M,Drone,g,Graz,en",
         "Record 3 (line 4): the field \"Ship\" takes \"0\", \"1\", \"Off\", \"Post\" or \"Courier\", not \"Drone\"."},
        {"Ann,Yes,Yes,M,1,Purple,Graz,en",
         "Record 3 (line 4): the field \"Colour\" takes \"r\" (\"Red\"), \"g\" (\"Green\") or \"Blue\", not \"Purple\"."},
        {"Ann,Yes,Yes,M,1,g,Graz,fr", "Record 3 (line 4): the field \"Lang\" takes \"en\" or \"de\", not \"fr\"."},
    };
    for (const Case& c : cases) {
        // A new FormMerge per case gives each run an empty output folder of its own.
        FormMerge run("Ok,Yes,Yes,S,0,r,Graz,en\nOk2,No,No,L,1,g,Graz,de\n" + c.badRow + "\n");
        const MergeResult result = run.merge->Run();
        EXPECT_EQ(result.outcome, MergeResult::Failed) << c.badRow;
        EXPECT_EQ(result.message, c.says);
        EXPECT_TRUE(fs::is_empty(run.merge->out.path())) << "the two records merged first are removed again";
    }
}

// Every script of the file, document-level and field scripts alike: each
// JavaScript action's /JS, text or stream.
std::string ScriptText(const QJsonObject& object, const QJsonObject& objects)
{
    // With --json-stream-data=inline a stream's data arrives base64-encoded, and
    // --decode-level=all has already removed its filters, so decoding the base64 yields the script
    // text.
    if (object.contains("stream"))
        return QByteArray::fromBase64(object["stream"].toObject()["data"].toString().toLatin1()).toStdString();
    const QJsonValue value = object["value"];
    const QString text = value.toString();
    // A reference such as "12 0 R" is looked up under "obj:12 0 R" and resolved again, so a chain
    // of references ends at a string or a stream.
    if (text.endsWith(" R"))
        return ScriptText(objects["obj:" + text].toObject(), objects);
    // Strings marked "u:" are Unicode text whose prefix is dropped; other strings are returned as
    // they are.
    return text.startsWith("u:") ? text.mid(2).toStdString() : text.toStdString();
}

std::vector<std::string> ReadScripts(const std::string& path)
{
    std::string json;
    // A qpdf failure is recorded without stopping, and the test's later ASSERT_NE on the logError
    // call then fails because no scripts are found.
    EXPECT_EQ(testsupport::runCommand("qpdf --json=2 --json-key=qpdf --json-stream-data=inline --decode-level=all " +
                                          testsupport::shellQuoted(path),
                                      json),
              0);
    // The second element of the array under "qpdf" maps "obj:N G R" keys to objects; ScriptText
    // needs it to resolve references.
    const QJsonObject objects =
        QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["qpdf"].toArray()[1].toObject();
    std::vector<std::string> scripts;
    // Actions are direct dictionaries anywhere inside an object.
    std::function<void(const QJsonValue&)> visit = [&](const QJsonValue& value) {
        if (value.isArray())
            for (const QJsonValue& item : value.toArray())
                visit(item);
        if (!value.isObject())
            return;
        const QJsonObject dict = value.toObject();
        // The /JS value is wrapped as {"value": ...} so that ScriptText handles it exactly like an
        // object entry, whether it is a string or a reference. The walk still descends into the
        // action afterwards, so nested actions are found as well.
        if (dict["/S"].toString() == "/JavaScript" && dict.contains("/JS"))
            scripts.push_back(ScriptText(QJsonObject{{"value", dict["/JS"]}}, objects));
        for (const QJsonValue& item : dict)
            visit(item);
    };
    for (const QJsonValue& entry : objects)
        visit(entry.toObject()["value"]);
    return scripts;
}

// A file per record, and one file of all records written record by record.
TEST(DataleafFieldScripts, FillableOutputsDefineEveryFunctionTheirScriptsCall)
{
    // Without separate files the merge writes a single r.pdf, which holds every record's copy of
    // the fields.
    for (const bool separate : {true, false}) {
        SCOPED_TRACE(separate ? "a file per record" : "one file");
        FormMerge run("Ann,Yes,Yes,M,1,g,Graz,en\nBob,Yes,Yes,S,0,r,Linz,de\n");
        // Replaces the setting that the FormMerge constructor made.
        run.merge->cab.putBoolean(kSaveSeparate, separate);
        ASSERT_EQ(run.merge->Run().outcome, MergeResult::Done);
        std::string all;
        for (const std::string& script : ReadScripts(separate ? run.Output(1) : run.merge->out.file("r.pdf")))
            all += script + "\n";
        // Without this call in the output, the checks below could pass on a file that has no
        // scripts at all.
        ASSERT_NE(all.find("logError(this, \"The name is too long.\")"), std::string::npos) << all;
        // find and rfind agree only if the text defines logError at most once; a missing
        // definition is caught below, when the call finds no definition.
        EXPECT_EQ(all.find("function logError"), all.rfind("function logError")) << "defined once\n" << all;

        // Functions defined by the file's scripts, and those every viewer's
        // script environment has.
        std::set<std::string> defined = {"AFNumber_Keystroke", "AFNumber_Format", "AFRange_Validate", "String",
                                         "Number"};
        static const QRegularExpression kDefinition(QStringLiteral("function\\s+([A-Za-z_$][\\w$]*)\\s*\\("));
        for (auto it = kDefinition.globalMatch(QString::fromStdString(all)); it.hasNext();)
            defined.insert(it.next().captured(1).toStdString());
        // Calls of plain functions: a name and "(", not after a "." (methods),
        // leaving out the language's own words.
        static const QRegularExpression kCall(QStringLiteral("(?<![\\w$.])([A-Za-z_$][\\w$]*)\\s*\\("));
        // Words of the language that can stand before "(" and would otherwise be counted as calls;
        // "function" covers anonymous functions written as "function(".
        static const std::set<std::string> kWords = {"if", "for", "while", "switch", "catch", "function", "return",
                                                     "typeof"};
        // For example, "event.value.toString()" is skipped because a "." comes before the name,
        // while "AFNumber_Format(" passes because the set above starts with it.
        for (auto it = kCall.globalMatch(QString::fromStdString(all)); it.hasNext();) {
            const std::string name = it.next().captured(1).toStdString();
            if (!kWords.count(name))
                EXPECT_TRUE(defined.count(name)) << name << " is called but defined nowhere:\n" << all;
        }
    }
}

} // namespace
