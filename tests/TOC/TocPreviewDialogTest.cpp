// The contents preview through its widgets: the tree the builder made, the
// first contents page drawn from a private document, hand edits of the
// tree, and "Build" writing exactly the edited tree into the document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTextEdit>
#include <QTreeView>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "AppDataScope.h"
#include "Services/Widgets/CPreviewWidget.h"
#include "PdfFixtures.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "TOC/Ui/CEditTOCDlg.h"
#include "TOC/Engine/CPDFToc.h"
#include "TOC/Ui/CTOCPreviewDlg.h"
#include "TOC/Engine/CTocData.h"
#include "TOC/Engine/TocKeys.h"
#include "TestPaths.h"
#include "TocReadBack.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "DialogDriving.h"

using namespace toctest;

namespace {

using testsupport::Child;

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
    void Preview(const std::function<void(CTOCPreviewDlg&)>& work,
                 const std::function<void(CBuildTOCDlg&)>& setUp = {})
    {
        QPointer<CBuildTOCDlg> dialog = new CBuildTOCDlg();
        dialog->show();
        if (setUp)
            setUp(*dialog);
        Child<QCheckBox>(*dialog, "previewCheckBox")->setChecked(true);
        Child<QComboBox>(*dialog, "marginUnitsComboBox")->setCurrentIndex(1);
        for (QDoubleSpinBox* box : {Child<QDoubleSpinBox>(*dialog, "marginTopDoubleSpinBox"), Child<QDoubleSpinBox>(*dialog, "marginLeftDoubleSpinBox"),
                                    Child<QDoubleSpinBox>(*dialog, "marginBottomDoubleSpinBox"), Child<QDoubleSpinBox>(*dialog, "marginRightDoubleSpinBox")})
            box->setValue(2.0);
        QTimer::singleShot(0, [work] {
            if (auto* preview = qobject_cast<CTOCPreviewDlg*>(QApplication::activeModalWidget()))
                work(*preview);
        });
        Child<QPushButton>(*dialog, "acceptButton")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        buildDialogClosed = dialog.isNull();
        if (dialog)
            Child<QPushButton>(*dialog, "closeButton")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStandardItemModel* Model(CTOCPreviewDlg& preview)
    {
        return qobject_cast<QStandardItemModel*>(Child<QTreeView>(preview, "tocTreeView")->model());
    }
    static void Select(CTOCPreviewDlg& preview, QStandardItem* item)
    {
        Child<QTreeView>(preview, "tocTreeView")->setCurrentIndex(item->index());
        emit Child<QTreeView>(preview, "tocTreeView")->clicked(item->index());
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
        previewPages = host::pageCount(Child<CPreviewWidget>(preview, "previewDrawWidget")->mpPreviewDoc);
        EXPECT_FALSE(Child<QPushButton>(preview, "moveUpButton")->isEnabled());

        QStandardItem* root = model->invisibleRootItem();
        // Rename in place, move "Terms" above "Scope", take "Results" a
        // level down into "Appendix", then refresh and build.
        model->setData(root->child(0)->index(), "Overview");
        Select(preview, root->child(0)->child(1));
        EXPECT_TRUE(Child<QPushButton>(preview, "moveUpButton")->isEnabled());
        Child<QPushButton>(preview, "moveUpButton")->click();
        Select(preview, root->child(1));
        Child<QPushButton>(preview, "levelDownButton")->click();
        Child<QPushButton>(preview, "refreshButton")->click();
        Child<QPushButton>(preview, "buildButton")->click();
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
        Child<QPushButton>(preview, "levelUpButton")->click();
        Select(preview, root->child(2));
        Child<QPushButton>(preview, "levelDownButton")->click();
        Child<QPushButton>(preview, "moveDownButton")->click();
        Select(preview, root->child(0)->child(0));
        Child<QPushButton>(preview, "levelUpButton")->click();
        EXPECT_EQ(Outline(root), (std::vector<std::string>{"Scope", "Introduction", "  Terms", "Results", "Appendix"}));
        // Deleting a branch asks about entries and takes the children.
        Select(preview, root->child(1));
        QTimer::singleShot(0, [&question] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        Child<QPushButton>(preview, "deleteButton")->click();
        after = Outline(root);
        Child<QPushButton>(preview, "cancelButton")->click();
    });
    EXPECT_EQ(question, CTOCPreviewDlg::kDeleteEntries);
    EXPECT_EQ(after, (std::vector<std::string>{"Scope", "Results", "Appendix"}));
    // Cancel writes nothing and keeps the build dialog open.
    EXPECT_FALSE(buildDialogClosed);
    EXPECT_EQ(host::pageCount(doc->pdDoc()), 5);
}

// Answers the entry editor the next button click opens: `fill` sets its
// widgets, then OK, or Cancel when `fill` answers false.
void AnswerEditor(const std::function<bool(CEditTOCDlg&)>& fill)
{
    QTimer::singleShot(0, [fill] {
        auto* editor = qobject_cast<CEditTOCDlg*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        const bool ok = fill(*editor);
        Child<QPushButton>(*editor, ok ? "okButton" : "cancelButton")->click();
    });
}

TEST_F(TocPreview, NewAndEditGoThroughTheEntryEditor)
{
    std::vector<std::vector<std::string>> outlines;
    bool editEnabledAtStart = true;
    QString editedShown;
    Preview([&](CTOCPreviewDlg& preview) {
        QStandardItemModel* model = Model(preview);
        ASSERT_NE(model, nullptr);
        QStandardItem* root = model->invisibleRootItem();
        editEnabledAtStart = Child<QPushButton>(preview, "editButton")->isEnabled();
        auto typed = [](const char* text) {
            return [text](CEditTOCDlg& editor) {
                Child<QTextEdit>(editor, "titleTextEdit")->setPlainText(text);
                return true;
            };
        };
        // After the current entry, at its depth; the current entry stays.
        Select(preview, root->child(0)->child(0));
        AnswerEditor(typed("Glossary"));
        Child<QPushButton>(preview, "newButton")->click();
        EXPECT_EQ(Child<QTreeView>(preview, "tocTreeView")->currentIndex(), root->child(0)->child(0)->index());
        // Cancel adds nothing.
        AnswerEditor([](CEditTOCDlg& editor) {
            Child<QTextEdit>(editor, "titleTextEdit")->setPlainText("Dropped");
            return false;
        });
        Child<QPushButton>(preview, "newButton")->click();
        // Without a current entry, at the end of the top level.
        Child<QTreeView>(preview, "tocTreeView")->setCurrentIndex(QModelIndex());
        AnswerEditor(typed("Index"));
        Child<QPushButton>(preview, "newButton")->click();
        outlines.push_back(Outline(root));

        // Edit changes the text and the link in place.
        Select(preview, root->child(1));
        EXPECT_TRUE(Child<QPushButton>(preview, "editButton")->isEnabled());
        AnswerEditor([&editedShown](CEditTOCDlg& editor) {
            editedShown = Child<QTextEdit>(editor, "titleTextEdit")->toPlainText();
            Child<QTextEdit>(editor, "titleTextEdit")->setPlainText("Findings");
            auto* kind = Child<QComboBox>(editor, "actionComboBox");
            kind->setCurrentIndex(CTocData::kWebLink);
            emit kind->activated(CTocData::kWebLink);
            Child<QLineEdit>(editor, "pathLineEdit")->setText("https://example.org/findings");
            return true;
        });
        Child<QPushButton>(preview, "editButton")->click();
        outlines.push_back(Outline(root));
        Child<QPushButton>(preview, "buildButton")->click();
    });
    EXPECT_FALSE(editEnabledAtStart);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0], (std::vector<std::string>{"Introduction", "  Scope", "  Glossary", "  Terms", "Results",
                                                     "Appendix", "Index"}));
    EXPECT_EQ(editedShown, "Results");
    EXPECT_EQ(outlines[1][4], "Findings");
    // Entries that lead to no page have no number, the edited one now
    // included: it opens the address.
    EXPECT_EQ(WrittenEntries(), (std::vector<std::string>{"Introduction 2", "Scope 3", "Glossary ", "Terms 4",
                                                          "Findings ", "Appendix 6", "Index "}));
    int webLinks = 0;
    for (const LinkAnnot& link : ReadLinks(scratch.file("out.pdf"), 0))
        webLinks += link.kind == "URI";
    EXPECT_EQ(webLinks, 1);
}

