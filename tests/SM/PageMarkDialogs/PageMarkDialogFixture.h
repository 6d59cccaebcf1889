// What the page-mark dialog tests share: a settings store with the log on
// (its lines collected), documents opened in the viewer, alerts recorded.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include "../PageMarks/PageMarkTestDocs.h"
#include "LogCapture.h"
#include "ModalScript.h"
#include "SM/Ui/CAddPageMarkDlg.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"
#include "TestPaths.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "DialogDriving.h"

namespace pagemarkdialogs {

using testsupport::Child;

inline QLineEdit* Edit(QWidget* form, const char* name) { return Child<QLineEdit>(form, name); }
inline QPushButton* Button(QWidget* form, const char* name) { return Child<QPushButton>(form, name); }

// The page-mark dialog's five fields, in the order of pagemark::Value.
inline constexpr const char* kFields[pagemark::kValueCount] = {"filenameLineEdit", "titleLineEdit",
                                                              "subjectLineEdit", "authorLineEdit",
                                                              "keywordsLineEdit"};
inline pagemark::Values Fields(QWidget* dialog)
{
    pagemark::Values values;
    for (int i = 0; i < pagemark::kValueCount; ++i)
        values[i] = Edit(dialog, kFields[i])->text().toStdString();
    return values;
}
inline void Fill(QWidget* dialog, const pagemark::Values& values)
{
    for (int i = 0; i < pagemark::kValueCount; ++i)
        Edit(dialog, kFields[i])->setText(QString::fromStdString(values[i]));
}

} // namespace pagemarkdialogs

class PageMarkDialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::clearRecordedAlerts();
        host::clearQueuedAlertAnswers();
    }
    void TearDown() override
    {
        host::closeAllDocs();
        host::clearQueuedAlertAnswers();
        EXPECT_EQ(host::modalDepth(), 0);
    }

    // Writes the document and opens it in the viewer, in front.
    host::AVDoc* OpenFront(const testsupport::PdfBuilder& builder, const std::string& name = "doc.pdf")
    {
        builder.write(folder.file(name));
        host::AVDoc* doc = host::openDocFromFile(host::ASPathName(folder.file(name)));
        EXPECT_NE(doc, nullptr);
        return doc;
    }
    // Marks a page (0-based) of the document directly.
    static void Mark(const host::PDDoc& doc, int page, const pagemark::Values& v)
    {
        ASSERT_TRUE(USMPageMarkUtils::MarkThisPageWithThisName(host::acquirePage(doc, page), host::cosDocOf(doc),
                                                               v[0].c_str(), v[1].c_str(), v[2].c_str(), v[3].c_str(),
                                                               v[4].c_str(), nullptr));
    }
    // The marks of a page as qpdf reads the document's current bytes.
    static std::vector<pagemark::Values> MarksOn(const host::PDDoc& doc, int page)
    {
        std::vector<pagemark::Values> marks;
        for (const auto& annot : pagemarktest::Saved(doc, page))
            if (annot.subtype == pagemark::kSubtype)
                marks.push_back(pagemarktest::ValuesOf(annot));
        return marks;
    }
    static bool Changed(const host::PDDoc& doc)
    {
        return (host::documentFlags(doc) & host::docflags::NeedsSave) != 0;
    }
    bool Logged(const char* category, const char* text) const { return log.Logged(category, text); }

    testsupport::ScratchFolder folder;
    LogCapture log;
};
