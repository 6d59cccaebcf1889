/*
 * Runs the audit dialog. findIssues empties the table and both row lists, records the front
 * document as mAuditedDoc, and fills the table through AuditAllLinks or AuditBookmarks, depending
 * on the checked radio button. Row i of the table and item i of mLinkList or mBookmarkList name
 * the same object, and doUpdate and loadRepairDialog reach that object through the current row.
 * Both first call AuditedDocument, which empties everything once the audited document has closed,
 * so rows of a closed document are not acted on. LAuditorExec creates the dialog without a parent,
 * and a modeless dialog deletes itself when it closes.
 */
#include "Vezavi/Ui/Audit/CAuditorDlg.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

#include "Libraries/Pdf/Pdf/CPDFAnnot.h"
#include "Vezavi/Ui/Properties/CLinkEditDlg.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Radidezive/Ui/CBookmarkDlg.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UserCommand.h"
#include "host/actions.h"
#include "host/annotations.h"
#include "host/cos.h"
#include "host/outline_depth.h"
#include "host/outlines.h"
#include "host/view_bookmark_pane.h"
#include "host/view_documents.h"
#include "host/view_progress.h"
#include "ui_CAuditorDlg.h"

namespace {

// Tag for this dialog's log lines.
constexpr const char* kLogCode = "LnkAudit";
// The column holding the row's status text; loadRepairDialog writes "Fixed" there.
constexpr int kStatusColumn = 2;

// The bookmark dialog keeps a go-to's page as a page number (its trees are
// put onto other documents later); a bookmark of the document itself is
// given a reference to that page, as a go-to within a document needs.
void BindGoToPage(const host::PDBookmark& bookmark, const host::PDDoc& doc)
{
    try {
        const host::PDAction action = host::bookmarkAction(bookmark);
        if (action.isNull() || !host::actionIsValid(action) ||
            host::actionSubtype(action) != host::atomFromString("GoTo"))
            return;
        const host::PDViewDestination dest = host::actionDestination(action);
        // Only a destination whose first element is an integer page number is rebound; one that
        // already holds a page reference is left as it is.
        if (dest.isNull() || !host::destinationIsValid(dest) ||
            host::cosType(host::cosArrayGet(dest.cosObj(), 0)) != host::CosType::Integer)
            return;
        const host::DestinationAttributes at = host::destinationAttributes(dest, doc);
        // An out-of-range page leaves the number in place.
        if (at.page < 0 || at.page >= host::pageCount(doc))
            return;
        const host::PDPage page = host::acquirePage(doc, at.page);
        const host::PDViewDestination bound = host::createDestination(doc, page, at.fit, at.rect, at.zoom, at.page);
        // The new destination replaces /D in the action dictionary itself; any host error leaves
        // the bookmark as the dialog saved it.
        host::cosDictPut(action.cosObj(), "D", bound.cosObj());
    } catch (const host::HostError&) {
    }
}

} // namespace

CAuditorDlg::CAuditorDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_AuditorDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QTableWidget* table = ui->auditTableWidget;
    // Columns stretch until the first search; findIssues and FitColumnsToTable switch them to
    // fitted widths.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem("Page"));
    table->setHorizontalHeaderItem(1, new QTableWidgetItem("Type of Error"));
    table->setHorizontalHeaderItem(2, new QTableWidgetItem("Status"));
    connect(ui->findButton, &QPushButton::clicked, this, &CAuditorDlg::findIssues);
    connect(ui->closeButton, &QPushButton::clicked, this, &CAuditorDlg::reject);
    connect(ui->fixButton, &QPushButton::clicked, this, &CAuditorDlg::loadRepairDialog);
    // A double-click shows the row's object, while a single click only updates fixButton.
    connect(table, &QTableWidget::itemDoubleClicked, this, &CAuditorDlg::doUpdate);
    connect(table, &QTableWidget::itemClicked, this, &CAuditorDlg::fixEnable);
    ULUtils::Log(kLogCode, "Started");
}

CAuditorDlg::~CAuditorDlg() = default;

