/*
 * Edits one bookmark through a form. initialize reads the title, style, colour and action into the
 * widgets, doUpdate enables only the fields the chosen action kind uses, and accept writes
 * everything back, with WriteAction building a new action of the chosen kind. Go-to pages are
 * shown one-based in the page box and stored zero-based. The colour list sits one position behind
 * the picker index, so initialize subtracts one and ChosenColor adds it back.
 */
#include "Radidezive/CBookmarkDlg.h"

#include <QFileDialog>

#include "Radidezive/APIBookmark.h"
#include "Radidezive/BookmarkOperations.h"
#include "UOrvindaleUtilsLastVisited.h"
#include "UOrvindaleUtilsPickers.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/fixed.h"
#include "ui_CBookmarkDlg.h"

namespace {

// Key of the folder last visited in doBrowse, shared by remote go-to and launch files.
constexpr const char* kRemoteFileKey = "BMK::GoToRAction::Filename";

// The fit name comes from FitTypeName by list index; only index 1 carries a zoom, read as a
// percentage, so 150 becomes 1.5, and every other fit gets NoZoom.
host::CosObj PageDestination(const host::PDDoc& doc, int page, int fitIndex, int zoomPercent)
{
    const host::ASAtom fit = host::atomFromString(FitTypeName[fitIndex]);
    const host::ASFixed zoom = fitIndex == 1 ? host::fixedFromDouble(zoomPercent / 100.0) : host::NoZoom;
    return host::createDestination(doc, {}, fit, {}, zoom, page).cosObj();
}

int FitIndexOf(host::ASAtom fit, host::ASFixed zoom)
{
    const std::string name = host::atomToString(fit);
    // Only indexes 2 to 8 are matched by name; a fit that matches none of them is told apart by
    // its zoom, index 1 with a zoom and 0 without.
    for (int i = 2; i < 9; ++i)
        if (name == FitTypeName[i])
            return i;
    return zoom == host::NoZoom ? 0 : 1;
}

std::string StringEntry(const host::PDAction& action, const char* key)
{
    // An absent key gives an empty string; a name value gives its atom text, and any other value
    // is read as a string.
    const host::CosObj value = host::cosDictGet(action.cosObj(), key);
    if (value.isNull())
        return {};
    if (host::cosType(value) == host::CosType::Name)
        return host::atomToString(host::cosNameValue(value));
    return host::cosStringValue(value);
}

} // namespace

CBookmarkDlg::CBookmarkDlg(QWidget* parent, const host::PDDoc& doc, const host::PDBookmark& bookmark)
    : CHostModalDlg(parent), ui(std::make_unique<Ui_BookmarkDlg>()), mDoc(doc), mBookmark(bookmark)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    UOrvindaleUtils::SetupColorPickerComboBox(ui->colorComboBox, false);
    // Changing the action kind or the fit runs doUpdate again, so the enabled fields follow the
    // choices.
    connect(ui->actionComboBox, &QComboBox::currentIndexChanged, this, &CBookmarkDlg::doUpdate);
    connect(ui->magnificationComboBox, &QComboBox::currentIndexChanged, this, &CBookmarkDlg::doUpdate);
    connect(ui->browseButton, &QPushButton::clicked, this, &CBookmarkDlg::doBrowse);
}

CBookmarkDlg::~CBookmarkDlg() = default;

