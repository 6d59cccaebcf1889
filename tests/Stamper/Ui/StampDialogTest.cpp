// The text, image and PDF-page stamp dialogs filled through their widgets:
// what OK writes into the stamp's cabinet, what a stored cabinet shows,
// what validation refuses, and that Cancel leaves the cabinet untouched.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>
#include <QTest>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "TestPaths.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Ui/CImageStampDlg.h"
#include "Stamper/Ui/CPDFStampDlg.h"
#include "Stamper/Ui/CTextStampDlg.h"
#include "ScriptSamples.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/ProfileRun.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Engine/StampRun.h"
#include "host/cos.h"
#include "host/fonts.h"
#include "host/pd.h"
#include "host/text.h"
#include "host/view_documents.h"

using testsupport::Child;
using testsupport::Choose;

namespace {

// Selects which of the three stamp dialogs a parameterised test builds.
enum class Kind { Text, Image, Pdf };

// Builds the dialog of that kind over cabinet, passing edit as the constructors' last argument;
// the tests pass true where they open a stored stamp. The dialog holds the cabinet's address, so
// the cabinet must outlive it.
std::unique_ptr<CStampDlg> Make(Kind kind, host::ASCab& cabinet, bool edit = false)
{
    switch (kind) {
    case Kind::Text:
        return std::make_unique<CTextStampDlg>(&cabinet, nullptr, Qt::WindowFlags(), edit);
    case Kind::Image:
        return std::make_unique<CImageStampDlg>(&cabinet, nullptr, Qt::WindowFlags(), edit);
    case Kind::Pdf:
        return std::make_unique<CPDFStampDlg>(&cabinet, nullptr, Qt::WindowFlags(), edit);
    }
    // Reached only for a value outside the three enumerators; it also keeps the function from
    // ending without a return.
    return nullptr;
}

const char* NameOf(Kind kind)
{
    // Gives each test name its suffix, e.g.
    // AllThree/StampDialog.CancelLeavesTheCabinetAlone/Image.
    return kind == Kind::Text ? "Text" : kind == Kind::Image ? "Image" : "Pdf";
}

// Closes the next message box, keeping its title.
struct BoxCatcher {
    QString title;
    QString text;
    void Arm()
    {
        // A zero-delay timer fires once control reaches an event loop, which is the message box's
        // own loop when OK is refused. Arm must therefore be called before the click that opens
        // the box.
        QTimer::singleShot(0, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                box->accept();
            } else {
                // No modal box yet: schedule another look on the next pass, so it keeps polling
                // until one appears; the tests arm it only when a box is expected.
                Arm();
            }
        });
    }
};

void PressOk(QWidget& dialog)
{
    // Clicks the button rather than calling accept, so the dialog's own OK handling runs:
    // validation, then writing the cabinet.
    Child<QPushButton>(dialog, "okButton")->click();
}

class StampDialog : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    // Closes any document a test opened, such as the page-text test's target, even when an
    // assertion ended that test early.
    void TearDown() override { host::closeAllDocs(); }
    testsupport::AppDataScope appData;
};

// The shared panel filled as a user would; OK writes every shared key.
TEST_P(StampDialog, OkWritesTheSharedPanel)
{
    host::ASCab cabinet;
    auto dialog = Make(GetParam(), cabinet);
    Child<QLineEdit>(*dialog, "stampNameLineEdit")->setText("Corner mark");
    // Index 2 of the units list; the label check below shows it reads mm.
    Choose(Child<QComboBox>(*dialog, "unitsComboBox"), 2);
    Child<QDoubleSpinBox>(*dialog, "horiznotalSpinBox")->setValue(12.5);
    Choose(Child<QComboBox>(*dialog, "horizontalFromCombo"), 1);
    Child<QDoubleSpinBox>(*dialog, "verticalSpinBox")->setValue(-3.25);
    Choose(Child<QComboBox>(*dialog, "verticalFromCombo"), 2);
    Child<QSpinBox>(*dialog, "rotationSpinBox")->setValue(-90);
    Child<QSpinBox>(*dialog, "opacitySpinBox")->setValue(40);
    Child<QRadioButton>(*dialog, "underlayRadioBtn")->click();
    Child<QRadioButton>(*dialog, "pagesRadioBtn")->click();
    Child<QLineEdit>(*dialog, "pagesLineEdit")->setText("1-5,8 odd");
    Choose(Child<QComboBox>(*dialog, "borderColorComboBox"), 4);
    Choose(Child<QComboBox>(*dialog, "dashedComboBox"), 3);
    Choose(Child<QComboBox>(*dialog, "weightComboBox"), 5);

    // Each dialog names its unit label differently: horizontalUnitLabel, label_47 or label_49.
    EXPECT_EQ(Child<QLabel>(*dialog, GetParam() == Kind::Text ? "horizontalUnitLabel" : GetParam() == Kind::Image ? "label_47" : "label_49")->text(), "mm");
    PressOk(*dialog);

    // result() is Accepted only once OK has passed validation.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_STREQ(cabinet.getString(StampParams::kStampName), "Corner mark");
    // -9 is a default that no key holds, so a key that OK failed to write fails the check instead
    // of matching a zero default.
    EXPECT_EQ(cabinet.getInteger(StampParams::kUnit, -9), 2);
    EXPECT_DOUBLE_EQ(cabinet.getDouble(StampParams::kHorizontal), 12.5);
    EXPECT_EQ(cabinet.getInteger(StampParams::kHorizontalFrom, -9), 1);
    EXPECT_DOUBLE_EQ(cabinet.getDouble(StampParams::kVertical), -3.25);
    EXPECT_EQ(cabinet.getInteger(StampParams::kVerticalFrom, -9), 2);
    EXPECT_EQ(cabinet.getInteger(StampParams::kRotation, -9), -90);
    EXPECT_EQ(cabinet.getInteger(StampParams::kOpacity, -9), 40);
    // The default of true makes a missing key fail too; the underlay choice is stored as kOverlay
    // false.
    EXPECT_FALSE(cabinet.getBoolean(StampParams::kOverlay, true));
    // Choosing the pages radio stores 1 under kPages, and the typed text goes under kPagesText
    // unchanged.
    EXPECT_EQ(cabinet.getInteger(StampParams::kPages, -9), 1);
    ASSERT_NE(cabinet.getText(StampParams::kPagesText), nullptr);
    EXPECT_EQ(cabinet.getText(StampParams::kPagesText)->utf8(), "1-5,8 odd");
    // Index 4 of the border list is stored as this value, index 3 of the dash list as 3, and index
    // 5 of the weight list as 1.5.
    EXPECT_EQ(cabinet.getInteger(StampParams::kColor, -9), 0x0000FF);
    EXPECT_EQ(cabinet.getInteger(StampParams::kDashed, -9), 3);
    EXPECT_DOUBLE_EQ(cabinet.getDouble(StampParams::kWeight), 1.5);
    // With the action list left at (none), the file size is 0 and no kAction key is written.
    EXPECT_EQ(cabinet.getInteger(StampParams::kActionFileSize, -9), 0);
    EXPECT_FALSE(cabinet.isKnown(StampParams::kAction));
    EXPECT_FALSE(cabinet.isKnown(StampParams::kStampType)) << "the type stays as the stamp was made";
}

