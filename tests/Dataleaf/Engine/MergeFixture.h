// The data merge as the engine tests run it: the one run the dialog and
// --exec make, from settings as they store them, and its outputs read back
// with qpdf.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "Dataleaf/Engine/CDataMerger.h"
#include "Dataleaf/Engine/DataMergeRun.h"
#include "Dataleaf/Engine/DataRecords.h"
#include "Dataleaf/Engine/DataleafParams.h"
#include "Libraries/Corvale/Run/Job.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/cabinet.h"
#include "host/files.h"

namespace mergetest {

using namespace dataleaf;
namespace fs = std::filesystem;

inline const std::string kForm = testsupport::sourceDir() + "/samples/membership-form.pdf";
inline const std::string kRecords = testsupport::sourceDir() + "/samples/members.csv";

class RecordingJob : public run::Job {
public:
    void Begin(long steps, const std::string&) override { max = static_cast<int>(steps); }
    void Reach(long value) override
    {
        last = static_cast<int>(value);
        if (atReach)
            atReach(last);
    }
    bool CancelRequested() override { return cancelAfter >= 0 && last >= cancelAfter; }
    int last = 0;
    int max = 0;
    int cancelAfter = -1;
    // What happens as each record is done (the record's count given).
    std::function<void(int)> atReach;
};

// The run the dialog and --exec make, from settings as they store them.
struct Merge {
    explicit Merge(const std::string& csv = kRecords, const std::string& form = kForm) : form(form)
    {
        cab.putString(kSourcePath, csv);
        cab.putString(kOutputPath, out.path().string());
        cab.putInteger(kQualifier, kDoubleQuote);
        cab.putBoolean(kFlattenOutput, false);
        cab.putBoolean(kReadOnly, false);
        cab.putString(kCustomFilename, "Out");
        // What the test expects, read on its own.
        read = ReadDataRecords(QString::fromStdString(csv), kComma, kDoubleQuote);
    }

    MergeResult Run()
    {
        host::PDDoc templ = host::openDocument(host::ASPathName(form));
        MergeResult result = RunDataMerge(cab, templ, job);
        host::closeDocument(templ);
        return result;
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string form;
    testsupport::ScratchFolder out;
    host::ASCab cab;
    DataRecordsRead read;
    RecordingJob job;
};

// What a merge that ran out of memory as its 30th of the 100 sample
// records was done says, at the start of its message.
inline constexpr const char* kRanOutAfter30 =
    "The system gave the mail merge no more memory after 30 of 100 records; no document was written.";

// Whether `message` opens with `start`.
inline bool OpensWith(const std::string& message, const std::string& start)
{
    return message.rfind(start, 0) == 0;
}

// The fields of the file's form as qpdf lists them: one entry per widget.
inline QJsonArray AcroFormFields(const std::string& path)
{
    std::string json;
    EXPECT_EQ(testsupport::runCommand("qpdf --json --json-key=acroform " + testsupport::shellQuoted(path), json), 0);
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["acroform"].toObject()["fields"].toArray();
}

// Full field name -> value, as qpdf reads the file.
inline std::map<std::string, std::string> FieldValues(const std::string& path)
{
    std::map<std::string, std::string> values;
    for (const QJsonValue& field : AcroFormFields(path)) {
        const QJsonObject object = field.toObject();
        QString value = object["value"].toString();
        if (value.startsWith("u:"))
            value = value.mid(2);
        values[object["fullname"].toString().toStdString()] = value.toStdString();
    }
    return values;
}

// Full field name -> the appearance state of each of its widgets, in the
// order qpdf lists them.
inline std::map<std::string, std::vector<std::string>> WidgetStates(const std::string& path)
{
    std::map<std::string, std::vector<std::string>> states;
    for (const QJsonValue& field : AcroFormFields(path)) {
        const QJsonObject object = field.toObject();
        states[object["fullname"].toString().toStdString()].push_back(
            object["annotation"].toObject()["appearancestate"].toString().toStdString());
    }
    return states;
}

} // namespace mergetest
