// The Export/Import Links dialog driven through its widgets: it builds the
// engine's request, keeps its values for the next time, refuses bad ranges
// and bad files without closing, and takes band heights from the band tools.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "LinkFixture.h"
#include "Vezavi/Ui/ExportImport/CExportImportLinksDlg.h"
#include "Vezavi/Ui/ExportImport/ULBandSelectionTools.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/SettingsCabinets.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"

using namespace linktest;

namespace {

// NewDialog shows at most one dialog at a time. The QPointer turns null when the dialog deletes
// itself, so deleting dialog.data() in NewDialog and TearDown does nothing once Start has closed
// it.
class ExportImportDialog : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // The app-data folders must exist before GetRegFileName can name the saved-settings file
        // that is removed below.
        UOrvindaleUtils::SetupAppDataFolders();
        // Each test starts from no saved values.
        TFileSpecifier saved;
        GetRegFileName(saved, CExportImportLinksDlg::kSettingsName);
        std::filesystem::remove(static_cast<const char*>(saved));
        // units is shared state that the unit list changes. TearDown puts it back so that one
        // test's choice does not reach the next.
        savedUnits = units;
        InitializeHeaderSelectionTool();
        InitializeFooterSelectionTool();
    }
    void TearDown() override
    {
        units = savedUnits;
        host::unregisterTool(HeaderSelectionTool());
        host::unregisterTool(FooterSelectionTool());
        delete dialog.data();
        LinkFixture::TearDown();
    }
    CExportImportLinksDlg* NewDialog()
    {
        delete dialog.data();
        dialog = new CExportImportLinksDlg;
        // The dialog becomes the band listener before it is shown, so drags with the header or
        // footer tool feed its spin boxes, as the last test checks.
        SetBandListener(dialog);
        dialog->show();
        return dialog;
    }
    template <typename Widget>
    Widget* W(const char* name)
    {
        // Widgets are found by object name. A missing one is reported as a failure naming it, and
        // null is returned.
        Widget* widget = dialog->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Start()
    {
        W<QPushButton>("startButton")->click();
        // Start closes the dialog with a deferred delete. Flushing DeferredDelete here lets
        // dialog.isNull() tell at once whether it closed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPointer<CExportImportLinksDlg> dialog;
    TUnits savedUnits = kMillimetre;
};

} // namespace

TEST_F(ExportImportDialog, TheExportChooserSuggestsTheDocumentsNameInAFolderThatIsThere)
{
    // A fresh account has no Desktop folder: the chooser must not take
    // that folder's name for the file's.
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}});
    NewDialog();
    W<QRadioButton>("exportRadioButton")->setChecked(true);
    // shownName starts as "not asked", so the name check fails if no file chooser appears instead
    // of comparing two empty strings.
    QString shownFolder, shownName = QStringLiteral("not asked");
    // Clicking Browse runs the chooser's own modal loop. This zero-time timer fires inside that
    // loop, reads the folder and the suggested name, and rejects the chooser so that click
    // returns.
    QTimer::singleShot(0, [&] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shownFolder = chooser->directory().absolutePath();
            if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                shownName = name->text();
            chooser->reject();
        }
    });
    W<QPushButton>("browseButton")->click();
    const QString document = QString::fromStdString(host::documentPath(doc->pdDoc()).path());
    // The suggested name is the document's base name with ".lpf" in place of its extension.
    EXPECT_EQ(shownName, QFileInfo(document).completeBaseName() + ".lpf");
    EXPECT_TRUE(QFileInfo(shownFolder).isDir()) << shownFolder.toStdString();
}

TEST_F(ExportImportDialog, StartExportsTheTypedRangeAndTheNextDialogOpensWithTheSameValues)
{
    // Four pages, so the range 1-2 lies inside the document.
    openWithLinks({{100, 600, 200, 630}}, 4);
    NewDialog();
    // Start stays disabled until a path is typed.
    EXPECT_FALSE(W<QPushButton>("startButton")->isEnabled()) << "no file yet";
    W<QLineEdit>("pathLineEdit")->setText(QString::fromStdString(folder.file("links")));
    EXPECT_TRUE(W<QPushButton>("startButton")->isEnabled());
    W<QRadioButton>("rangeRadioButton")->click();
    EXPECT_TRUE(W<QLineEdit>("rangeLineEdit")->isEnabled());
    W<QLineEdit>("rangeLineEdit")->setText("1-2");
    Start();
    EXPECT_TRUE(dialog.isNull()) << "Start closes the dialog";
    // The path was typed without an extension.
    ASSERT_TRUE(std::filesystem::exists(folder.file("links.lpf"))) << ".lpf is added to the name";
    const auto file = host::cabinetReadFile(host::pathFromText(folder.file("links.lpf")));
    const host::ASCab* range = file->getCabinet("rangeSettings");
    ASSERT_NE(range, nullptr);
    // The range is stored under both userRange and kPILPagesRange. predefinedRange is false
    // because the typed range was chosen.
    EXPECT_FALSE(range->getBoolean("predefinedRange", true));
    EXPECT_STREQ(range->getString("userRange"), "1-2");
    EXPECT_STREQ(range->getString("kPILPagesRange"), "1-2");

    // The second dialog reads the values the first saved on Start; SetUp removed the saved file
    // only once, before the first.
    NewDialog();
    EXPECT_TRUE(W<QRadioButton>("rangeRadioButton")->isChecked());
    EXPECT_EQ(W<QLineEdit>("rangeLineEdit")->text(), "1-2");
    EXPECT_EQ(W<QLineEdit>("pathLineEdit")->text(), QString::fromStdString(folder.file("links")));
}