host::PDDoc CAuditorDlg::AuditedDocument()
{
    // docFromPDDoc finding no window for the document is taken to mean the document has closed.
    if (!mAuditedDoc.isNull() && host::docFromPDDoc(mAuditedDoc))
        return mAuditedDoc;
    // The audited document was closed: its rows name nothing any more.
    mAuditedDoc = host::PDDoc();
    mLinkList.clear();
    mBookmarkList.clear();
    ui->auditTableWidget->setRowCount(0);
    ui->fixButton->setEnabled(false);
    return {};
}

void CAuditorDlg::fixEnable()
{
    // Three selected items are one whole row of the three columns; any other selection, including
    // parts of several rows, disables fixButton.
    ui->fixButton->setEnabled(ui->auditTableWidget->selectedItems().size() == 3);
}

void CAuditorDlg::findIssues()
{
    QTableWidget* table = ui->auditTableWidget;
    QHeaderView* header = table->horizontalHeader();
    ui->fixButton->setEnabled(false);
    // The columns are fitted once the rows are in, not at every row.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->show();
    // Rows are removed from the top one at a time until none is left.
    while (table->rowCount() > 0)
        table->removeRow(0);
    mLinkList.clear();
    mBookmarkList.clear();
    host::AVDoc* front = host::activeDoc();
    // With no front document mAuditedDoc stays null, no rows are added and the header is hidden
    // below.
    mAuditedDoc = front ? front->pdDoc() : host::PDDoc();
    // A press of Find is a new job: a cancel left from an earlier one
    // must not cut this walk short.
    const StUserCommand command;
    // An outline deeper than the walk reads is named once the rows are in.
    bool deeper = false;
    if (!mAuditedDoc.isNull()) {
        // The report settings are read from the preferences once per Find, and the walk shows its
        // progress.
        const LinkAuditOptions options{LinkReportSettings::FromPreferences(), true};
        if (ui->badLinksRadioButton->isChecked()) {
            // Page -1 audits every page.
            AuditAllLinks(mAuditedDoc, -1, table, &mLinkList, options);
            table->horizontalHeaderItem(0)->setText("Page");
            ULUtils::Log(kLogCode, QString("Audit Bad Links performed(%1 found)").arg(table->rowCount()));
        } else if (ui->badBookmarksRadioButton->isChecked()) {
            AuditBookmarks(mAuditedDoc, table, &mBookmarkList, options);
            table->horizontalHeaderItem(0)->setText("Label");
            ULUtils::Log(kLogCode, QString("Audit Bad Bookmarks performed(%1 found)").arg(table->rowCount()));
            // Asked only after a bookmark audit, and noted once the columns are fitted.
            deeper = host::outlineDeeperThanWalks(mAuditedDoc);
        }
    }
    FitColumnsToTable();
    if (mLinkList.isEmpty() && mBookmarkList.isEmpty())
        header->hide();
    if (deeper)
        UOrvindaleUtils::AlertNoteWithTitle(windowTitle(), QString::fromStdString(host::outlineDeeperThanWalksNote("audited")));
}