// A stored cabinet shows clamped and mapped values, and OK writes what is
// shown: a custom colour comes back unchanged.
TEST_P(StampDialog, StoredValuesShowAndComeBack)
{
    // 10 + 20*256 + 30*65536 is 0x1E140A, not one of the listed colours, so the list shows it at
    // entry 11.
    const int custom = 10 + 20 * 256 + 30 * 65536;
    host::ASCab cabinet;
    cabinet.putString(StampParams::kStampName, "Ünïcode name");
    // Out of range on purpose: 400 shows as 359 and 150 as 100, and OK writes the shown values.
    cabinet.putInteger(StampParams::kRotation, 400);
    cabinet.putInteger(StampParams::kOpacity, 150);
    cabinet.putInteger(StampParams::kColor, custom);
    // A weight with no entry of its own; it shows as 0.1 and is written back as 0.1.
    cabinet.putDouble(StampParams::kWeight, 0.3);
    // kPages 2 selects the from/every choice, which enables its spin box and disables the stamp-on
    // list.
    cabinet.putInteger(StampParams::kPages, 2);
    cabinet.putInteger(StampParams::kFromPage, 3);
    cabinet.putInteger(StampParams::kEveryPage, 4);
    auto dialog = Make(GetParam(), cabinet, true);

    EXPECT_EQ(Child<QLineEdit>(*dialog, "stampNameLineEdit")->text(), QString::fromUtf8("Ünïcode name"));
    EXPECT_EQ(Child<QSpinBox>(*dialog, "rotationSpinBox")->value(), 359);
    EXPECT_EQ(Child<QSpinBox>(*dialog, "opacitySpinBox")->value(), 100);
    EXPECT_EQ(Child<QComboBox>(*dialog, "borderColorComboBox")->currentIndex(), 11);
    EXPECT_EQ(Child<QComboBox>(*dialog, "weightComboBox")->currentText(), "0.1");
    // A border colour is stored, so the dash list is enabled.
    EXPECT_TRUE(Child<QComboBox>(*dialog, "dashedComboBox")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "fromEveryRadioBtn")->isChecked());
    EXPECT_TRUE(Child<QSpinBox>(*dialog, "fromSpinBox")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(*dialog, "stampOnComboBox")->isEnabled());
    PressOk(*dialog);

    EXPECT_STREQ(cabinet.getString(StampParams::kStampName), "Ünïcode name");
    EXPECT_EQ(cabinet.getInteger(StampParams::kRotation), 359);
    EXPECT_EQ(cabinet.getInteger(StampParams::kOpacity), 100);
    EXPECT_EQ(cabinet.getInteger(StampParams::kColor), custom);
    EXPECT_DOUBLE_EQ(cabinet.getDouble(StampParams::kWeight), 0.1);
    EXPECT_EQ(cabinet.getInteger(StampParams::kPages), 2);
    EXPECT_EQ(cabinet.getInteger(StampParams::kFromPage), 3);
    EXPECT_EQ(cabinet.getInteger(StampParams::kEveryPage), 4);
}

// A new stamp with an empty cabinet: opaque, over the page, all pages, no
// border (dash and weight off), no action.
TEST_P(StampDialog, ANewStampStartsWithTheShownDefaults)
{
    host::ASCab cabinet;
    auto dialog = Make(GetParam(), cabinet);
    EXPECT_EQ(Child<QSpinBox>(*dialog, "opacitySpinBox")->value(), 100);
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "overlayRadioBtn")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "stampOnRadioBtn")->isChecked());
    EXPECT_EQ(Child<QComboBox>(*dialog, "borderColorComboBox")->currentIndex(), 0);
    EXPECT_FALSE(Child<QComboBox>(*dialog, "dashedComboBox")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(*dialog, "weightComboBox")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(*dialog, "actionComboBox")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(*dialog, "actionComboBox")->itemText(0), "(none)");
    // No context-help button in the title bar.
    EXPECT_EQ(dialog->windowFlags() & Qt::WindowContextHelpButtonHint, Qt::WindowFlags());

    // A border colour turns the dash and weight lists on, "(none)" off again.
    auto* border = Child<QComboBox>(*dialog, "borderColorComboBox");
    // Index 1 is the first real colour; index 0 is no border.
    Choose(border, 1);
    EXPECT_TRUE(Child<QComboBox>(*dialog, "weightComboBox")->isEnabled());
    Choose(border, 0);
    EXPECT_FALSE(Child<QComboBox>(*dialog, "weightComboBox")->isEnabled());
}

