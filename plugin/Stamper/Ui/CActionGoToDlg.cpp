#include "Stamper/Ui/CActionGoToDlg.h"

#include <exception>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Stamper/Engine/StampUtils.h"
#include "host/actions.h"
#include "ui_CActionGoToDlg.h"

namespace {

constexpr int kZoomIndex = 1;

} // namespace

CActionGoToDlg::CActionGoToDlg(host::PDDoc doc, host::CosObj action, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_ActionGoToDialog>()), mDoc(std::move(doc)), mAction(std::move(action))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->magnificationCombo, &QComboBox::activated, this, &CActionGoToDlg::doCheckMagnificationCombo);
    connect(ui->okButton, &QPushButton::clicked, this, &CActionGoToDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CActionGoToDlg::reject);

    const View view = ReadView(mDoc, mAction, false);
    mRect = view.rect;
    ui->pageNumberSpin->setValue(view.page);
    ui->magnificationCombo->setCurrentIndex(view.fitIndex);
    ui->zoomSpin->setValue(static_cast<int>(view.zoom));
    doCheckMagnificationCombo(view.fitIndex);
}

CActionGoToDlg::View CActionGoToDlg::ReadView(const host::PDDoc& doc, const host::CosObj& action, bool remote)
{
    host::ASAtom fit = host::atomFromString("XYZ");
    host::ASFixed zoom = host::NoZoom;
    View view;
    try {
        const host::PDAction pdAction = host::actionFromCosObj(action);
        if (host::actionIsValid(pdAction)) {
            const host::PDViewDestination dest =
                remote ? host::actionDestination(pdAction) : host::resolveActionDestination(pdAction, doc);
            if (host::destinationIsValid(dest)) {
                const host::DestinationAttributes read = host::destinationAttributes(dest, doc);
                view.page = read.page + 1;
                fit = read.fit;
                view.rect = read.rect;
                zoom = read.zoom;
                if (zoom != host::NoZoom)
                    view.zoom = host::fixedToDouble(zoom) * 100.0;
            }
        }
    } catch (const std::exception&) {
        // What was read before the failure stays.
    }
    view.fitIndex = CPDFAction::GetFitTypeIndex(fit, zoom);
    return view;
}


CActionGoToDlg::~CActionGoToDlg() = default;

void CActionGoToDlg::doCheckMagnificationCombo(int inIndex)
{
    ui->zoomSpin->setEnabled(inIndex == kZoomIndex);
}

void CActionGoToDlg::accept()
{
    try {
        USUtils::GoToPageOK(mDoc, mAction, ui->pageNumberSpin->value() - 1, ui->magnificationCombo->currentIndex(),
                            ui->zoomSpin->value(), mRect);
    } catch (const std::exception&) {
        // The action keeps its former destination.
    }
    QDialog::accept();
}

void CActionGoToDlg::reject()
{
    QDialog::reject();
}
