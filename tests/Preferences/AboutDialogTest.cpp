// The About box: the version and the libraries it names, and the legal
// texts it finds in the host application's folder or the application-data
// folder and shows as written in a text viewer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <optional>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "Preferences/Ui/COrvindaleAboutDlg.h"
#include "Preferences/Ui/CTextPanelDlg.h"
#include "Preferences/Engine/LegalTexts.h"
#include "TestPaths.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/view_modal.h"

using testsupport::Child;

namespace {

// What a command prints, its error output included.
std::string Output(const std::string& command)
{
    std::string output;
    // Error output is merged in, so a tool that prints its version there is still read.
    testsupport::runCommand(command + " 2>&1", output);
    return output;
}

// Each test gets its own application-data scope and scratch folder. SetUp points the legal texts'
// host-folder lookup at the scratch folder, so only files the test writes are found there.
// TearDown clears it so later tests never look there.
class AboutBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        legaltexts::smHostFolder = QString::fromStdString(folder.path().string());
    }
    void TearDown() override { legaltexts::smHostFolder.clear(); }

    QString HostCopy(const char* name) const
    {
        return QString::fromStdString(folder.path().string()) + "/plug_ins/Tolvek PDF Orvindale/" + name;
    }
    QString DataCopy(const char* name) const
    {
        return UOrvindaleUtils::GetAppDataFolder() + "/Tolvek/PDF Orvindale/" + name;
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        // Parent folders are made first, since the plug-in subfolder does not exist yet.
        // ASSERT_TRUE in this void helper returns early if the file cannot be opened.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Presses the button and answers what the text viewer showed: its
    // title and its text.
    std::pair<QString, QString> Press(COrvindaleAboutDlg& about, QPushButton* button)
    {
        std::pair<QString, QString> shown;
        // The handler is registered before the click because the click runs the viewer modally and
        // returns only after the handler presses OK. Inside, one modal level is open; afterwards
        // none.
        testsupport::WhenModal<CTextPanelDlg>([&](CTextPanelDlg* viewer) {
            shown = {viewer->windowTitle(), Child<QTextEdit>(viewer, "textEdit")->toPlainText()};
            EXPECT_EQ(host::modalDepth(), 1);
            EXPECT_EQ(Child<QTextEdit>(viewer, "textEdit")->textInteractionFlags(), Qt::NoTextInteraction);
            Child<QPushButton>(viewer, "okButton")->click();
        });
        button->click();
        EXPECT_EQ(host::modalDepth(), 0);
        return shown;
    }

    // The scope is declared first, so it is built before the scratch folder and outlives it.
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
};

TEST_F(AboutBox, ShowsTheBuildsVersionAndTheLibrariesItRunsOn)
{
    COrvindaleAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "Tolvek PDF Orvindale");
    EXPECT_EQ(Child<QLabel>(about, "versionLabel")->text(), "11.2.1.35");
    // The build number extends the version the programs report.
    EXPECT_TRUE(QString("11.2.1.35").startsWith(ORVINDALE_VERSION ".")) << ORVINDALE_VERSION;
    // The About box must open on the tab named tab_3.
    EXPECT_EQ(Child<QTabWidget>(about, "tabWidget")->currentWidget(), Child<QWidget>(about, "tab_3"));

    const QString line = Child<QLabel>(about, "librariesLabel")->text();
    // FreeType must show three numeric parts; the other versions accept any digits and dots.
    const QRegularExpression shape(
        "^Runs on qpdf ([0-9.]+), poppler ([0-9.]+), Qt ([0-9.]+) and FreeType ([0-9]+\\.[0-9]+\\.[0-9]+)$");
    const QRegularExpressionMatch match = shape.match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    // Read independently of the program: the installed tools name the same
    // library versions the program loaded.
    EXPECT_NE(Output("qpdf --version").find("qpdf version " + match.captured(1).toStdString()), std::string::npos);
    // pdftotext is a poppler tool, so its reported version stands for the poppler the dialog
    // names.
    EXPECT_NE(Output("pdftotext -v").find("pdftotext version " + match.captured(2).toStdString()),
              std::string::npos);
    // Qt's version is compared with the one the running process loaded.
    EXPECT_EQ(match.captured(3), qVersion());
}