// Cancel after changes leaves the cabinet as it was; the owner sees a
// rejected dialog.
TEST_P(StampDialog, CancelLeavesTheCabinetAlone)
{
    host::ASCab cabinet;
    cabinet.putString(StampParams::kStampName, "Kept");
    cabinet.putInteger(StampParams::kRotation, 45);
    // A separate copy taken before the dialog is built, compared with operator== after Cancel.
    const std::unique_ptr<host::ASCab> before = cabinet.duplicate();
    auto dialog = Make(GetParam(), cabinet, true);
    int finished = -1;
    // finished carries the result; -1 is neither Accepted nor Rejected, so a dialog that never
    // finishes fails the check.
    QObject::connect(dialog.get(), &QDialog::finished, [&finished](int result) { finished = result; });
    Child<QLineEdit>(*dialog, "stampNameLineEdit")->setText("Changed");
    Child<QSpinBox>(*dialog, "rotationSpinBox")->setValue(10);
    Choose(Child<QComboBox>(*dialog, "borderColorComboBox"), 3);
    Child<QPushButton>(*dialog, "cancelButton")->click();

    EXPECT_EQ(finished, QDialog::Rejected);
    EXPECT_TRUE(cabinet == *before);
}

// What validation refuses, and with which message; a refused OK keeps the
// dialog open and the cabinet untouched.
TEST_P(StampDialog, ValidationRefusesBadNamesAndPageTexts)
{
    struct Case {
        const char* name;
        bool pagesChosen;
        const char* pages;
        const char* refusal; // message title, or null when accepted
    };
    // A name made only of spaces passes. The page text is checked only while the pages radio is
    // chosen, so nonsense with it off is accepted and stored as typed. Reversed ranges such as
    // 20-1, and spaces around a hyphen, are accepted.
    const Case cases[] = {
        {"", false, "", "Missing Stamp Name"},
        {"   ", false, "", nullptr},
        {"a/b", false, "", "Invalid Characters"},
        {"star*", false, "", "Invalid Characters"},
        {"colon:", false, "", "Invalid Characters"},
        {"per%cent", false, "", "Invalid Characters"},
        {"dot.and-hyphen", false, "", nullptr},
        {"p", true, "1-20 odd", nullptr},
        {"p", true, "1-5,8,12-30 even, 40-45", nullptr},
        {"p", true, "20-1", nullptr},
        {"p", true, "3 - 4", nullptr},
        // Texts the stamping refuses are refused at OK.
        {"p", true, "", "Tolvek PDF Orvindale"},
        {"p", true, "1-5-7", "Tolvek PDF Orvindale"},
        {"p", true, "2,", "Tolvek PDF Orvindale"},
        {"p", true, "1-5 Odd", "Tolvek PDF Orvindale"},
        {"p", true, "1;2", "Tolvek PDF Orvindale"},
        {"p", true, "1.5", "Tolvek PDF Orvindale"},
        {"p", true, "x3", "Tolvek PDF Orvindale"},
        {"p", false, "nonsense", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " | " + c.pages);
        host::ASCab cabinet;
        auto dialog = Make(GetParam(), cabinet);
        // Shown so that a refused case can check the dialog is still visible after OK.
        dialog->show();
        Child<QLineEdit>(*dialog, "stampNameLineEdit")->setText(QString::fromUtf8(c.name));
        // Clicked before the text is set; the cases that don't choose it keep the default
        // all-pages choice.
        if (c.pagesChosen)
            Child<QRadioButton>(*dialog, "pagesRadioBtn")->click();
        Child<QLineEdit>(*dialog, "pagesLineEdit")->setText(c.pages);
        // A fresh catcher for each case, armed before the click because the refusal box blocks
        // inside PressOk.
        BoxCatcher catcher;
        if (c.refusal)
            catcher.Arm();
        PressOk(*dialog);
        if (c.refusal) {
            EXPECT_EQ(catcher.title, c.refusal);
            // A refused page text is named.
            if (c.pagesChosen)
                EXPECT_TRUE(catcher.text.startsWith(QStringLiteral("The page range ") + QString::fromUtf8(c.pages) +
                                                    QStringLiteral(" must be well defined.")))
                    << catcher.text.toStdString();
            EXPECT_TRUE(dialog->isVisible());
            // A refused OK writes no key at all, so the empty cabinet stays empty.
            EXPECT_EQ(cabinet.count(), 0u);
        } else {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            ASSERT_NE(cabinet.getText(StampParams::kPagesText), nullptr);
            // Even with the pages radio off, OK stores the page text as typed, an empty one
            // included.
            EXPECT_EQ(cabinet.getText(StampParams::kPagesText)->utf8(), c.pages);
        }
    }
}

// "Custom..." in the border list opens the colour chooser on the colour
// kept there; a cancelled chooser keeps that colour rather than black.
TEST_P(StampDialog, ACancelledColourChooserKeepsTheFormerColour)
{
    host::ASCab cabinet;
    cabinet.putString(StampParams::kStampName, "Framed");
    // Not a listed colour, so the dialog opens with it at the Custom entry, 11.
    cabinet.putInteger(StampParams::kColor, 0x112233);
    auto dialog = Make(GetParam(), cabinet, true);
    dialog->show();
    QColor offered;
    // Set up before Choose, because the chooser opens and blocks inside that call.
    testsupport::WhenModal<QColorDialog>([&offered](QColorDialog* chooser) {
        offered = chooser->currentColor();
        chooser->reject();
    });
    Choose(Child<QComboBox>(*dialog, "borderColorComboBox"), 11);
    // The chooser is offered 0x33, 0x22, 0x11 for the stored 0x112233: the cabinet keeps red in
    // the low byte.
    EXPECT_EQ(offered, QColor(0x33, 0x22, 0x11));
    PressOk(*dialog);
    EXPECT_EQ(cabinet.getInteger(StampParams::kColor), 0x112233);

    // A confirmed choice is kept.
    auto again = Make(GetParam(), cabinet, true);
    again->show();
    testsupport::WhenModal<QColorDialog>([](QColorDialog* chooser) {
        chooser->setCurrentColor(QColor(1, 2, 3));
        chooser->accept();
    });
    Choose(Child<QComboBox>(*again, "borderColorComboBox"), 11);
    PressOk(*again);
    // QColor(1, 2, 3) is stored as 1 + 2*256 + 3*65536, red in the lowest byte, matching the
    // reading above.
    EXPECT_EQ(cabinet.getInteger(StampParams::kColor), 1 + 2 * 256 + 3 * 65536);
}

