// The items the plug-in puts into the host's own menus, with the plug-in
// started as the host starts it: enabled, each opens its window, and a
// preference changed in the dialog outlives an unload and changes what the
// dead-link test does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <QTimer>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "Services/COrvindalePrefs.h"
#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "LocalHttpServer.h"
#include "PdfFixtures.h"
#include "Preferences/Ui/COrvindaleAboutDlg.h"
#include "Preferences/Ui/COrvindalePrefsDlg.h"
#include "TestPaths.h"
#include "Shell/TolvekOrvindaleInit.h"
#include "Vezavi/Engine/DeadLinkTest/UPDFActionUtils.h"
#include "host/annotations.h"
#include "host/files.h"
#include "host/menus.h"
#include "host/pd.h"
#include "host/view_modal.h"

using testsupport::Child;

namespace {

host::AVMenuItem* Item(const char* name) { return host::menubar().menuItemByName(name); }

// Runs the item and hands its window, once shown, to `act`, which closes
// it; answers the class name of the window that showed.
template <typename Dialog>
bool RunItem(const char* name, const std::function<void(Dialog*)>& act)
{
    bool shown = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        watch.stop();
        shown = true;
        EXPECT_EQ(host::modalDepth(), 1);
        act(dialog);
    });
    watch.start();
    EXPECT_TRUE(Item(name)->execute()) << name;
    EXPECT_EQ(host::modalDepth(), 0) << name;
    return shown;
}

// A one-page document with one web link to `address`.
void WriteWebLink(const std::string& path, const std::string& address)
{
    const std::string plain = path + ".plain.pdf";
    testsupport::PdfBuilder().pages(1).write(plain);
    QPDF pdf;
    pdf.processFile(plain.c_str());
    QPDFObjectHandle link = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Link /Rect [72 72 200 100] /Border [0 0 0] /A << /S /URI /URI (" + address
        + ") >> >>"));
    QPDFObjectHandle(pdf.getAllPages().at(0)).replaceKey("/Annots", QPDFObjectHandle::newArray({link}));
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// The dead-link test's verdict on the document's one link.
bool LinkIsGood(const std::string& path)
{
    const host::PDDoc doc = host::openDocument(host::ASPathName(path));
    const host::PDPage page = host::acquirePage(doc, 0);
    const bool good = UPDFActionUtils::ActionIsGood(host::linkAction(host::annotAt(page, 0)), doc);
    host::closeDocument(doc);
    return good;
}

TEST(PreferencesMenus, TheHostMenuItemsAreEnabledAndOpenTheirWindows)
{
    testsupport::AppDataScope scope;
    ASSERT_TRUE(PluginInit());
    const std::pair<const char*, const char*> items[] = {
        {"Tolvek::OrvindalePrefsMenuIName", "Prefs"},
        {"Tolvek::OrvindaleHelpMenuItemIName", "AboutExtensions"},
        {"Tolvek::OrvindaleAboutMenuItemIName", "UsingExtensions"},
    };
    for (const auto& [name, hostMenu] : items) {
        host::AVMenuItem* item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->parent()->name(), hostMenu);
        EXPECT_TRUE(item->isEnabled()) << name;
        EXPECT_TRUE(item->hasExecuteProc()) << name;
    }

    EXPECT_TRUE(RunItem<COrvindalePrefsDlg>("Tolvek::OrvindalePrefsMenuIName", [](COrvindalePrefsDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Tolvek PDF Orvindale Preferences");
        Child<QPushButton>(dialog, "cancelButton")->click();
    }));
    EXPECT_TRUE(RunItem<COrvindaleAboutDlg>("Tolvek::OrvindaleHelpMenuItemIName", [](COrvindaleAboutDlg* dialog) {
        EXPECT_EQ(Child<QLabel>(dialog, "versionLabel")->text(), "11.2.1.35");
        Child<QPushButton>(dialog, "okButton")->click();
    }));
    // Each window was deleted when it closed.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<COrvindalePrefsDlg*>(window) || qobject_cast<COrvindaleAboutDlg*>(window));
    ASSERT_TRUE(PluginUnload());
}

TEST(PreferencesMenus, AWebLinkPreferenceSetInTheDialogOutlivesAnUnloadAndReachesTheDeadLinkTest)
{
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    const std::string document = folder.file("links.pdf");
    WriteWebLink(document, server.Url("/missing"));
    UPDFActionUtils::smWebTimeoutMs = 2000;

    const auto setWebLinks = [](bool on) {
        return RunItem<COrvindalePrefsDlg>("Tolvek::OrvindalePrefsMenuIName", [on](COrvindalePrefsDlg* dialog) {
            Child<QListWidget>(dialog, "listWidget")->setCurrentRow(2);
            EXPECT_EQ(Child<QTabWidget>(dialog, "settingsTabWidget")->currentWidget(),
                      Child<QWidget>(dialog, "linksTab"));
            if (Child<QAbstractButton>(dialog, "vezaviCheckWebLinksCheck")->isChecked() != on)
                Child<QAbstractButton>(dialog, "vezaviCheckWebLinksCheck")->click();
            Child<QPushButton>(dialog, "okButton")->click();
        });
    };

    ASSERT_TRUE(PluginInit());
    // Off, as a new store has it: the link counts as good and nobody is asked.
    EXPECT_TRUE(LinkIsGood(document));
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(setWebLinks(true));
    ASSERT_TRUE(PluginUnload());

    ASSERT_TRUE(PluginInit());
    ASSERT_NE(smOrvindalePreferences, nullptr);
    EXPECT_TRUE(smOrvindalePreferences->LnkGetCheckWebLinks());
    EXPECT_FALSE(LinkIsGood(document));
    EXPECT_TRUE(server.requests.contains("HEAD /missing HTTP/1.1")) << server.requests.join("; ").toStdString();

    // Turned off again: the next check asks nobody.
    EXPECT_TRUE(setWebLinks(false));
    const qsizetype asked = server.requests.size();
    EXPECT_TRUE(LinkIsGood(document));
    EXPECT_EQ(server.requests.size(), asked);
    ASSERT_TRUE(PluginUnload());
    UPDFActionUtils::smWebTimeoutMs = webcheck::kDefaultTimeoutMs;
}

} // namespace