TEST_F(AboutBox, TheLegalTextsComeFromTheFirstPlaceThatHasThemAndShowAsWritten)
{
    struct Case {
        const char* what;
        // An absent optional means no file at all. An empty array writes an empty file, which
        // still wins: "empty beside the host" shows "" and ignores the data folder.
        std::optional<QByteArray> hostText; // none: no file there
        std::optional<QByteArray> dataText;
        QString shown;
    };
    const QString notFound = QStringLiteral("File not found - please reinstall or contact Tolvek support.");
    // The zero byte at index 6 of the 12-byte array ends the text at "before". The lone byte 0xA9
    // is not UTF-8 and is expected to show as the character its two-byte UTF-8 form gives. Angle
    // brackets and ampersands stay as written.
    const Case cases[] = {
        {"both present", "from the host's folder", "from the data folder", "from the host's folder"},
        {"empty beside the host", "", "from the data folder", ""},
        {"only in the data folder", {}, "from the data folder", "from the data folder"},
        {"neither", {}, {}, notFound},
        {"a zero byte ends it", QByteArray("before\0after", 12), {}, "before"},
        {"written, not markup", "\xC2\xA9 Tolvek <b>bold</b>\nline & two", {},
         QString::fromUtf8("\xC2\xA9 Tolvek <b>bold</b>\nline & two")},
        {"Latin-1 bytes", "\xA9 Tolvek", {}, QString::fromUtf8("\xC2\xA9 Tolvek")},
    };
    // One About box serves every case, so each press must read the files afresh.
    COrvindaleAboutDlg about;
    int viewers = 0;
    for (const Case& c : cases) {
        for (const char* name : {legaltexts::kLicenseAgreement, legaltexts::kLegalNotices}) {
            // Both copies are removed before writing, so a file left by the previous case cannot
            // answer for this one.
            QFile::remove(HostCopy(name));
            QFile::remove(DataCopy(name));
            if (c.hostText)
                Write(HostCopy(name), *c.hostText);
            if (c.dataText)
                Write(DataCopy(name), *c.dataText);
        }
        // The two names are written with the same bytes, so both buttons must show the same text.
        const auto licence = Press(about, Child<QPushButton>(about, "licenseAgreementBtn"));
        EXPECT_EQ(licence.first, "Tolvek PDF Orvindale End User License Agreement") << c.what;
        EXPECT_EQ(licence.second, c.shown) << c.what;
        const auto notices = Press(about, Child<QPushButton>(about, "legalNoticesBtn"));
        EXPECT_EQ(notices.first, "Legal Notices") << c.what;
        EXPECT_EQ(notices.second, c.shown) << c.what;
        viewers += 2;
    }
    // Every press made a viewer of its own; they go with the About box.
    EXPECT_EQ(about.findChildren<CTextPanelDlg*>().size(), viewers);
}

TEST_F(AboutBox, TheShippedLegalTextsAreFoundBesideThePrograms)
{
    // Pointing at the build's program folder reads the texts that ship, not test copies. TearDown
    // clears it afterwards.
    legaltexts::smHostFolder = QStringLiteral(ORVINDALE_BIN_DIR);
    for (const char* name : {legaltexts::kLicenseAgreement, legaltexts::kLegalNotices}) {
        const QString text = legaltexts::Read(QString::fromLatin1(name));
        EXPECT_TRUE(text.startsWith("Tolvek PDF Orvindale 11")) << name << ": " << text.left(80).toStdString();
    }
    // The notices must name qpdf, one of the libraries the About box reports.
    EXPECT_TRUE(legaltexts::Read(QString::fromLatin1(legaltexts::kLegalNotices)).contains("qpdf"));
}

} // namespace
