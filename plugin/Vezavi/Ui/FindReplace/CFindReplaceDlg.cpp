/*
 * Runs the find and replace for links, bookmarks and form fields in two modes. Run through exec,
 * the dialog only collects settings: the replace buttons are hidden, Find Next becomes OK, and OK
 * saves the widgets to mFindCab and closes. Shown without exec, it searches and replaces in the
 * front document, calling the search and change commands with mFindCab. Save writes the widgets
 * into a new cabinet and LoadCabData reads one back. doSearchOptionsChange runs after every option
 * change and every action to refresh the summary label and the buttons' enabling.
 */
#include "Vezavi/Ui/FindReplace/CFindReplaceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <string>

#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UserCommand.h"
#include "Vezavi/Ui/Tool/CAnnotSelection.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Ui/FindReplace/FindNext.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"
#include "host/core.h"
#include "host/outline_depth.h"
#include "host/view_documents.h"
#include "host/view_progress.h"
#include "ui_CFindReplaceDlg.h"

namespace {

constexpr const char* kLogCode = "LnkFindReplace";

// The height of the Options group that the collapsed window cuts off.
constexpr int kOptionsHeight = 148;

// The index of the up direction in the direction box; Save stores it as kPILSearchDir true.
constexpr int kUpDirection = 1;

// The convert box's text for each search kind.
constexpr const char* kConvertTexts[] = {"Convert to web link", "Convert to open file",
                                         "Convert to named destination", "Convert to GoTo page"};

// The number a text begins with, as atol reads its first 255 characters.
long PageNumberValue(const QString& text)
{
    // atol gives 0 when the text does not begin with a number, so "12abc" reads as 12 and "abc" as
    // 0, which the callers count as invalid.
    const std::string head = text.left(255).toUtf8().toStdString();
    return std::atol(head.c_str());
}

} // namespace

CFindReplaceDlg::CFindReplaceDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_FindReplaceDlg>())
{
    ui->setupUi(this);
    connect(ui->moreButton, &QPushButton::clicked, this, &CFindReplaceDlg::doShowMore);
    connect(ui->replaceButton, &QPushButton::clicked, this, &CFindReplaceDlg::doReplace);
    connect(ui->replaceAllButton, &QPushButton::clicked, this, &CFindReplaceDlg::doReplaceAll);
    connect(ui->findNextButton, &QPushButton::clicked, this, &CFindReplaceDlg::doFindNext);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CFindReplaceDlg::reject);
    connect(ui->searchDirectionComboBox, &QComboBox::currentIndexChanged, this,
            &CFindReplaceDlg::doSearchOptionsChange);
    for (QCheckBox* box : {ui->matchCaseCheckBox, ui->matchStringCheckBox, ui->searchInLinksCheckBox,
                           ui->bookmarksCheckBox, ui->formFieldsCheckBox, ui->convertCheckBox, ui->allTypeCheckBox})
        connect(box, &QCheckBox::clicked, this, &CFindReplaceDlg::doSearchOptionsChange);
    connect(ui->searchForComboBox, &QComboBox::currentIndexChanged, this,
            &CFindReplaceDlg::doChangeConvertCheckBoxString);
    connect(ui->findWhatLineEdit, &QLineEdit::textChanged, this, &CFindReplaceDlg::doSearchOptionsChange);
    ui->searchForComboBox->setCurrentIndex(0);
    // Called directly because setting index 0 may emit no change signal when the box is already at
    // 0, which would leave the convert box's text unset.
    doChangeConvertCheckBoxString();

    // The Options group starts cut off.
    setMinimumHeight(height() - kOptionsHeight);
    // Setting both limits to the same value fixes the height. For example, 400 becomes 252.
    // Lowering the minimum first leaves height() unchanged, so both calls read the same height.
    setMaximumHeight(height() - kOptionsHeight);

    for (QPushButton* button : {ui->findNextButton, ui->replaceButton, ui->replaceAllButton})
        button->setEnabled(false);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ULUtils::Log(kLogCode, "Started");
}

CFindReplaceDlg::~CFindReplaceDlg() = default;

