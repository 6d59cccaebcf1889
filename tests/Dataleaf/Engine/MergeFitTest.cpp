// Values that must fit their fields: long notes wrapped in every script and
// read back whole from the flattened pages with pdftotext, and the values
// that do not fit, or are longer than their fields take, named by record,
// line and field, flattened or not.
#include <fstream>
#include <gtest/gtest.h>

#include "MergeFixture.h"
#include "PdfFixtures.h"
#include "ScriptSamples.h"
#include "host/forms.h"

using namespace mergetest;

namespace {

TEST(DataleafMergeFit, LongNotesReadBackWholeAndWhatDoesNotFitIsNamed)
{
    testsupport::ScratchFolder data;
    const std::string form = data.file("form.pdf");
    testsupport::PdfBuilder()
        .pages(1)
        // A multi-line field 300 x 80 pt at the automatic size, a comb of
        // six cells and a field that takes five characters.
        .textField("Notes", 0, "", {{150, 590, 450, 670}, host::fieldflags::Multiline, 0, ""})
        .textField("Code", 0, "", {{150, 550, 270, 568}, host::fieldflags::Comb, 6, "/Helv 10 Tf 0 g"})
        .textField("Short", 0, "", {{150, 520, 270, 538}, 0, 5, "/Helv 10 Tf 0 g"})
        .write(form);
    const std::string csv = data.file("notes.csv");
    std::vector<std::string> notes;
    {
        std::ofstream out(csv);
        out << "Notes,Code,Short\n";
        for (const testsupport::ParagraphSample& sample : testsupport::paragraphSamples()) {
            notes.push_back(testsupport::paragraphOf(sample, 510));
            out << '"' << notes.back() << "\",,\n";
        }
        out << '"' << testsupport::paragraphOf(testsupport::paragraphSamples().front(), 4000)
            << "\",AB12CD34EF,TooLongValue\n";
    }
    const std::string place = "Record 6 (line 7), field ";
    const std::vector<std::string> named = {
        place + "\"Notes\": the value does not fit the field; only part of it is shown.",
        place + "\"Code\": the value has 10 characters, more than the 6 the field takes; only part of it is shown.",
        place + "\"Short\": the value has 12 characters, more than the 5 the field takes; it is shown whole.",
    };
    for (const bool flatten : {true, false}) {
        SCOPED_TRACE(flatten ? "flattened" : "unflattened");
        Merge merge(csv, form);
        merge.cab.putBoolean(kSaveSeparate, true);
        merge.cab.putBoolean(kFlattenOutput, flatten);
        const MergeResult result = merge.Run();
        ASSERT_EQ(result.outcome, MergeResult::Done) << result.message;
        EXPECT_EQ(result.notes, named);
        for (const std::string& note : named)
            EXPECT_NE(DescribeMergeResult(result).find("\n" + note), std::string::npos) << DescribeMergeResult(result);
        if (!flatten) {
            const auto values = FieldValues(merge.out.file("Out_6.pdf"));
            EXPECT_EQ(values.at("Code"), "AB12CD34EF") << "the field keeps the whole value";
            EXPECT_EQ(values.at("Short"), "TooLongValue");
            continue;
        }
        for (size_t record = 0; record < notes.size(); ++record) {
            const std::string path = merge.out.file("Out_" + std::to_string(record + 1) + ".pdf");
            EXPECT_EQ(testsupport::pdfCharacters(path), "Page1" + testsupport::withoutBlanks(notes[record]))
                << testsupport::paragraphSamples()[record].language;
        }
    }
}

} // namespace