// Every page text the dialog keeps is one the stamping takes, for the
// pages the text names; every text the stamping refuses the dialog refuses.
TEST_P(StampDialog, ThePageTextsTheDialogKeepsAreTheOnesTheStampingTakes)
{
    testsupport::ScratchFolder folder;
    const std::string source = folder.file("source.pdf");
    // The source file for the image and PDF dialogs; the target has 12 pages, so texts that name
    // pages past 12 exercise the stamping's own refusal.
    testsupport::PdfBuilder().labelPrefix("Mark").pages(1).write(source);
    const std::string target = folder.file("target.pdf");
    testsupport::PdfBuilder().pages(12).write(target);
    struct Case {
        const char* pages;
        bool kept;
        std::vector<int> stamped; // empty: this document's stamping refuses it
    } cases[] = {
        // Pages beyond the document: kept, refused by this one's stamping.
        {"1-20 odd", true, {}},
        {"1-12 odd", true, {1, 3, 5, 7, 9, 11}},
        {"1-5,8,10-12 even, 4", true, {1, 2, 3, 4, 5, 8, 10, 12}},
        {"3 - 4", true, {3, 4}},
        {"3- 4", true, {3, 4}},
        {"12-10", true, {10, 11, 12}},
        {"odd", true, {1, 3, 5, 7, 9, 11}},
        {"2,", false, {}},
        {"-3", false, {}},
        {"7-", false, {}},
        {"1-5-7", false, {}},
        {"", false, {}},
        {"0", false, {}},
        // Read as page 3 by the stamping, but no page text the dialog keeps.
        {"3x", false, {}},
        {"1;2", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        host::ASCab cabinet;
        // The dialogs never write the stamp type (see OkWritesTheSharedPanel), so it is stored
        // here before they open.
        cabinet.putInteger(StampParams::kStampType, GetParam() == Kind::Text    ? StampParams::kTextStamp
                                                    : GetParam() == Kind::Image ? StampParams::kImageStamp
                                                                                : StampParams::kPdfStamp);
        if (GetParam() != Kind::Text)
            cabinet.putText(StampParams::kSelectFile, host::ASText::fromUtf8(source));
        auto dialog = Make(GetParam(), cabinet);
        dialog->show();
        Child<QLineEdit>(*dialog, "stampNameLineEdit")->setText("p");
        if (GetParam() == Kind::Text)
            Child<QPlainTextEdit>(*dialog, "stampTextEdit")->setPlainText("Mark");
        Child<QRadioButton>(*dialog, "pagesRadioBtn")->click();
        Child<QLineEdit>(*dialog, "pagesLineEdit")->setText(QString::fromUtf8(c.pages));
        BoxCatcher catcher;
        if (!c.kept)
            catcher.Arm();
        PressOk(*dialog);
        // Only an accepted OK sets Accepted; a refused one leaves the dialog open with its result
        // unchanged.
        const bool kept = dialog->result() == QDialog::Accepted;
        EXPECT_EQ(kept, c.kept) << catcher.text.toStdString();
        if (!kept) {
            // Named in the refusal.
            EXPECT_TRUE(catcher.text.contains(QStringLiteral("The page range ") + QString::fromUtf8(c.pages) + " "))
                << catcher.text.toStdString();
            continue;
        }
        host::ASCab profile;
        // An empty profile with a zero stamp count, then the dialog's cabinet appended as its one
        // stamp, which Apply finds by the name p typed above.
        profile.putInteger(StampParams::kNumberOfStamps, 0);
        ProfileFile::AppendStamp(profile, cabinet);
        // A fresh open of the 12-page target for each case, closed on both of the paths below.
        host::PDDoc doc = host::openDocument(host::ASPathName(target));
        // Run settings taken from the stored preferences; StartDocument comes before Apply, and
        // run.error receives the refusal text.
        StampRun run = StampRun::FromPrefs();
        run.StartDocument(doc);
        const bool stamped = ProfileRun::Apply(profile, "p", doc, false, run);
        if (c.stamped.empty()) {
            // Pages beyond this document: refused by its stamping alone.
            EXPECT_FALSE(stamped);
            EXPECT_NE(run.error.find("Cannot set the selected page range"), std::string::npos) << run.error;
            host::closeDocument(doc);
            continue;
        }
        EXPECT_TRUE(stamped) << run.error;
        const std::string out = folder.file("out.pdf");
        // Saved as a copy and reopened, so the checks read the written file rather than the open
        // document.
        host::saveDocument(doc, host::ASPathName(out), host::saveflags::Full, host::SaveMode::WriteCopy);
        host::closeDocument(doc);
        // The pages that show the stamp: its text, or the placed page's form.
        std::vector<int> marked;
        const host::PDDoc written = host::openDocument(host::ASPathName(out));
        for (int page = 1; page <= 12; ++page) {
            // acquirePage counts from 0 and the loop's page numbers from 1.
            const host::CosObj dict = host::acquirePage(written, page - 1).dict();
            const host::CosObj forms = host::cosDictGet(host::cosDictGet(dict, "Resources"), "XObject");
            // The image and PDF stamps count a page as marked when its XObject resources are a
            // dictionary that holds NxX0.
            const bool placed = host::cosType(forms) == host::CosType::Dictionary && host::cosDictKnown(forms, "NxX0");
            // The text stamp counts a page when the page's extracted text contains Mark.
            if (GetParam() == Kind::Text ? testsupport::pdfText(out, page, page).find("Mark") != std::string::npos
                                         : placed)
                marked.push_back(page);
        }
        host::closeDocument(written);
        // Collected in page order, so 12-10 gives 10, 11, 12, and the 4 named twice in the third
        // case appears once.
        EXPECT_EQ(marked, c.stamped);
    }
}

INSTANTIATE_TEST_SUITE_P(AllThree, StampDialog, ::testing::Values(Kind::Text, Kind::Image, Kind::Pdf),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(NameOf(info.param)); });

