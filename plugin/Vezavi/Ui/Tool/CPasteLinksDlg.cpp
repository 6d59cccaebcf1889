/*
 * A dialog that collects a page choice, either a preset page set or a typed range, checks it
 * against the front document and keeps it in a static cabinet. On OK it pastes the link clipboard
 * on those pages as one user command. PasteOnPages reads only the cabinet, so it can run without
 * the dialog. Validate must run before doPaste, because doPaste does nothing while no choice has
 * been stored.
 */
#include "Vezavi/Ui/Tool/CPasteLinksDlg.h"

#include "ui_CPasteLinksDlg.h"

#include "Services/CPageRange.h"
#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UserCommand.h"
#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/view_cursors.h"
#include "host/view_documents.h"

host::ASCab* CPasteLinksDlg::smASCab = nullptr;

namespace {

constexpr const char* kLogCode = "LnkPasteAcross";
// The page-set code of each entry of the page list, in list order.
constexpr int kPageSetCodes[] = {0, 2, 1, 4, 3, 5};

} // namespace

CPasteLinksDlg::CPasteLinksDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_PasteLinksDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->okButton, &QPushButton::clicked, this, &CPasteLinksDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CPasteLinksDlg::reject);
    ULUtils::Log(kLogCode, "Started");
}

// The cabinet is static, so destroying any dialog clears the stored choice for every instance.
CPasteLinksDlg::~CPasteLinksDlg()
{
    delete smASCab;
    smASCab = nullptr;
}

void CPasteLinksDlg::Close()
{
    // A modal dialog is left to whoever ran it; a non-modal one deletes itself after closing.
    if (!isModal())
        deleteLater();
}

void CPasteLinksDlg::accept()
{
    ULUtils::Log(kLogCode, "Finished with Accept");
    // The paste runs only when the choice passes Validate; Close and the base accept run either
    // way.
    if (Validate())
        doPaste();
    Close();
    QDialog::accept();
}

void CPasteLinksDlg::reject()
{
    ULUtils::Log(kLogCode, "Finished with Reject");
    Close();
    QDialog::reject();
}

bool CPasteLinksDlg::Validate()
{
    host::AVDoc* doc = host::activeDoc();
    if (!doc) {
        UOrvindaleUtils::AlertNoteWithTitle("Error", "There is no document open to paste the links on.");
        return false;
    }
    const QByteArray text = ui->rangeLineEdit->text().toUtf8();
    if (ui->rangeRadioButton->isChecked()) {
        // Here the typed range is parsed against the page count only to report an error;
        // PasteOnPages parses the text again.
        CPageRange range(host::pageCount(doc->pdDoc()));
        if (!range.SetPageRange(text.constData())) {
            UOrvindaleUtils::AlertNoteWithTitle("Error", QString::fromUtf8(range.GetError()));
            return false;
        }
    }
    delete smASCab;
    smASCab = new host::ASCab;
    if (ui->pagesRadioButton->isChecked())
        smASCab->putInteger(kPILPagesDefined, kPageSetCodes[std::max(0, ui->pagesComboBox->currentIndex())]);
    if (ui->rangeRadioButton->isChecked() && !text.isEmpty())
        smASCab->putString(kPILPagesRange, text.constData());
    return true;
}

void CPasteLinksDlg::doPaste()
{
    host::AVDoc* doc = host::activeDoc();
    if (!doc || !smASCab)
        return;
    const StUserCommand command;
    PasteOnPages(doc->pdDoc(), *smASCab);
}

long CPasteLinksDlg::PasteOnPages(const host::PDDoc& doc, const host::ASCab& choice)
{
    const int pageCount = host::pageCount(doc);
    CPageRange range(pageCount);
    // A stored range string takes precedence over the page-set code.
    const bool valid = choice.isKnown(kPILPagesRange) ? range.SetPageRange(choice.getString(kPILPagesRange, ""))
                                                      : range.SetPageRange(choice.getInteger(kPILPagesDefined, 0));
    if (!valid)
        return 0;
    long pasted = 0;
    for (int i = 0; i < range.GetTotalIntervals(); ++i) {
        const CInterval* interval = range.GetInterval(i);
        if (!interval)
            continue;
        const int from = interval->GetFrom(), to = interval->GetTo();
        // Progress counts pages within the interval. For the interval 3 to 5 the maximum is 2, and
        // the zero-based pages 2, 3 and 4 report 0, 1 and 2.
        UProgressMonitor::StartProcess(static_cast<short>(host::cursors::SystemWatch), std::max(0, to - from));
        for (int page = from - 1; page <= to - 1; ++page) {
            // An abort ends the page loop of the current interval, and EndProcess still runs for
            // it.
            if (UCheckForAbort::CheckForAbort())
                break;
            UProgressMonitor::UpdateProgress(page + 1 - from);
            // A page is counted only when PasteAnnots reports success on it.
            if (range.IsInPageRange(page) && page < pageCount && CLinkStuff::PasteAnnots(doc, page))
                ++pasted;
        }
        UProgressMonitor::EndProcess();
    }
    return pasted;
}
