// The Delete Links and Set Base URL dialogs, driven through their widgets on
// a front document, the results read back from the saved file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "Services/COrvindalePrefs.h"
#include "LinkFixture.h"
#include "PlantedLinks.h"
#include "Vezavi/Ui/Properties/CDeleteLinksDlg.h"
#include "Vezavi/Engine/Properties/CSetBaseUrl.h"
#include "Vezavi/Ui/Properties/CSetBaseUrlDlg.h"

namespace {

// Finds a child by object name. A missing one adds a non-fatal failure naming it, and the test
// goes on.
template <typename T>
T* Child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

class LinkDialogs : public linktest::LinkFixture {
protected:
    // The preferences object is created after the base set-up and deleted before the base
    // tear-down. It is reset to null so nothing later sees the deleted object.
    void SetUp() override
    {
        LinkFixture::SetUp();
        smOrvindalePreferences = new COrvindalePrefs;
    }
    void TearDown() override
    {
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
        LinkFixture::TearDown();
    }
    // Three pages, each with a working link and a link to a missing file.
    host::AVDoc* OpenThreePages()
    {
        testsupport::PdfBuilder().pages(3).write(folder.file("base.pdf"));
        std::vector<linktest::Planted> links;
        for (int page = 0; page < 3; ++page) {
            links.push_back({page, "/A << /S /GoTo /D [{page 0} /Fit] >>"});
            links.push_back({page, "/A << /S /GoToR /F (missing.pdf) /D [0 /Fit] >>"});
        }
        linktest::PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), links);
        return open(folder.file("in.pdf"));
    }
    // Saves the document as out.pdf and counts links per page from the saved file, so the counts
    // reflect what was actually written.
    std::vector<size_t> LinksPerPage(host::AVDoc* doc)
    {
        std::vector<size_t> counts;
        for (const auto& page : linktest::LinkActions(save(doc, "out.pdf")))
            counts.push_back(page.size());
        return counts;
    }
};

TEST_F(LinkDialogs, DeleteDeadLinksInARange)
{
    host::AVDoc* doc = OpenThreePages();
    CDeleteLinksDlg dialog;
    auto* range = Child<QLineEdit>(dialog, "rangeLineEdit");
    // The range field starts disabled, and choosing the range button enables it.
    EXPECT_FALSE(range->isEnabled());
    Child<QRadioButton>(dialog, "deleteRangeRadioButton")->click();
    EXPECT_TRUE(range->isEnabled());
    range->setText("2-3");
    Child<QCheckBox>(dialog, "deleteDeadCheckBox")->setChecked(true);
    Child<QPushButton>(dialog, "confirmButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Dead-only deletion over 2-3 removes the missing.pdf link from pages 2 and 3 only: {2, 1, 1}.
    EXPECT_EQ(LinksPerPage(doc), (std::vector<size_t>{2, 1, 1}));
}

TEST_F(LinkDialogs, ARefusedRangeShowsTheErrorAndDeletesNothing)
{
    host::AVDoc* doc = OpenThreePages();
    CDeleteLinksDlg dialog;
    dialog.show();
    Child<QRadioButton>(dialog, "deleteRangeRadioButton")->click();
    Child<QLineEdit>(dialog, "rangeLineEdit")->setText("7-9");
    QString title;
    // Fires inside the error box's modal loop, records its title and closes it. If no box appears,
    // title stays empty and the check after the click fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    Child<QPushButton>(dialog, "confirmButton")->click();
    EXPECT_EQ(title, "Error");
    // The refused range leaves the dialog open. reject closes it without any deletion, so every
    // page keeps its two links.
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    dialog.reject();
    EXPECT_EQ(LinksPerPage(doc), (std::vector<size_t>{2, 2, 2}));
}

TEST_F(LinkDialogs, BaseUrlOpensWithThePresentOneAndAppends)
{
    testsupport::PdfBuilder().pages(1).write(folder.file("base.pdf"));
    linktest::PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), {{0, "/A << /S /URI /URI (a.html) >>"}});
    host::AVDoc* doc = open(folder.file("in.pdf"));
    // Sets a base URL first, so the dialog has a present value to open with.
    CSetBaseUrl::SetBaseURL(doc->pdDoc(), "http://example.org/old");
    {
        CSetBaseUrlDlg dialog;
        EXPECT_EQ(Child<QLineEdit>(dialog, "setUrlLineEdit")->text(), "http://example.org/old");
        Child<QPushButton>(dialog, "okButton")->click();
    }
    std::string url;
    // Pressing OK with the field unchanged keeps the document's base URL.
    EXPECT_TRUE(CSetBaseUrl::GetBaseURL(doc->pdDoc(), url)) << "OK at once keeps the base URL";
    EXPECT_EQ(url, "http://example.org/old");
    {
        CSetBaseUrlDlg dialog;
        Child<QLineEdit>(dialog, "setUrlLineEdit")->setText("http://example.org/new/");
        Child<QCheckBox>(dialog, "setUrlForDocumentCheckBox")->setChecked(false);
        Child<QCheckBox>(dialog, "appendUrlCheckBox")->setChecked(true);
        Child<QPushButton>(dialog, "okButton")->click();
    }
    EXPECT_TRUE(CSetBaseUrl::GetBaseURL(doc->pdDoc(), url));
    EXPECT_EQ(url, "http://example.org/old") << "only the links change";
    const auto actions = linktest::LinkActions(save(doc, "out.pdf"));
    EXPECT_NE(actions.at(0).at(0).find("(http://example.org/new/a.html)"), std::string::npos) << actions[0][0];
}

} // namespace