// A dragged entry is moved by the tree's own drag and drop: decoded into a
// new item at the drop place, the old row removed. Its link and its
// sub-entries go with it and are written from there.
TEST_F(TocPreview, ADraggedEntryTakesItsLinkAndSubEntries)
{
    std::vector<std::string> outline;
    Preview([&](CTOCPreviewDlg& preview) {
        QStandardItemModel* model = Model(preview);
        ASSERT_NE(model, nullptr);
        QTreeView* view = Child<QTreeView>(preview, "tocTreeView");
        ASSERT_EQ(view->dragDropMode(), QAbstractItemView::InternalMove);
        QStandardItem* root = model->invisibleRootItem();
        // "Introduction" with its two sub-entries dropped after "Appendix",
        // then "Results" dropped as the first sub-entry of "Appendix".
        const auto drag = [model](QStandardItem* item, QStandardItem* target, int row) {
            const QPersistentModelIndex source = item->index();
            std::unique_ptr<QMimeData> data(model->mimeData({source}));
            ASSERT_TRUE(model->dropMimeData(data.get(), Qt::MoveAction, row, 0, target->index()));
            model->removeRow(source.row(), source.parent());
        };
        drag(root->child(0), root, root->rowCount());
        drag(root->child(0), root->child(1), 0);
        outline = Outline(root);
        Child<QPushButton>(preview, "buildButton")->click();
    });
    EXPECT_EQ(outline, (std::vector<std::string>{"Appendix", "  Results", "Introduction", "  Scope", "  Terms"}));
    EXPECT_TRUE(buildDialogClosed);
    EXPECT_EQ(WrittenEntries(),
              (std::vector<std::string>{"Appendix 6", "Results 5", "Introduction 2", "Scope 3", "Terms 4"}));
    // Each line's link still lands on its entry's page, top to bottom.
    std::vector<LinkAnnot> links = ReadLinks(scratch.file("out.pdf"), 0);
    std::sort(links.begin(), links.end(), [](const LinkAnnot& a, const LinkAnnot& b) { return a.top > b.top; });
    std::vector<int> targets;
    for (const LinkAnnot& link : links)
        targets.push_back(link.page);
    EXPECT_EQ(targets, (std::vector<int>{5, 4, 1, 2, 3}));
}

