// The contents preview through its widgets: the tree the builder made, the
// first contents page drawn from a private document, hand edits of the
// tree, and "Build" writing exactly the edited tree into the document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "AppDataScope.h"
#include "CPreviewWidget.h"
#include "PdfFixtures.h"
#include "TOC/CBuildTOCDlg.h"
#include "TOC/CTOCPreviewDlg.h"
#include "TOC/TocKeys.h"
#include "TestPaths.h"
#include "TocReadBack.h"
#include "UOrvindaleUtilsFolders.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_documents.h"

using namespace toctest;

namespace {

// A widget of the dialog's form by its object name.
template <typename T>
T* W(QWidget& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The texts of the tree, depth first, each indented by two blanks a level.
std::vector<std::string> Outline(const QStandardItem* item, int depth = 0)
{
    std::vector<std::string> texts;
    for (int row = 0; row < item->rowCount(); ++row) {
        texts.push_back(std::string(2 * depth, ' ') + item->child(row)->text().toStdString());
        for (const std::string& text : Outline(item->child(row), depth + 1))
            texts.push_back(text);
    }
    return texts;
}

class TocPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        testsupport::PdfBuilder()
            .pages(5)
            .bookmark("Introduction", 0)
            .bookmark("Scope", 1, 1)
            .bookmark("Terms", 2, 1)
            .bookmark("Results", 3)
            .bookmark("Appendix", 4)
            .write(scratch.file("report.pdf"));
        doc = host::openDocFromFile(host::pathFromText(scratch.file("report.pdf")));
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override
    {
        host::closeAllDocs();
        QApplication::processEvents();
    }
    // Opens the preview from a build dialog set to preview; `work` runs in
    // the preview while it is shown.
    void Preview(const std::function<void(CTOCPreviewDlg&)>& work)
    {
        QPointer<CBuildTOCDlg> dialog = new CBuildTOCDlg();
        dialog->show();
        W<QCheckBox>(*dialog, "previewCheckBox")->setChecked(true);
        W<QComboBox>(*dialog, "marginUnitsComboBox")->setCurrentIndex(1);
        for (QDoubleSpinBox* box : {W<QDoubleSpinBox>(*dialog, "marginTopDoubleSpinBox"), W<QDoubleSpinBox>(*dialog, "marginLeftDoubleSpinBox"),
                                    W<QDoubleSpinBox>(*dialog, "marginBottomDoubleSpinBox"), W<QDoubleSpinBox>(*dialog, "marginRightDoubleSpinBox")})
            box->setValue(2.0);
        QTimer::singleShot(0, [work] {
            if (auto* preview = qobject_cast<CTOCPreviewDlg*>(QApplication::activeModalWidget()))
                work(*preview);
        });
        W<QPushButton>(*dialog, "acceptButton")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        buildDialogClosed = dialog.isNull();
        if (dialog)
            W<QPushButton>(*dialog, "closeButton")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStandardItemModel* Model(CTOCPreviewDlg& preview)
    {
        return qobject_cast<QStandardItemModel*>(W<QTreeView>(preview, "tocTreeView")->model());
    }
    static void Select(CTOCPreviewDlg& preview, QStandardItem* item)
    {
        W<QTreeView>(preview, "tocTreeView")->setCurrentIndex(item->index());
        emit W<QTreeView>(preview, "tocTreeView")->clicked(item->index());
    }
    std::vector<std::string> WrittenEntries()
    {
        const std::string out = scratch.file("out.pdf");
        host::saveDocument(doc->pdDoc(), host::pathFromText(out), host::saveflags::Full, host::SaveMode::WriteCopy);
        std::vector<std::string> texts;
        for (const TextLine& line : ReadLines(out, 1)) {
            const EntryLine entry = SplitEntry(line);
            if (entry.text != "Table of Contents")
                texts.push_back(entry.text + " " + entry.number);
        }
        return texts;
    }

    testsupport::AppDataScope appData;
    testsupport::ScratchFolder scratch;
    host::AVDoc* doc = nullptr;
    bool buildDialogClosed = false;
};

TEST_F(TocPreview, EditedTreeIsWhatGetsWritten)
{
    int previewPages = 0;
    std::vector<std::string> before;
    Preview([&](CTOCPreviewDlg& preview) {
        QStandardItemModel* model = Model(preview);
        ASSERT_NE(model, nullptr);
        before = Outline(model->invisibleRootItem());
        previewPages = host::pageCount(W<CPreviewWidget>(preview, "previewDrawWidget")->mpPreviewDoc);
        EXPECT_FALSE(W<QPushButton>(preview, "moveUpButton")->isEnabled());

        QStandardItem* root = model->invisibleRootItem();
        // Rename in place, move "Terms" above "Scope", take "Results" a
        // level down into "Appendix", then refresh and build.
        model->setData(root->child(0)->index(), "Overview");
        Select(preview, root->child(0)->child(1));
        EXPECT_TRUE(W<QPushButton>(preview, "moveUpButton")->isEnabled());
        W<QPushButton>(preview, "moveUpButton")->click();
        Select(preview, root->child(1));
        W<QPushButton>(preview, "levelDownButton")->click();
        W<QPushButton>(preview, "refreshButton")->click();
        W<QPushButton>(preview, "buildButton")->click();
    });
    EXPECT_EQ(before, (std::vector<std::string>{"Introduction", "  Scope", "  Terms", "Results", "Appendix"}));
    EXPECT_EQ(previewPages, 1);
    EXPECT_TRUE(buildDialogClosed);
    EXPECT_EQ(host::pageCount(doc->pdDoc()), 6);
    EXPECT_EQ(WrittenEntries(),
              (std::vector<std::string>{"Overview 2", "Terms 4", "Scope 3", "Appendix 6", "Results 5"}));
}

TEST_F(TocPreview, LevelMovesAndDeleteFollowTheirRules)
{
    std::vector<std::string> after;
    QString question;
    Preview([&](CTOCPreviewDlg& preview) {
        QStandardItemModel* model = Model(preview);
        ASSERT_NE(model, nullptr);
        QStandardItem* root = model->invisibleRootItem();
        // Level up on a top-level entry and down on the last sibling do
        // nothing; level up on a first child puts it before its parent.
        Select(preview, root->child(0));
        W<QPushButton>(preview, "levelUpButton")->click();
        Select(preview, root->child(2));
        W<QPushButton>(preview, "levelDownButton")->click();
        W<QPushButton>(preview, "moveDownButton")->click();
        Select(preview, root->child(0)->child(0));
        W<QPushButton>(preview, "levelUpButton")->click();
        EXPECT_EQ(Outline(root), (std::vector<std::string>{"Scope", "Introduction", "  Terms", "Results", "Appendix"}));
        // Deleting a branch asks about entries and takes the children.
        Select(preview, root->child(1));
        QTimer::singleShot(0, [&question] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        W<QPushButton>(preview, "deleteButton")->click();
        after = Outline(root);
        W<QPushButton>(preview, "cancelButton")->click();
    });
    EXPECT_EQ(question, CTOCPreviewDlg::kDeleteEntries);
    EXPECT_EQ(after, (std::vector<std::string>{"Scope", "Results", "Appendix"}));
    // Cancel writes nothing and keeps the build dialog open.
    EXPECT_FALSE(buildDialogClosed);
    EXPECT_EQ(host::pageCount(doc->pdDoc()), 5);
}

} // namespace
