// The inputs a data merge reads from outside: a data file and a settings
// file. The first byte picks which. A data file (separator and qualifier
// from the next two bytes) is read as records, which must agree with the
// header or stop with a fault naming a line inside the text, and a small
// form is merged with the first records into one file per record, whose
// names must stay in the output folder. A settings file is read as a
// cabinet and its output pattern, names and ranges worked out.
#include <cstdint>
#include <filesystem>
#include <string>

#include "Dataleaf/Engine/CDPProSettings.h"
#include "Dataleaf/Engine/CDataMerger.h"
#include "Dataleaf/Engine/CFieldDoubleList.h"
#include "Dataleaf/Engine/CFieldsArray.h"
#include "Dataleaf/Engine/DataleafParams.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Dataleaf/Engine/RangeTexts.h"
#include "FuzzRequire.h"
#include "FuzzScratch.h"
#include "PdfFixtures.h"
#include "Services/DelimitedRecords.h"
#include "host/cabinet.h"
#include "host/files.h"

namespace {

class QuietJob : public run::Job {};

void FuzzRecords(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const char separators[] = {',', '\t', ';', ' ', static_cast<char>(data[0])};
    const char qualifiers[] = {0, '"', '\'', static_cast<char>(data[1])};
    const QChar separator = QChar::fromLatin1(separators[data[0] % 5]);
    const QChar qualifier = QChar::fromLatin1(qualifiers[data[1] % 4]);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const QString text = DecodeDelimitedText(bytes);
    const DelimitedRecords read = ReadDelimitedRecords(text, separator, qualifier);
    for (const DelimitedRecord& record : read.records) {
        Require(record.values.size() == read.records.front().values.size());
        Require(record.line >= 1 && record.line <= text.count(u'\n') + text.count(u'\r') + 1);
    }
    if (!read.error.isEmpty())
        Require(read.errorLine >= 1 && read.error.startsWith(QStringLiteral("Line %1: ").arg(read.errorLine)));
    if (read.records.size() < 2)
        return;

    static const std::string form = testsupport::PdfBuilder().pages(1).textField("A", 0).textField("B", 0).bytes();
    CFieldDoubleList table;
    for (size_t r = 0; r < read.records.size() && r <= 8; ++r) {
        QList<CFieldItem> row;
        for (const QString& value : read.records[r].values)
            row.append(CFieldItem(value, false));
        table.append(row);
    }
    host::PDDoc templ = host::openDocumentFromMemory(form, "form.pdf");
    CFieldsArray fields(templ);
    fields.FillArray();
    AutoMapFields(fields, {"A", "B"});
    fields.FetchItemAt(0)->column = 0;
    if (fields.GetCount() > 1)
        fields.FetchItemAt(1)->column = static_cast<int>(read.records.front().values.size()) - 1;
    host::ASCab cab;
    cab.putString(dataleaf::kOutputPath, FuzzScratch::Get().Folder());
    cab.putBoolean(dataleaf::kSaveSeparate, true);
    cab.putInteger(dataleaf::kFilenameCombo, dataleaf::kNameFromColumn);
    cab.putBoolean(dataleaf::kFlattenOutput, (data[0] & 1) != 0);
    const CDPProSettings settings(cab);
    QuietJob job;
    CDataMerger merger(settings, fields, table, job);
    const MergeResult result = merger.MergeData(templ);
    host::closeDocument(templ);
    Require(result.outcome == MergeResult::Done || !result.message.empty());
    for (const std::string& file : result.files)
        Require(std::filesystem::path(file).parent_path() == std::filesystem::path(FuzzScratch::Get().Folder()));
    FuzzScratch::Get().Clear();
}

void FuzzSettings(const uint8_t* data, size_t size)
{
    host::ASCab cab;
    try {
        auto stream = host::memoryReadStream(std::string_view(reinterpret_cast<const char*>(data), size));
        host::cabinetReadStreamInto(cab, *stream);
    } catch (const std::exception&) {
        return;
    }
    const CDPProSettings settings(cab);
    const std::string& pattern = settings.GetSaveToFileSpec();
    const std::string name = pattern.substr(pattern.rfind('/') + 1);
    Require(name.find('/') == std::string::npos);
    for (const std::string& text : {settings.GetRecordRange(), settings.GetPageRange()}) {
        std::vector<CRange> runs;
        std::string error;
        if (ParseRangeText(text, 1000, runs, error))
            for (const CRange& run : runs)
                Require(run.start >= 1 && run.start <= run.end && run.end <= 1000);
    }
    Require(CleanOutputName(settings.GetHighlightString()).find('/') == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] % 2 == 0)
        FuzzRecords(data + 1, size - 1);
    else
        FuzzSettings(data + 1, size - 1);
    return 0;
}