TEST_F(ExportImportDialog, ABadRangeOrABadFileIsRefusedAndTheDialogStaysOpen)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}}, 4);
    NewDialog();
    W<QLineEdit>("pathLineEdit")->setText(QString::fromStdString(folder.file("range.lpf")));
    W<QRadioButton>("rangeRadioButton")->click();
    // Pages 3-9 run past the fourth page, so Start refuses the range with one Error alert and
    // writes no file.
    W<QLineEdit>("rangeLineEdit")->setText("3-9");
    Start();
    ASSERT_FALSE(dialog.isNull());
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.title, "Error");
    EXPECT_FALSE(std::filesystem::exists(folder.file("range.lpf")));

    // A file holding plain text. The import refuses it with an alert naming byte 0 and leaves the
    // document's change count as it was.
    std::ofstream(folder.file("bad.lpf")) << "not links";
    W<QRadioButton>("importRadioButton")->click();
    W<QLineEdit>("pathLineEdit")->setText(QString::fromStdString(folder.file("bad.lpf")));
    const uint64_t before = host::documentChangeCount(doc->pdDoc());
    Start();
    ASSERT_FALSE(dialog.isNull());
    ASSERT_EQ(host::recordedAlerts().size(), 2u);
    EXPECT_NE(host::recordedAlerts()[1].request.message.find("at byte 0"), std::string::npos)
        << host::recordedAlerts()[1].request.message;
    EXPECT_EQ(host::documentChangeCount(doc->pdDoc()), before);
}

TEST_F(ExportImportDialog, ABandFilePresetsTheImportAsHeaderAndFooterLinks)
{
    // The link at y 20-40 lies near the bottom of the page, inside a footer band.
    openWithLinks({{100, 20, 200, 40}}, 2);
    NewDialog();
    W<QLineEdit>("pathLineEdit")->setText(QString::fromStdString(folder.file("band.lpf")));
    W<QRadioButton>("headerFooterRadioButton")->click();
    EXPECT_TRUE(W<QCheckBox>("footerCoordCheckBox")->isEnabled());
    // The footer box must be checked before the bottom spin box is enabled.
    W<QCheckBox>("footerCoordCheckBox")->click();
    EXPECT_TRUE(W<QDoubleSpinBox>("bottomDoubleSpinBox")->isEnabled());
    Start();
    const auto file = host::cabinetReadFile(host::pathFromText(folder.file("band.lpf")));
    EXPECT_TRUE(file->getCabinet("rangeSettings")->getBoolean("headerFooter", false));

    NewDialog();
    EXPECT_TRUE(W<QRadioButton>("headerFooterRadioButton")->isChecked()) << "the last values come back";
    W<QRadioButton>("importRadioButton")->click();
    EXPECT_FALSE(W<QCheckBox>("headerFooterImportCheckBox")->isChecked());
    // PresetImportFrom reads the file's headerFooter flag and checks the import box to match;
    // choosing Import alone leaves the box unchecked.
    dialog->PresetImportFrom(QString::fromStdString(folder.file("band.lpf")));
    EXPECT_TRUE(W<QCheckBox>("headerFooterImportCheckBox")->isChecked());
}

TEST_F(ExportImportDialog, UnitsConvertTheBordersAndTheHeaderToolDragsTheTopBorder)
{
    host::AVDoc* doc = openWithLinks({}, 1);
    NewDialog();
    W<QRadioButton>("headerFooterRadioButton")->click();
    W<QDoubleSpinBox>("bottomDoubleSpinBox")->setValue(25.4);
    // The spin value 25.4 is taken as millimetres, and switching to inches turns it into 1.0.
    // activated is emitted by hand because setCurrentIndex alone emits only currentIndexChanged.
    units = kMillimetre;
    auto* unitList = W<QComboBox>("unitsComboBox");
    unitList->setCurrentIndex(kInch);
    emit unitList->activated(kInch);
    EXPECT_NEAR(W<QDoubleSpinBox>("bottomDoubleSpinBox")->value(), 1.0, 0.01);
    // Points are chosen before the drag so that the top spin box reads in points.
    unitList->setCurrentIndex(kPoint);
    emit unitList->activated(kPoint);

    W<QCheckBox>("headerCoordCheckBox")->click();
    const host::AVTool before = host::activeTool();
    // While the header tool is active its button is disabled; the tool stays active until the drag
    // ends.
    W<QPushButton>("headerButton")->click();
    EXPECT_EQ(host::activeTool(), HeaderSelectionTool());
    EXPECT_FALSE(W<QPushButton>("headerButton")->isEnabled());
    // From the page's top down to 700 points: a band of 92 points.
    host::dispatchDrag(doc->pageView(), {device(doc, 300, 780), device(doc, 300, 740), device(doc, 300, 700)});
    // The drag starts at 780, but the band is measured from the page's top, so only its end at 700
    // sets the height.
    EXPECT_NEAR(W<QDoubleSpinBox>("topDoubleSpinBox")->value(), 92, 1);
    EXPECT_EQ(host::activeTool(), before) << "the final band gives the tool back";
    EXPECT_TRUE(W<QPushButton>("headerButton")->isEnabled());
}