void CFindReplaceDlg::doShowMore()
{
    if (mCollapsed) {
        // When growing, the maximum is raised first for the same reason: it does not change
        // height(), so the minimum reads the same height and then forces the resize.
        setMaximumHeight(height() + kOptionsHeight);
        setMinimumHeight(height() + kOptionsHeight);
        mCollapsed = false;
    } else {
        setMinimumHeight(height() - kOptionsHeight);
        setMaximumHeight(height() - kOptionsHeight);
        mCollapsed = true;
    }
    repaint();
}

void CFindReplaceDlg::doChangeConvertCheckBoxString()
{
    // mSearchType is stored even when it is out of range, for example -1 for an empty box; the
    // text changes only for an index inside the table.
    mSearchType = ui->searchForComboBox->currentIndex();
    if (mSearchType >= 0 && mSearchType < static_cast<int32_t>(std::size(kConvertTexts)))
        ui->convertCheckBox->setText(QString::fromLatin1(kConvertTexts[mSearchType]));
}

void CFindReplaceDlg::doSearchOptionsChange()
{
    const bool findAll = ui->allTypeCheckBox->isChecked();
    const bool convert = ui->convertCheckBox->isChecked();
    const bool scope = ui->searchInLinksCheckBox->isChecked() || ui->bookmarksCheckBox->isChecked()
                       || ui->formFieldsCheckBox->isChecked();
    const bool haveText = !ui->findWhatLineEdit->text().isEmpty();

    // The summary is the direction text followed by ", " and the label of each checked box, in
    // this order.
    mOptionsSummary = ui->searchDirectionComboBox->currentText();
    for (const QCheckBox* box : {ui->matchCaseCheckBox, ui->matchStringCheckBox, ui->convertCheckBox,
                                 ui->searchInLinksCheckBox, ui->bookmarksCheckBox, ui->formFieldsCheckBox})
        if (box->isChecked())
            mOptionsSummary += QStringLiteral(", ") + box->text();
    ui->optionsLabel->setText(mOptionsSummary);

    const CAnnotSelection* selection = UAnnotToolUtils::GetSelection(host::activeDoc());
    // A Replace needs either selected annotations or a bookmark last found in the front document.
    const bool linksSelected = selection && selection->GetNofAnnots() > 0;
    const host::AVDoc* front = host::activeDoc();
    const bool bookmarkFound = front && !CFindNext::smLastFoundBmk.isNull()
                               && CFindNext::smLastFoundBmk.doc() == front->pdDoc();

    ui->findWhatLineEdit->setEnabled(!findAll);
    ui->matchCaseCheckBox->setEnabled(!findAll);
    ui->matchStringCheckBox->setEnabled(!findAll);
    ui->replaceWithLineEdit->setEnabled(!findAll && !convert);
    // Find Next needs at least one scope box and either typed text or Find all.
    const bool findNext = scope && (haveText || findAll);
    ui->findNextButton->setEnabled(findNext);
    // Replace All is enabled either by a text search that Find Next accepts or by Find all with
    // convert. Shown without exec, the dialog also needs ULUtils::CheckEnabled().
    const bool replaceAll = ((findNext && !findAll) || (findAll && convert)) && (isModal() || ULUtils::CheckEnabled());
    ui->replaceAllButton->setEnabled(replaceAll);
    ui->replaceButton->setEnabled(replaceAll && (linksSelected || bookmarkFound));
}

void CFindReplaceDlg::Save()
{
    // A fresh cabinet each time, so keys not written here are absent and readers fall back to
    // their defaults.
    auto cab = std::make_unique<host::ASCab>();
    const int kind = ui->searchForComboBox->currentIndex();
    cab->putInteger(kPILFindType, kind);
    // A page-number search is always stored with kPILMatchAll true, whatever the match-string box
    // says.
    if (kind == kFindPageNumber)
        cab->putBoolean(kPILMatchAll, true);
    cab->putBoolean(kPILConvTo, ui->convertCheckBox->isChecked());
    if (ui->allTypeCheckBox->isChecked()) {
        cab->putBoolean(kPILFindAll, true);
    } else {
        // Texts are stored only for enabled edits; Find all leaves both of them out.
        if (ui->findWhatLineEdit->isEnabled()) {
            cab->putBoolean(kPILFindStr, true);
            cab->putString(kPILStrFind, ui->findWhatLineEdit->text().toUtf8().toStdString());
        }
        if (ui->replaceWithLineEdit->isEnabled())
            cab->putString(kPILStrRepl, ui->replaceWithLineEdit->text().toUtf8().toStdString());
    }
    if (ui->matchCaseCheckBox->isChecked())
        cab->putBoolean(kPILMatchCase, true);
    // The direction is always written, false for any index other than up.
    cab->putBoolean(kPILSearchDir, ui->searchDirectionComboBox->currentIndex() == kUpDirection);
    if (ui->matchStringCheckBox->isChecked())
        cab->putBoolean(kPILMatchAll, true);
    if (ui->searchInLinksCheckBox->isChecked())
        cab->putBoolean(kPILFindLinks, true);
    if (ui->bookmarksCheckBox->isChecked())
        cab->putBoolean(kPILFindBmks, true);
    if (ui->formFieldsCheckBox->isChecked())
        cab->putBoolean(kPILFindFields, true);
    mFindCab = std::move(cab);
}