class TextStampDialog : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    testsupport::AppDataScope appData;
};

// The text with dynamic-text tokens inserted at the cursor, and the font
// group; OK writes the text keys.
TEST_F(TextStampDialog, TextFontAndTokensReachTheCabinet)
{
    host::ASCab cabinet;
    // Built with an empty flags value; the cabinet is declared first, so it outlives the dialog.
    CTextStampDlg dialog(&cabinet, nullptr, {}, false);
    auto* text = Child<QPlainTextEdit>(dialog, "stampTextEdit");
    auto* tokens = Child<QComboBox>(dialog, "dynamicTextComboBox");
    auto* insert = Child<QPushButton>(dialog, "insertDTComboBox");
    Child<QLineEdit>(dialog, "stampNameLineEdit")->setText("Page numbers");

    // Index 1 inserts $PageNo[1] and index 2 inserts $TotalPages, as the check below shows.
    tokens->setCurrentIndex(1);
    insert->click();
    text->insertPlainText(" of ");
    tokens->setCurrentIndex(2);
    insert->click();
    tokens->setCurrentIndex(0);
    insert->click(); // "(none)" inserts nothing
    EXPECT_EQ(text->toPlainText(), "$PageNo[1] of $TotalPages");

    // After a click on Insert typing goes on in the text: a space is a
    // space, not a second press of the button.
    dialog.show();
    dialog.activateWindow();
    QTRY_VERIFY(dialog.isActiveWindow());
    tokens->setCurrentIndex(1);
    // A real mouse click, so focus moves as a user's click moves it; this needs the dialog to be
    // the active window.
    QTest::mouseClick(insert, Qt::LeftButton);
    EXPECT_TRUE(text->hasFocus());
    // Sent to whatever has focus: if the button had kept it, the space would press it and insert a
    // second token.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(text->toPlainText(), "$PageNo[1] of $TotalPages$PageNo[1] ");
    text->setPlainText("$PageNo[1] of $TotalPages");

    // Inserting over a selection replaces it.
    text->setPlainText("Left XX right");
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    // Index 7 inserts $FileName and replaces the selected XX, positions 5 to 7.
    tokens->setCurrentIndex(7);
    insert->click();
    EXPECT_EQ(text->toPlainText(), "Left $FileName right");
    text->setPlainText("$PageNo[1] of $TotalPages");

    Choose(Child<QComboBox>(dialog, "lineSpacingComboBox"), 2);
    Child<QCheckBox>(dialog, "wordWrapCheckBox")->setChecked(true);
    // Above the spin box's maximum, so 72 is stored.
    Child<QSpinBox>(dialog, "fontSizeSpinBox")->setValue(100); // held at 72
    Choose(Child<QComboBox>(dialog, "fontStyleComboBox"), 9);
    Choose(Child<QComboBox>(dialog, "fontColorComboBox"), 9);
    Choose(Child<QComboBox>(dialog, "fontUnderlineComboBox"), 2);
    PressOk(dialog);

    EXPECT_STREQ(cabinet.getString(StampParams::kText), "$PageNo[1] of $TotalPages");
    EXPECT_EQ(cabinet.getInteger(StampParams::kLineSpacing, -9), 2);
    // The last chosen token index, 7, is stored, not the tokens found in the text.
    EXPECT_EQ(cabinet.getInteger(StampParams::kDynamicText, -9), 7);
    EXPECT_TRUE(cabinet.getBoolean(StampParams::kWordWrap));
    EXPECT_EQ(cabinet.getInteger(StampParams::kSize), 72);
    EXPECT_EQ(cabinet.getInteger(StampParams::kFontType, -9), 0);
    EXPECT_EQ(cabinet.getInteger(StampParams::kStyleStandard, -9), 9);
    // Style index 9 is stored as this system name even with the standard font type 0.
    EXPECT_STREQ(cabinet.getString(StampParams::kStyleSystem), "TimesNewRoman,Bold");
    EXPECT_EQ(cabinet.getInteger(StampParams::kColorFont, -9), 0xFF0000);
    // -1 while the fill list is disabled, since no border colour was chosen.
    EXPECT_EQ(cabinet.getInteger(StampParams::kFillColor, -9), -1);
    EXPECT_EQ(cabinet.getInteger(StampParams::kUnderline, -9), 2);
    EXPECT_FALSE(cabinet.getBoolean(StampParams::kEmbed, true));
    EXPECT_FALSE(cabinet.getBoolean(StampParams::kOutline, true));
}

