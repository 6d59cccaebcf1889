// What the merge tests share: a progress that can play a user who cancels,
// the alerts shown, and reading a merged file's outline back with qpdf.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "DamagedPdf.h"
#include "PdfFixtures.h"
#include "RecordedAlerts.h"
#include "SM/Engine/Merge/MergeHostJob.h"
#include "TestPaths.h"
#include "host/view_alerts.h"

namespace mergetest {

// A merge's job that records its progress and plays a user who cancels;
// its notes and failures are the merge's alerts.
class ScriptedProgress : public MergeHostJob {
public:
    // Cancel is asked once `checks` questions have been answered.
    explicit ScriptedProgress(int cancelAfterChecks = -1) : mCancelAfter(cancelAfterChecks) {}
    void Begin(long steps, const std::string& = {}) override { mMaximum = static_cast<int>(steps); }
    void Reach(long value) override { mValues.push_back(static_cast<int>(value)); }
    void End() override {}
    bool CancelRequested() override { return mCancelAfter >= 0 && ++mChecks >= mCancelAfter; }

    int mMaximum = -1;
    std::vector<int> mValues;

private:
    int mCancelAfter;
    int mChecks = 0;
};

// The outline of a file: each item as "<depth dashes><title> -> <page>",
// the page counted from 1 (0 when the item leads nowhere in the file).
inline std::vector<std::string> OutlineOf(const std::string& path)
{
    QPDF qpdf;
    qpdf.processFile(path.c_str());
    QPDFOutlineDocumentHelper outlines(qpdf);
    std::vector<QPDFObjectHandle> pages;
    for (auto& page : QPDFPageDocumentHelper(qpdf).getAllPages())
        pages.push_back(page.getObjectHandle());
    std::vector<std::string> items;
    std::function<void(std::vector<QPDFOutlineObjectHelper>, int)> walk = [&](auto level, int depth) {
        for (auto& item : level) {
            QPDFObjectHandle target = item.getDestPage();
            int number = 0;
            for (size_t index = 0; index < pages.size(); ++index)
                if (target.isIndirect() && pages[index].getObjGen() == target.getObjGen())
                    number = static_cast<int>(index) + 1;
            items.push_back(std::string(depth, '-') + item.getTitle() + " -> " + std::to_string(number));
            walk(item.getKids(), depth + 1);
        }
    };
    walk(outlines.getTopLevelOutlines(), 0);
    return items;
}

// The Title (or another entry) of the information dictionary as pdfinfo
// prints it; empty when absent.
inline std::string PdfInfoEntry(const std::string& path, const std::string& key)
{
    std::string output;
    testsupport::runCommand("pdfinfo '" + path + "'", output);
    const std::string prefix = key + ":";
    size_t at = output.find("\n" + prefix);
    if (output.rfind(prefix, 0) == 0)
        at = 0;
    else if (at == std::string::npos)
        return {};
    else
        ++at;
    size_t start = output.find_first_not_of(' ', at + prefix.size());
    size_t end = output.find('\n', start);
    return output.substr(start, end - start);
}

// A file of `pages` pages labelled "<prefix><n>" whose page `damaged`
// (0-based) shows content that cannot be read back from the file.
inline void WriteWithUnreadablePage(const std::string& path, const std::string& prefix, int pages, int damaged)
{
    const std::string bytes = testsupport::PdfBuilder().labelPrefix(prefix).pages(pages).bytes();
    std::ofstream(path, std::ios::binary) << testsupport::withUnreadablePageContents(bytes, damaged);
}

class MergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::clearRecordedAlerts();
        host::clearQueuedAlertAnswers();
    }
    std::string file(const std::string& name) const { return folder.file(name); }

    testsupport::ScratchFolder folder;
};

} // namespace mergetest