void CFindReplaceDlg::LoadCabData()
{
    // Nothing is loaded before the first Save.
    if (!mFindCab)
        return;
    const host::ASCab& cab = *mFindCab;
    const int kind = cab.getInteger(kPILFindType, 0);
    if (kind >= 0 && kind < ui->searchForComboBox->count())
        ui->searchForComboBox->setCurrentIndex(kind);
    ui->matchStringCheckBox->setChecked(cab.getBoolean(kPILMatchAll, false));
    ui->convertCheckBox->setChecked(cab.getBoolean(kPILConvTo, false));
    ui->allTypeCheckBox->setChecked(cab.getBoolean(kPILFindAll, false));
    if (!ui->allTypeCheckBox->isChecked()) {
        // A missing kPILFindStr counts as true, so the find edit is enabled. The replacement text
        // is loaded whether or not its edit is enabled.
        ui->findWhatLineEdit->setEnabled(cab.getBoolean(kPILFindStr, true));
        if (ui->findWhatLineEdit->isEnabled())
            ui->findWhatLineEdit->setText(QString::fromUtf8(cab.getString(kPILStrFind, "")));
        ui->replaceWithLineEdit->setText(QString::fromUtf8(cab.getString(kPILStrRepl, "")));
    }
    ui->matchCaseCheckBox->setChecked(cab.getBoolean(kPILMatchCase, false));
    ui->searchDirectionComboBox->setCurrentIndex(cab.getBoolean(kPILSearchDir, false) ? kUpDirection : 0);
    ui->searchInLinksCheckBox->setChecked(cab.getBoolean(kPILFindLinks, false));
    ui->bookmarksCheckBox->setChecked(cab.getBoolean(kPILFindBmks, false));
    ui->formFieldsCheckBox->setChecked(cab.getBoolean(kPILFindFields, false));
}

int CFindReplaceDlg::exec()
{
    LoadCabData();
    ui->replaceAllButton->hide();
    ui->replaceButton->hide();
    // If no scope and no convert is set, links are checked so that the settings handed back make a
    // search.
    if (!ui->searchInLinksCheckBox->isChecked() && !ui->formFieldsCheckBox->isChecked()
        && !ui->bookmarksCheckBox->isChecked() && !ui->convertCheckBox->isChecked())
        ui->searchInLinksCheckBox->setChecked(true);
    ui->findNextButton->setText(QStringLiteral("OK"));
    // OK answers for the settings handed in as soon as they make a search.
    doSearchOptionsChange();
    return QDialog::exec();
}

bool CFindReplaceDlg::doValidateSearchText()
{
    // Only page-number searches are checked.
    if (ui->searchForComboBox->currentIndex() != kFindPageNumber)
        return true;
    // For example "0" or "abc" is refused. An empty replacement is allowed, but an empty find text
    // is not.
    const bool badFind = ui->findWhatLineEdit->isEnabled() && PageNumberValue(ui->findWhatLineEdit->text()) <= 0;
    const QString replacement = ui->replaceWithLineEdit->text();
    const bool badReplacement =
        ui->replaceWithLineEdit->isEnabled() && !replacement.isEmpty() && PageNumberValue(replacement) <= 0;
    if (!badFind && !badReplacement)
        return true;
    UOrvindaleUtils::AlertNoteWithTitle(QStringLiteral("Error"), QStringLiteral("Invalid page number"));
    return false;
}