// What was typed is what the profile keeps and shows again, in any script.
TEST_F(TextStampDialog, TypedTextOfEveryScriptIsKeptByteForByte)
{
    // Escaped UTF-8 bytes mixed with dynamic-text tokens, then one line for each script sample.
    std::string typed = "Draft \xE2\x80\x93 page $PageNo[1] of $TotalPages \xE2\x80\x9C" "final\xE2\x80\x9D \xE2\x82\xAC";
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
        typed += "\n" + sample.text;
    host::ASCab cabinet;
    {
        CTextStampDlg dialog(&cabinet, nullptr, {}, false);
        Child<QLineEdit>(dialog, "stampNameLineEdit")->setText("Scripts");
        Child<QPlainTextEdit>(dialog, "stampTextEdit")->setPlainText(QString::fromStdString(typed));
        PressOk(dialog);
    }
    EXPECT_EQ(StampParams::ReadStampText(cabinet), typed);
    // Through a cabinet file, as a profile is kept.
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("scripts.nxp");
    // Written to a file and read back into a new cabinet, as a profile is kept.
    host::cabinetWriteFile(cabinet, host::ASPathName(path));
    const std::unique_ptr<host::ASCab> read = host::cabinetReadFile(host::ASPathName(path));
    EXPECT_EQ(StampParams::ReadStampText(*read), typed);
    // Opened for editing from the cabinet that was read back; its field must show the same bytes.
    CTextStampDlg reopened(read.get(), nullptr, {}, true);
    EXPECT_EQ(Child<QPlainTextEdit>(reopened, "stampTextEdit")->toPlainText().toStdString(), typed);
}

// OK keeps the stamp's text as the profile gave it, byte for byte: its
// no-break spaces (a wrapped "15 km" must not break inside), its line and
// paragraph separators (the line after a line separator stays in its
// right-to-left paragraph) and its CR LF; typed elsewhere, they stay too.
TEST_F(TextStampDialog, OkKeepsTheStampTextAsTheProfileGaveIt)
{
    const std::string noBreakSpace = "\xC2\xA0", lineSeparator = "\xE2\x80\xA8", paragraphSeparator = "\xE2\x80\xA9";
    const std::string hebrew = "\xD7\x97\xD7\x99\xD7\xA4\xD7\x94 15" + noBreakSpace + "km" + lineSeparator +
                               "\xD7\xA9\xD7\x95\xD7\xA8\xD7\x94 ACME";
    const std::string given = "Route 15" + noBreakSpace + "km" + paragraphSeparator + hebrew + "\r\nTab\there" +
                              lineSeparator + "end";
    struct Case {
        const char* what;
        std::function<void(QPlainTextEdit*)> type;
        std::string expected;
    };
    // Builds a case's typing: move the cursor to the start or the end, then type the keys.
    const auto typeAt = [](QTextCursor::MoveOperation where, const QString& keys) {
        return [where, keys](QPlainTextEdit* text) {
            text->moveCursor(where);
            QTest::keyClicks(text, keys);
        };
    };
    const Case cases[] = {
        {"nothing changed", [](QPlainTextEdit*) {}, given},
        {"a word typed at the end", typeAt(QTextCursor::End, " now"), given + " now"},
        {"a word typed at the start", typeAt(QTextCursor::Start, "New "), "New " + given},
    };
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("separators.nxp");
    // Each case writes the file afresh and reads it back, so no case sees another's edit.
    for (const Case& c : cases) {
        // Kept in a profile file, as the stamp manager opens it.
        {
            host::ASCab stored;
            stored.putString(StampParams::kStampName, "Distance");
            stored.putString(StampParams::kText, given.c_str());
            stored.putBoolean(StampParams::kWordWrap, true);
            host::cabinetWriteFile(stored, host::ASPathName(path));
        }
        const std::unique_ptr<host::ASCab> cabinet = host::cabinetReadFile(host::ASPathName(path));
        // Checks the premise that the file itself keeps the separators and the CR LF.
        ASSERT_STREQ(cabinet->getString(StampParams::kText), given.c_str());
        CTextStampDlg dialog(cabinet.get(), nullptr, {}, true);
        c.type(Child<QPlainTextEdit>(dialog, "stampTextEdit"));
        PressOk(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.what;
        // Typing at either end leaves every byte of the given text in place.
        EXPECT_EQ(std::string(cabinet->getString(StampParams::kText)), c.expected) << c.what;
    }
}

// Fill colour and outline follow the border; the font type switches the
// font list between the standard fonts and the system's.
TEST_F(TextStampDialog, BorderAndFontTypeDriveTheirControls)
{
    host::ASCab cabinet;
    CTextStampDlg dialog(&cabinet, nullptr, {}, false);
    Child<QLineEdit>(dialog, "stampNameLineEdit")->setText("Fonts");
    auto* fill = Child<QComboBox>(dialog, "fillColorComboBox");
    auto* outline = Child<QCheckBox>(dialog, "outlineFontCheck");
    // The fill colour and outline stay disabled until a border colour is chosen.
    EXPECT_FALSE(fill->isEnabled());
    EXPECT_FALSE(outline->isEnabled());
    Choose(Child<QComboBox>(dialog, "borderColorComboBox"), 2);
    EXPECT_TRUE(fill->isEnabled());
    EXPECT_TRUE(outline->isEnabled());

    auto* type = Child<QComboBox>(dialog, "fontTypeComboBox");
    auto* style = Child<QComboBox>(dialog, "fontStyleComboBox");
    auto* embed = Child<QCheckBox>(dialog, "embedFontCheck");
    // Type 0 lists 14 standard fonts, Courier first, and Embed is disabled for them.
    EXPECT_EQ(style->count(), 14);
    EXPECT_EQ(style->currentText(), "Courier");
    EXPECT_FALSE(embed->isEnabled());

    int systemFonts = 0;
    std::string firstFont;
    // Counts the system fonts and keeps the first one's name, to compare with the list after the
    // switch to type 1.
    host::enumerateSystemFonts([&](const host::SystemFont& font) {
        if (systemFonts++ == 0)
            firstFont = host::atomToString(font.attributes.name);
        return true;
    });
    // Type 1 lists the system fonts, as many as were enumerated, and enables Embed.
    Choose(type, 1);
    EXPECT_EQ(style->count(), systemFonts);
    EXPECT_TRUE(embed->isEnabled());
    // With no system fonts the list is empty and there is nothing more to choose.
    if (systemFonts > 0) {
        EXPECT_EQ(style->currentText().toStdString(), firstFont);
        embed->setChecked(true);
        // The last entry, so a write-back of the first entry would fail.
        Choose(style, systemFonts - 1);
        const QString chosen = style->currentText();
        PressOk(dialog);
        EXPECT_EQ(cabinet.getInteger(StampParams::kFontType), 1);
        EXPECT_EQ(QString::fromUtf8(cabinet.getString(StampParams::kStyleSystem)), chosen);
        EXPECT_TRUE(cabinet.getBoolean(StampParams::kEmbed));

        // Reopened: the system list with that font chosen and Embed on.
        CTextStampDlg reopened(&cabinet, nullptr, {}, true);
        EXPECT_EQ(Child<QComboBox>(reopened, "fontStyleComboBox")->currentText(), chosen);
        EXPECT_TRUE(Child<QCheckBox>(reopened, "embedFontCheck")->isEnabled());
        EXPECT_TRUE(Child<QCheckBox>(reopened, "embedFontCheck")->isChecked());
        auto* reopenedType = Child<QComboBox>(reopened, "fontTypeComboBox");
        // Back to standard fonts: the list returns to Courier, and Embed is unchecked and
        // disabled.
        Choose(reopenedType, 0);
        EXPECT_EQ(Child<QComboBox>(reopened, "fontStyleComboBox")->currentText(), "Courier");
        EXPECT_FALSE(Child<QCheckBox>(reopened, "embedFontCheck")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(reopened, "embedFontCheck")->isEnabled());
    }
}

// A profile's system font opens as that font, however the profile spells
// it: OK writes back the font it names, never the list's first entry.
TEST_F(TextStampDialog, AStoredSystemFontOpensAsThatFont)
{
    std::vector<host::SystemFont> fonts;
    host::enumerateSystemFonts([&](const host::SystemFont& font) {
        fonts.push_back(font);
        return true;
    });
    // The last font with a full name of its own, so that the list's first
    // entry is never the right answer by chance.
    const host::SystemFont* named = nullptr;
    for (const host::SystemFont& font : fonts) {
        // Skips fonts whose full name is empty or equal to the PostScript name, leaving only those
        // whose two spellings differ.
        if (font.fullName.empty() || font.fullName == font.postScriptName)
            continue;
        const std::optional<host::SystemFont> back = host::findSystemFont(font.fullName);
        // Kept only if a lookup by the full name finds this same font; the loop ends holding the
        // last such font.
        if (back && back->postScriptName == font.postScriptName)
            named = &font;
    }
    ASSERT_GT(fonts.size(), 1u);
    ASSERT_NE(named, nullptr);
    // The chosen font must differ from the list's first entry, or the check would prove nothing.
    ASSERT_NE(named->postScriptName, fonts.front().postScriptName);
    struct Case {
        std::string stored;
        std::string shown; // and written back by OK
    };
    // A stored full name is shown and written back as the PostScript name; a standard-font name
    // and an unknown name are kept as stored.
    for (const Case& c : {Case{named->postScriptName, named->postScriptName},
                          Case{named->fullName, named->postScriptName},
                          Case{"TimesNewRoman,Bold", "TimesNewRoman,Bold"},
                          Case{"NoSuchFace-Regular", "NoSuchFace-Regular"}}) {
        host::ASCab cabinet;
        cabinet.putString(StampParams::kStampName, "Font");
        cabinet.putInteger(StampParams::kFontType, 1);
        cabinet.putString(StampParams::kStyleSystem, c.stored.c_str());
        CTextStampDlg dialog(&cabinet, nullptr, {}, true);
        auto* style = Child<QComboBox>(dialog, "fontStyleComboBox");
        EXPECT_EQ(style->currentText().toStdString(), c.shown) << c.stored;
        // findText returns the first match, so equality with currentIndex means the shown name has
        // no earlier duplicate in the list.
        EXPECT_EQ(style->findText(QString::fromStdString(c.shown)), style->currentIndex()) << "listed once: " << c.stored;
        PressOk(dialog);
        EXPECT_EQ(cabinet.getString(StampParams::kStyleSystem), c.shown) << c.stored;
        EXPECT_EQ(cabinet.getInteger(StampParams::kFontType), 1) << c.stored;
    }
}

class SourceStampDialog : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    testsupport::AppDataScope appData;
};