void CBookmarkDlg::initialize()
{
    CAPIBookmark bookmark(mBookmark);
    char title[kTitleBufferSize];
    bookmark.Get_Title(title);
    // A name put in the field before initialize is kept; the bookmark's title only fills an empty
    // field.
    if (ui->nameLineEdit->text().isEmpty())
        ui->nameLineEdit->setText(QString::fromUtf8(title));
    ui->boldCheckBox->setChecked(bookmark.Get_FontBold());
    ui->italicCheckBox->setChecked(bookmark.Get_FontItalic());
    const BookmarkColor color = bookmark.Get_Color();
    // Packed as 0x00BBGGRR: red 255, green 128, blue 0 gives 0x0080FF.
    const int packed = color.red | (color.green << 8) | (color.blue << 16);
    const int index = UOrvindaleUtils::GetColorPickerIndex(packed);
    // Picker indexes 0 and 1 both select the first entry of the list.
    ui->colorComboBox->setCurrentIndex(index > 0 ? index - 1 : 0);
    try {
        const host::PDAction action = host::bookmarkAction(mBookmark);
        if (action.isNull() || !host::actionIsValid(action)) {
            ui->actionComboBox->setCurrentIndex(kActionNone);
        } else {
            const std::string subtype = host::atomToString(host::actionSubtype(action));
            // An empty subtype is treated as a local go-to. A remote go-to's destination is read
            // as stored, while a local one is resolved against this document.
            if (subtype == "GoTo" || subtype == "GoToR" || subtype.empty()) {
                ui->actionComboBox->setCurrentIndex(subtype == "GoToR" ? kActionGoToRemote : kActionGoTo);
                const host::PDViewDestination dest = subtype == "GoToR"
                                                         ? host::actionDestination(action)
                                                         : host::resolveActionDestination(action, mDoc);
                if (!dest.isNull() && host::destinationIsValid(dest)) {
                    const host::DestinationAttributes at = host::destinationAttributes(dest, mDoc);
                    ui->pageSpinBox->setValue(at.page + 1);
                    ui->magnificationComboBox->setCurrentIndex(FitIndexOf(at.fit, at.zoom));
                    // The zoom is shown as a whole percentage: 1.5 gives 150.5, cut to 150.
                    if (at.zoom != host::NoZoom && at.zoom > 0)
                        ui->zoomSpinBox->setValue(static_cast<int>(host::fixedToDouble(at.zoom) * 100 + 0.5));
                }
                if (subtype == "GoToR")
                    ui->targetLineEdit->setText(
                        QString::fromStdString(host::fileSpecPathText(host::actionFileSpec(action))));
            } else if (subtype == "URI") {
                ui->actionComboBox->setCurrentIndex(kActionWebLink);
                ui->targetLineEdit->setText(QString::fromStdString(StringEntry(action, "URI")));
            } else if (subtype == "Launch") {
                ui->actionComboBox->setCurrentIndex(kActionLaunch);
                ui->targetLineEdit->setText(
                    QString::fromStdString(host::fileSpecPathText(host::actionFileSpec(action))));
            } else if (subtype == "Named") {
                ui->actionComboBox->setCurrentIndex(kActionMenuItem);
                ui->targetLineEdit->setText(QString::fromStdString(StringEntry(action, "N")));
            } else if (subtype == "JavaScript") {
                ui->actionComboBox->setCurrentIndex(kActionJavaScript);
                ui->targetLineEdit->setText(QString::fromUtf8(StringEntry(action, "JS").c_str()));
            }
        }
    } catch (const std::exception&) {
    }
    // Reading the action can throw; the widgets then keep what was set so far, and the enabling is
    // still brought up to date.
    doUpdate();
}

int CBookmarkDlg::ChosenColor() const
{
    return UOrvindaleUtils::GetColorPickerColor(ui->colorComboBox->currentIndex() + 1);
}

void CBookmarkDlg::doUpdate()
{
    const int kind = ui->actionComboBox->currentIndex();
    const bool toPage = kind == kActionGoTo || kind == kActionGoToRemote;
    // Every kind from remote go-to onwards takes a text target, including web link, launch, menu
    // item and script; only remote go-to and launch can browse for a file.
    const bool hasTarget = kind >= kActionGoToRemote;
    ui->targetLineEdit->setEnabled(hasTarget);
    ui->browseButton->setEnabled(kind == kActionGoToRemote || kind == kActionLaunch);
    ui->pageSpinBox->setEnabled(toPage);
    ui->magnificationComboBox->setEnabled(toPage);
    // The zoom box is enabled only for fit index 1, the only fit PageDestination gives a zoom.
    ui->zoomSpinBox->setEnabled(toPage && ui->magnificationComboBox->currentIndex() == 1);
}