void CFindReplaceDlg::doFindNext()
{
    // Run through exec, this button is OK: it checks, saves and closes without searching.
    if (isModal()) {
        // The settings of a batch run are refused as a replacement would be.
        if (!doValidateSearchText())
            return;
        Save();
        accept();
        return;
    }
    mFound = false;
    const bool forward = ui->searchDirectionComboBox->currentIndex() != kUpDirection;
    Save();
    // Links and fields are searched first; bookmarks only when nothing was found there.
    if (ui->searchInLinksCheckBox->isChecked() || ui->formFieldsCheckBox->isChecked())
        mFound = CFindNext::FindNextAnnotCommand(*mFindCab, forward);
    if (!mFound && ui->bookmarksCheckBox->isChecked())
        mFound = CFindNext::FindNextBookmarkCommand(*mFindCab, host::PDDoc());
    if (!mFound) {
        QString message =
            QStringLiteral("The search finished without finding any matching results. Please try again.");
        host::AVDoc* viewer = host::activeDoc();
        // When bookmarks were searched and the outline is deeper than the walks reach, the outline
        // note is added to the message.
        if (ui->bookmarksCheckBox->isChecked() && viewer && host::outlineDeeperThanWalks(viewer->pdDoc()))
            message += QStringLiteral("\n\n") + QString::fromStdString(host::outlineDeeperThanWalksNote("searched"));
        UOrvindaleUtils::AlertNoteWithTitle(QStringLiteral("Search finished"), message);
    }
    // The refresh lets Replace enable once a find has selected something.
    doSearchOptionsChange();
}

void CFindReplaceDlg::doReplace()
{
    if (!doValidateSearchText())
        return;
    Save();
    // The document may have been closed since the buttons were set.
    if (host::AVDoc* viewer = host::activeDoc()) {
        QString failure;
        try {
            // The change runs inside a StUserCommand. An exception's message is kept and shown
            // after the command object is gone.
            const StUserCommand command;
            CFindNext::ChangeSelectionCommand(*mFindCab);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(host::exceptionMessage(error));
        }
        if (!failure.isEmpty())
            UOrvindaleUtils::AlertNoteWithTitle(QStringLiteral("Error"), failure);
    }
    doSearchOptionsChange();
}

void CFindReplaceDlg::doReplaceAll()
{
    if (!doValidateSearchText())
        return;
    Save();
    host::AVDoc* viewer = host::activeDoc();
    if (!viewer) {
        doSearchOptionsChange();
        return;
    }
    // The dialog is hidden while the whole document is changed.
    hide();
    // A cancel from the progress window stops before the next page; the
    // count then tells how many were changed.
    QString failure;
    run::Result result;
    try {
        const StUserCommand command;
        result = CFindReplace::ChangeAnnotActionCommand(viewer->pdDoc(), *mFindCab);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(host::exceptionMessage(error));
    }
    // Back in front before the report shows, which hands the keyboard back
    // here when it closes (KeyboardReturn.h).
    show();
    raise();
    doSearchOptionsChange();
    if (!failure.isEmpty()) {
        UOrvindaleUtils::AlertNoteWithTitle(QStringLiteral("Error"), failure);
        return;
    }
    QString message = QStringLiteral("Find and Replace has finished. $ links have been changed successfully.");
    // '$' becomes the number of kChanged results, for example 3 gives "... 3 links have been
    // changed successfully."
    message.replace(QLatin1Char('$'), QString::number(result.Count(CFindReplace::kChanged)));
    // The result's own messages are added below only when there are any.
    if (!result.messages.empty())
        message += QStringLiteral("\n\n") + QString::fromStdString(result.Message());
    UOrvindaleUtils::AlertNoteWithTitle(QStringLiteral("Find and Replace Finished"), message);
}

// Does the same as the Cancel button.
void CFindReplaceDlg::doCancel() { reject(); }

void CFindReplaceDlg::accept()
{
    ULUtils::Log(kLogCode, "Finished with Accept");
    // Only the dialog shown without exec deletes itself here; one run through exec is not deleted
    // here.
    if (!isModal())
        deleteLater();
    CHostModalDlg::accept();
}

void CFindReplaceDlg::reject()
{
    ULUtils::Log(kLogCode, "Finished with Reject");
    if (!isModal())
        deleteLater();
    CHostModalDlg::reject();
}