void CAuditorDlg::FitColumnsToTable()
{
    // The dialog keeps the width and the place the person gave it (it is
    // beside the page whose links it shows); the columns share the table's
    // width instead: the first and the status take what their texts need
    // (the first at most two fifths), the error the rest, elided in the
    // middle with the whole text as the cell's tip.
    QTableWidget* table = ui->auditTableWidget;
    QHeaderView* header = table->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    table->resizeColumnsToContents();
    const int room = table->viewport()->width();
    // For example, with a 600-pixel viewport the first column is capped at 240 pixels, or at the
    // header's minimum section size if that is larger; a narrower content width is kept as it is.
    header->resizeSection(0, std::min(table->columnWidth(0), std::max(room * 2 / 5, header->minimumSectionSize())));
    // Set after the first column is sized, so the status column fits its text and the error column
    // stretches over what is left.
    header->setSectionResizeMode(kStatusColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
}

void CAuditorDlg::doUpdate()
{
    fixEnable();
    const int row = ui->auditTableWidget->currentRow();
    const host::PDDoc doc = AuditedDocument();
    if (doc.isNull() || row < 0)
        return;
    // The link list is tried first; with both lists empty nothing happens.
    if (!mLinkList.isEmpty() && row < mLinkList.size()) {
        // The dialog hides while the page view moves to the link, then shows again even if the
        // move failed.
        hide();
        const CPDFAnnot link(mLinkList[row]);
        // Column 0 holds the one-based page, so '3' becomes page index 2.
        const long page = ui->auditTableWidget->item(row, 0)->text().toLong() - 1;
        try {
            if (link.IsValidAnnot()) {
                if (host::AVDoc* window = host::docFromPDDoc(doc))
                    host::setActiveDoc(window);
                ULUtils::ShowPageRect(doc, page, link.GetBBox());
            }
        } catch (const host::HostError&) {
        }
        if (!isVisible())
            show();
    } else if (!mBookmarkList.isEmpty() && row < mBookmarkList.size()) {
        try {
            const host::PDBookmark bookmark = host::bookmarkFromCosObj(mBookmarkList[row]);
            host::AVDoc* window = host::docFromPDDoc(doc);
            // Selecting the bookmark in the pane shows it there; a bookmark that is no longer
            // valid is skipped.
            if (window && host::bookmarkIsValid(bookmark))
                host::setSelectedBookmark(window, bookmark);
        } catch (const host::HostError&) {
        }
    }
}

void CAuditorDlg::loadRepairDialog()
{
    QTableWidget* table = ui->auditTableWidget;
    const int row = table->currentRow();
    const host::PDDoc doc = AuditedDocument();
    if (doc.isNull() || row < 0)
        return;
    bool fixed = false;
    // Rows of a bookmark audit go to the bookmark dialog; otherwise the row is a link.
    if (!mBookmarkList.isEmpty()) {
        if (row >= mBookmarkList.size())
            return;
        host::PDBookmark bookmark;
        try {
            bookmark = host::bookmarkFromCosObj(mBookmarkList[row]);
            if (!host::bookmarkIsValid(bookmark))
                return;
        } catch (const host::HostError&) {
            return;
        }
        CItemObject node;
        // The editor works on an item that wraps the bookmark and is tied to the audited document.
        node.mBookmark = CAPIBookmark(bookmark);
        node.mBookmark.mDoc = doc;
        CBookmarkDlg editor(this);
        editor.mBookmarkItem = &node;
        editor.mBookmarkDoc = doc;
        editor.mEditMode = true;
        editor.initialize();
        fixed = editor.ExecModal() == QDialog::Accepted;
        // Once the edit is saved, a go-to page number is bound to a page reference and the pane is
        // refreshed so the change shows.
        if (fixed)
            BindGoToPage(bookmark, doc);
        if (fixed)
            if (host::AVDoc* window = host::docFromPDDoc(doc))
                host::refreshBookmarkPane(window);
    } else {
        if (row >= mLinkList.size())
            return;
        CPDFAnnot link(mLinkList[row]);
        try {
            if (!link.IsValidAnnot())
                return;
        } catch (const host::HostError&) {
            return;
        }
        CLinkEditDlg editor(this);
        // The editor gets the address of the local wrapper, which lives until this function
        // returns, past ExecModal.
        editor.mLinkAnnot = &link;
        editor.mDoc = doc;
        fixed = editor.ExecModal() == QDialog::Accepted;
    }
    // Brings the dialog back above the document once the editor has closed.
    raise();
    // A cancelled editor leaves the row's status as it was.
    if (fixed)
        table->setItem(row, kStatusColumn, new QTableWidgetItem("Fixed"));
}

void CAuditorDlg::doClose() { accept(); }

void CAuditorDlg::accept()
{
    ULUtils::Log(kLogCode, "Finished with Accept");
    // A modeless dialog frees itself after closing; a modal one is left to its owner.
    if (!isModal())
        deleteLater();
    QDialog::accept();
}

void CAuditorDlg::reject()
{
    ULUtils::Log(kLogCode, "Finished with Close");
    if (!isModal())
        deleteLater();
    QDialog::reject();
}

void LAuditorExec(void*)
{
    // The pointer is not kept: the dialog is shown modeless and frees itself through deleteLater
    // in accept or reject.
    auto* dialog = new CAuditorDlg(nullptr, {});
    dialog->show();
}

bool LAuditorIsEnabled(void*) { return ULUtils::CheckEnabled(); }
