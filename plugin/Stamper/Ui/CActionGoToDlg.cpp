/*
 * A dialog that edits a go-to action's destination. The constructor resolves the action's current
 * destination through the host and fills the page spin (shown from 1), the fit combo and the zoom
 * spin, keeping the rectangle in mRect. accept() passes the controls and mRect to PutDestination,
 * which builds a new explicit destination array and stores it under the action's "D".
 */
#include "Stamper/Ui/CActionGoToDlg.h"

#include <exception>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "host/actions.h"
#include "ui_CActionGoToDlg.h"

namespace {

// The fit combo index at which the zoom spin is enabled; PutDestination writes a zoom value only
// for this index.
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

    // These defaults stay when the action or its destination cannot be read: the page is shown as
    // 1, and the zoom is shown as 100.
    host::ASAtom fit = host::atomFromString("XYZ");
    host::ASFixed zoom = host::NoZoom;
    int page = 0;
    double percent = 100.0;
    try {
        const host::PDAction pdAction = host::actionFromCosObj(mAction);
        if (host::actionIsValid(pdAction)) {
            const host::PDViewDestination dest = host::resolveActionDestination(pdAction, mDoc);
            if (host::destinationIsValid(dest)) {
                const host::DestinationAttributes read = host::destinationAttributes(dest, mDoc);
                page = read.page;
                fit = read.fit;
                mRect = read.rect;
                zoom = read.zoom;
                // The zoom is a fixed-point factor, so a zoom of 1.5 is shown as 150 percent.
                if (zoom != host::NoZoom)
                    percent = host::fixedToDouble(zoom) * 100.0;
            }
        }
    } catch (const std::exception&) {
        // What was read before the failure stays.
    }
    // The combo index is derived from the fit name and the zoom together.
    const int fitIndex = CPDFAction::GetFitTypeIndex(fit, zoom);
    ui->pageNumberSpin->setValue(page + 1);
    ui->magnificationCombo->setCurrentIndex(fitIndex);
    // The cast truncates, so 150.7 percent is shown as 150.
    ui->zoomSpin->setValue(static_cast<int>(percent));
    // Called directly because setCurrentIndex does not emit activated, which Qt emits only for a
    // choice the user makes.
    doCheckMagnificationCombo(fitIndex);
}

CActionGoToDlg::~CActionGoToDlg() = default;

void CActionGoToDlg::doCheckMagnificationCombo(int inIndex)
{
    ui->zoomSpin->setEnabled(inIndex == kZoomIndex);
}

void CActionGoToDlg::PutDestination(const host::PDDoc& doc, const host::CosObj& action, int page, int fitIndex,
                                    double zoom, const host::ASFixedRect& rect)
{
    // An index outside the table writes nothing, and the action keeps its old "D".
    if (fitIndex < 0 || fitIndex >= CPDFAction::kFitTypeCount)
        return;
    const host::CosDoc cosDoc = host::cosDocOf(doc);
    const host::CosObj dest = host::cosNewArray(cosDoc, true);
    // An all-zero rectangle, such as mRect when no destination was read, turns every coordinate
    // into null.
    const bool noRect = rect == host::ASFixedRect{};
    auto coordinate = [&](host::ASFixed value) {
        return noRect ? host::cosNewNull() : host::cosNewFixed(cosDoc, false, value);
    };
    int at = 0;
    host::cosArrayPut(dest, at++, host::cosNewInteger(cosDoc, false, page));
    host::cosArrayPut(dest, at++, host::cosNewName(cosDoc, false, host::atomFromString(CPDFAction::smFitTypes[fitIndex])));
    // Example: index 1, zoom 150 and an all-zero rect give [page, name, null, null, 1.5]. Index 0
    // writes null in place of the zoom. Indexes 4, 5 and any other index not listed get only the
    // page and the name.
    switch (fitIndex) {
    case 0:
    case 1:
        host::cosArrayPut(dest, at++, coordinate(rect.left));
        host::cosArrayPut(dest, at++, coordinate(rect.top));
        host::cosArrayPut(dest, at++, fitIndex == 1 ? host::cosNewFixed(cosDoc, false, host::fixedFromDouble(zoom / 100.0))
                                                    : host::cosNewNull());
        break;
    case 2:
    case 7:
        host::cosArrayPut(dest, at++, coordinate(rect.top));
        break;
    case 3:
    case 8:
        host::cosArrayPut(dest, at++, coordinate(rect.left));
        break;
    case 6:
        host::cosArrayPut(dest, at++, coordinate(rect.left));
        host::cosArrayPut(dest, at++, coordinate(rect.bottom));
        host::cosArrayPut(dest, at++, coordinate(rect.right));
        host::cosArrayPut(dest, at++, coordinate(rect.top));
        break;
    default:
        break;
    }
    host::cosDictPut(action, "D", dest);
}

void CActionGoToDlg::accept()
{
    try {
        // The spin counts pages from 1 and the destination counts from 0, so the spin's value 1 is
        // written as page 0.
        PutDestination(mDoc, mAction, ui->pageNumberSpin->value() - 1, ui->magnificationCombo->currentIndex(),
                       ui->zoomSpin->value(), mRect);
    } catch (const std::exception&) {
        // The action keeps its former destination.
    }
    // The dialog closes as accepted even when the write failed.
    QDialog::accept();
}

void CActionGoToDlg::reject()
{
    QDialog::reject();
}