void CBookmarkDlg::doBrowse()
{
    // The file dialog runs inside the host's modal state, which is left as soon as the dialog
    // closes.
    StHostModalState modal;
    const QString path = QFileDialog::getOpenFileName(
        this, "Select file", UOrvindaleUtils::GetLastVisitedLocation(kRemoteFileKey),
        ui->actionComboBox->currentIndex() == kActionGoToRemote ? "PDF files (*.pdf)" : "All files (*)");
    modal.Leave();
    // A cancelled dialog gives an empty path and leaves both the target and the remembered folder
    // unchanged.
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation(kRemoteFileKey, path);
    ui->targetLineEdit->setText(path);
}

void CBookmarkDlg::WriteAction()
{
    const int kind = ui->actionComboBox->currentIndex();
    const host::CosDoc cosDoc = host::cosDocOf(mDoc);
    const std::string target = ui->targetLineEdit->text().trimmed().toStdString();
    // The page box is one-based and destinations are zero-based: box value 1 is page 0.
    const int page = ui->pageSpinBox->value() - 1;
    const int fitIndex = ui->magnificationComboBox->currentIndex();
    host::PDAction action;
    switch (kind) {
    case kActionGoTo:
        action = host::newAction(mDoc, host::atomFromString("GoTo"));
        host::cosDictPut(action.cosObj(), "D", PageDestination(mDoc, page, fitIndex, ui->zoomSpinBox->value()));
        break;
    case kActionGoToRemote:
        // With an empty target no action is made, and the bookmark then gets `action` as
        // constructed, as for None.
        if (target.empty())
            break;
        action = host::newActionFromFileSpec(mDoc, host::atomFromString("GoToR"),
                                             host::fileSpecFromPath(mDoc, host::ASPathName(target)));
        host::cosDictPut(action.cosObj(), "D", PageDestination(mDoc, page, fitIndex, ui->zoomSpinBox->value()));
        break;
    case kActionWebLink:
        if (target.empty())
            break;
        action = host::newAction(mDoc, host::atomFromString("URI"));
        host::cosDictPut(action.cosObj(), "URI", host::cosNewString(cosDoc, false, target));
        break;
    case kActionLaunch:
        if (target.empty())
            break;
        action = host::newActionFromFileSpec(mDoc, host::atomFromString("Launch"),
                                             host::fileSpecFromPath(mDoc, host::ASPathName(target)));
        break;
    case kActionMenuItem:
        if (target.empty())
            break;
        action = host::newAction(mDoc, host::atomFromString("Named"));
        host::cosDictPut(action.cosObj(), "N", host::cosNewName(cosDoc, false, host::atomFromString(target.c_str())));
        break;
    case kActionJavaScript:
        // Unlike the other text kinds, a script is written even when its text is empty.
        action = host::newAction(mDoc, host::atomFromString("JavaScript"));
        host::cosDictPut(action.cosObj(), "JS", host::cosNewString(cosDoc, false, target));
        break;
    default:
        break;
    }
    // Every kind reaches this call, None and empty targets included, with whatever `action` holds.
    host::setBookmarkAction(mBookmark, action);
}

void CBookmarkDlg::accept()
{
    try {
        CAPIBookmark bookmark(mBookmark);
        host::setBookmarkTitle(mBookmark, ui->nameLineEdit->text().toStdString());
        // Flags are cleared first, so an unchecked bold or italic box takes effect.
        bookmark.ClearFlags();
        if (ui->boldCheckBox->isChecked())
            bookmark.Set_FontBold();
        if (ui->italicCheckBox->isChecked())
            bookmark.Set_FontItalic();
        const int color = ChosenColor();
        // A negative colour leaves the bookmark's colour as it was; 0x0080FF unpacks to red 255,
        // green 128, blue 0.
        if (color >= 0)
            bookmark.Set_Color(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        WriteAction();
    } catch (const std::exception&) {
    }
    // Runs even when writing threw, so the dialog closes with whatever was written before the
    // failure.
    CHostModalDlg::accept();
}
