/*
 * A palette dialog whose six buttons each run one alignment mode of CLinkStuff on the front
 * document's selection and then write a log line; opening and closing are logged too. The button
 * pictures are registered once, before the form is built, and accepting or rejecting schedules the
 * dialog's own deletion.
 */
#include "Vezavi/Ui/Tool/CLinkAlignDlg.h"

#include "ui_CLinkAlignDlg.h"

#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"

namespace {

constexpr const char* kLogCode = "LnkAlign";

} // namespace

// The buttons' pictures (LinkAlign.qrc). Compiled into the plug-in; in the
// static library the linker keeps them only when something asks for them.
// The macro must not stand inside a namespace.
static void RegisterLinkAlignResources()
{
    // The static local's initializer runs only once, on the first construction, so later dialogs
    // do not register the resources again.
    static const bool registered = [] {
        Q_INIT_RESOURCE(LinkAlign);
        return true;
    }();
    (void)registered;
}

CLinkAlignDlg::CLinkAlignDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_LinkAlignDlg>())
{
    // Registration comes before setupUi so that the form can find the button pictures when it
    // loads them.
    RegisterLinkAlignResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->pushButton, &QPushButton::clicked, this, &CLinkAlignDlg::doAlign1);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &CLinkAlignDlg::doAlign2);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &CLinkAlignDlg::doAlign3);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &CLinkAlignDlg::doAlign4);
    connect(ui->pushButton_5, &QPushButton::clicked, this, &CLinkAlignDlg::doAlign5);
    connect(ui->pushButton_6, &QPushButton::clicked, this, &CLinkAlignDlg::doAlign6);
    ULUtils::Log(kLogCode, "Started");
}

// Defined here, where Ui_LinkAlignDlg is a complete type, so that the unique_ptr can destroy it.
CLinkAlignDlg::~CLinkAlignDlg() = default;

void CLinkAlignDlg::Align(long mode, const char* logText)
{
    CLinkStuff::AlignSelectedAnnots(mode);
    ULUtils::Log(kLogCode, logText);
}

void CLinkAlignDlg::doAlign1() { Align(CLinkStuff::kAlignLeft, "Align Left Performed"); }
void CLinkAlignDlg::doAlign2() { Align(CLinkStuff::kAlignCenterHorizontal, "Align Center Horizontal Performed"); }
void CLinkAlignDlg::doAlign3() { Align(CLinkStuff::kAlignRight, "Align Right Performed"); }
void CLinkAlignDlg::doAlign4() { Align(CLinkStuff::kAlignTop, "Align Top Performed"); }
void CLinkAlignDlg::doAlign5() { Align(CLinkStuff::kAlignCenterVertical, "Align Center Vertical"); }
void CLinkAlignDlg::doAlign6() { Align(CLinkStuff::kAlignBottom, "Align Bottom Performed"); }

void CLinkAlignDlg::accept()
{
    ULUtils::Log(kLogCode, "Finished with Accept");
    // deleteLater only queues the deletion, so the base call below still runs on a live object.
    deleteLater();
    QDialog::accept();
}

void CLinkAlignDlg::reject()
{
    ULUtils::Log(kLogCode, "Finished with Reject");
    deleteLater();
    QDialog::reject();
}