// The source file is stored with a folder token and shown again as the
// full path; scale (and for PDF pages the page) are held in range.
TEST_P(SourceStampDialog, SourceFileScaleAndPageRoundTrip)
{
    // The folder token expanded to a full path; the assertion checks that the token was replaced.
    const QString inAppData = UOrvindaleUtils::GetRelativePath(QStringLiteral("#PROGRAMDATA_FOLDER#/stamps/logo.png"));
    ASSERT_FALSE(inAppData.startsWith(QLatin1Char('#')));
    host::ASCab cabinet;
    auto dialog = Make(GetParam(), cabinet);
    EXPECT_EQ(Child<QSpinBox>(*dialog, "sizeSpinBox")->value(), 100);
    Child<QLineEdit>(*dialog, "stampNameLineEdit")->setText("Logo");
    Child<QLineEdit>(*dialog, "fileLineEdit")->setText(inAppData);
    // 0 is below the minimum, so 1 is stored.
    Child<QSpinBox>(*dialog, "sizeSpinBox")->setValue(0); // held at 1
    if (GetParam() == Kind::Pdf)
        Child<QSpinBox>(*dialog, "pageNumberSpinBox")->setValue(3);
    PressOk(*dialog);

    ASSERT_NE(cabinet.getText(StampParams::kSelectFile), nullptr);
    // Stored back in token form, though a full path was typed.
    EXPECT_EQ(cabinet.getText(StampParams::kSelectFile)->utf8(), "#PROGRAMDATA_FOLDER#/stamps/logo.png");
    EXPECT_EQ(cabinet.getInteger(StampParams::kScale), 1);
    // Only the PDF dialog writes a source page.
    EXPECT_EQ(cabinet.isKnown(StampParams::kSourcePage), GetParam() == Kind::Pdf);
    if (GetParam() == Kind::Pdf)
        EXPECT_EQ(cabinet.getInteger(StampParams::kSourcePage), 3);

    auto reopened = Make(GetParam(), cabinet, true);
    // Reopened, the token is shown expanded again.
    EXPECT_EQ(Child<QLineEdit>(*reopened, "fileLineEdit")->text(), inAppData);
}