// "Build" in the preview that cannot write says why and keeps the preview
// open with its tree; Cancel then leaves the build dialog and every file as
// they were.
TEST_F(TocPreview, ABuildThatWritesNothingIsToldAndThePreviewStays)
{
    std::ofstream(scratch.file("notes.pdf")) << "my notes";
    struct Case {
        const char* name;
        bool toNotes;      // the destination is an existing file that is no PDF
        bool deleteAll;    // every entry deleted in the preview first
        const char* message;
    };
    const Case cases[] = {
        {"every entry deleted", false, true, CPDFToc::kNoEntries},
        {"a destination that is no PDF", true, false, CPDFToc::kNoDocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString told;
        bool stillOpen = false;
        Preview(
            [&](CTOCPreviewDlg& preview) {
                QStandardItemModel* model = Model(preview);
                ASSERT_NE(model, nullptr);
                while (c.deleteAll && model->rowCount() > 0) {
                    Select(preview, model->invisibleRootItem()->child(0));
                    testsupport::WhenModal<QMessageBox>(
                        [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
                    Child<QPushButton>(preview, "deleteButton")->click();
                }
                testsupport::WhenModal<QMessageBox>([&told](QMessageBox* box) {
                    told = box->windowTitle() + ": " + box->text();
                    box->accept();
                });
                Child<QPushButton>(preview, "buildButton")->click();
                stillOpen = preview.isVisible() && preview.result() != QDialog::Accepted;
                Child<QPushButton>(preview, "cancelButton")->click();
            },
            [&](CBuildTOCDlg& dialog) {
                if (!c.toNotes)
                    return;
                Child<QRadioButton>(dialog, "newFileRadioButton")->setChecked(true);
                Child<QLineEdit>(dialog, "pathLineEdit")->setText(QString::fromStdString(scratch.file("notes.pdf")));
            });
        EXPECT_EQ(told, QString("Error: ") + c.message);
        EXPECT_TRUE(stillOpen);
        EXPECT_FALSE(buildDialogClosed);
        EXPECT_EQ(host::pageCount(doc->pdDoc()), 5);
        std::string kept;
        std::getline(std::ifstream(scratch.file("notes.pdf")), kept);
        EXPECT_EQ(kept, "my notes");
    }
}

} // namespace