// Browse starts in the folder last used under the dialog's own key and
// puts the chosen file's full path into the field.
TEST_P(SourceStampDialog, BrowsePutsTheChosenFileInTheField)
{
    testsupport::ScratchFolder folder;
    const std::string name = GetParam() == Kind::Pdf ? "page.pdf" : "logo.png";
    { std::ofstream(folder.file(name)) << "x"; }
    host::ASCab cabinet;
    auto dialog = Make(GetParam(), cabinet);
    dialog->show();
    // Given the folder and the file name for the next chooser to pick.
    testsupport::ChooseFiles(QString::fromStdString(folder.path().string()), {QString::fromStdString(name)});
    Child<QPushButton>(*dialog, "browseFileBtn")->click();
    EXPECT_EQ(Child<QLineEdit>(*dialog, "fileLineEdit")->text().toStdString(), folder.file(name));

    // A cancelled chooser leaves the field.
    testsupport::ChooseFiles(QString(), {});
    Child<QPushButton>(*dialog, "browseFileBtn")->click();
    EXPECT_EQ(Child<QLineEdit>(*dialog, "fileLineEdit")->text().toStdString(), folder.file(name));
}

// With no folder remembered and no Desktop folder, Browse opens in a folder
// that exists and suggests no file name (not "Desktop").
TEST_P(SourceStampDialog, BrowseWithoutARememberedFolderSuggestsNoName)
{
    testsupport::ScratchFolder home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // HOME and the config folder point into an empty scratch folder, so there is no Desktop folder
    // and no remembered folder; the assertion checks the first premise.
    qputenv("HOME", QByteArray::fromStdString(home.path().string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.file("config")));
    ASSERT_FALSE(QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).exists());
    host::ASCab cabinet;
    auto dialog = Make(GetParam(), cabinet);
    dialog->show();
    QString suggested = "not shown";
    QString opened;
    testsupport::WhenModal<QFileDialog>([&](QFileDialog* chooser) {
        // fileNameEdit is the name field of Qt's own file dialog.
        suggested = Child<QLineEdit>(chooser, "fileNameEdit")->text();
        opened = chooser->directory().absolutePath();
        chooser->reject();
    });
    Child<QPushButton>(*dialog, "browseFileBtn")->click();
    // Restored after the click, since the chooser runs inside it.
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    // Starts as "not shown", so a chooser that never opened fails this check.
    EXPECT_EQ(suggested, "");
    EXPECT_TRUE(QDir(opened).exists()) << opened.toStdString();
}

// The image chooser offers the kinds of image this system reads and no
// other: TIFF and WebP with Qt's image-format plug-ins, never JPEG 2000,
// PCX or PostScript, which no reader here reads; "All supported types"
// first, holding every kind's patterns.
TEST(ImageStampChooser, OffersOnlyWhatTheImageReadersRead)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    host::ASCab cabinet;
    auto dialog = Make(Kind::Image, cabinet);
    dialog->show();
    QStringList filters;
    testsupport::WhenModal<QFileDialog>([&](QFileDialog* chooser) {
        filters = chooser->nameFilters();
        chooser->reject();
    });
    Child<QPushButton>(*dialog, "browseFileBtn")->click();
    ASSERT_GE(filters.size(), 2);
    ASSERT_TRUE(filters.first().simplified().startsWith("All supported types (")) << filters.first().toStdString();
    QStringList each;
    for (const QString& filter : filters.mid(1))
        each += filter.section('(', 1).chopped(1).split(' ');
    // The first filter's patterns equal all the others' patterns, in the same order.
    EXPECT_EQ(filters.first().section('(', 1).chopped(1).split(' '), each);

    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    struct Case {
        const char* pattern;
        const char* reader;
    };
    // Each listed pattern is offered exactly when Qt reports a reader for it.
    for (const Case& c : {Case{"*.png", "png"}, {"*.jpg", "jpeg"}, {"*.gif", "gif"}, {"*.bmp", "bmp"},
                          {"*.tif", "tiff"}, {"*.webp", "webp"}, {"*.jp2", "jp2"}, {"*.pcx", "pcx"},
                          {"*.eps", "eps"}})
        EXPECT_EQ(each.contains(c.pattern), readable.contains(c.reader)) << c.pattern;
    // Whatever it offers, a file of that kind is read.
    for (const QString& pattern : each) {
        // mid(2) drops the leading *., so *.PNG becomes png.
        const QByteArray suffix = pattern.mid(2).toLower().toLatin1();
        // These three suffixes are accepted without a reader of the same name.
        const bool alias = suffix == "jpe" || suffix == "rle" || suffix == "dib";
        EXPECT_TRUE(alias || readable.contains(suffix)) << pattern.toStdString();
    }
}

// Only the image and PDF dialogs have a source file.
INSTANTIATE_TEST_SUITE_P(ImageAndPdf, SourceStampDialog, ::testing::Values(Kind::Image, Kind::Pdf),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(NameOf(info.param)); });

} // namespace
