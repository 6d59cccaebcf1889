// Two profile managers (two windows) open on one profile at once, driven
// through their widgets: a stamp dialog opens on the stamp as the file holds
// it then, its OK carries over only the fields it changed, a field both
// windows changed is the user's to decide, and a profile one window renamed
// or deleted is never written again by the other, which says so.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>
#include <functional>
#include <string>

#include "DialogDriving.h"
#include "RecordedAlerts.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Ui/CStampDlg.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "TwoStampManagers.h"

using testsupport::Child;
using testsupport::Choose;

namespace {

class StaleStampDialog : public testsupport::TwoStampManagers {};

// The other window's saved change is what the stamp dialog shows when it
// opens after that save, and an OK that changed nothing keeps it, whether
// the dialog opened after the save or was already open.
TEST_F(StaleStampDialog, TheOtherWindowsSavedChangeIsShownAndKeptByAnUntouchedOk)
{
    for (const bool openFirst : {false, true}) {
        SCOPED_TRACE(openFirst ? "the dialog open before the other window saved" : "opened after the save");
        WriteShared();
        CStampsManagerDlg left(nullptr, {}, false);
        CStampsManagerDlg right(nullptr, {}, false);
        CStampDlg* stale = openFirst ? OpenStamp(left, "K4") : nullptr;
        CStampDlg* other = OpenStamp(right, "K4");
        ASSERT_NE(other, nullptr);
        Text("ORIGINAL and more")(other);
        Ok(other);
        ASSERT_EQ(StampParams::ReadStampText(*StampOnDisk("K4")), "ORIGINAL and more");
        if (!openFirst) {
            stale = OpenStamp(left, "K4");
            ASSERT_NE(stale, nullptr);
            EXPECT_EQ(Child<QPlainTextEdit>(stale, "stampTextEdit")->toPlainText(), "ORIGINAL and more")
                << "the dialog opened on the stamp as the window read it when it opened";
        }
        ASSERT_NE(stale, nullptr);
        Ok(stale);
        EXPECT_EQ(StampParams::ReadStampText(*StampOnDisk("K4")), "ORIGINAL and more")
            << "an untouched OK wrote the older stamp back";
        EXPECT_TRUE(testsupport::AlertMessages().empty()) << "nothing to ask";
        // And the window shows the stamp as it is now.
        ASSERT_NE(stale = OpenStamp(left, "K4"), nullptr);
        EXPECT_EQ(Child<QPlainTextEdit>(stale, "stampTextEdit")->toPlainText(), "ORIGINAL and more");
        stale->reject();
        left.reject();
        right.reject();
    }
}

// Each window changes another field of one stamp in its own dialog, both
// open at once: the file keeps both changes, in every kind of stamp dialog
// (and the link action, kept in the dialog's own document, like any field).
TEST_F(StaleStampDialog, EachWindowChangingAnotherFieldKeepsBoth)
{
    struct Field {
        Edit edit;
        Check check;
        std::string before, after;
    };
    struct Case {
        const char* name;
        StampParams::StampKind kind;
        Field first, second;
    } cases[] = {
        {"text and rotation", StampParams::kTextStamp,
         {Text("THEIRS"), TextIs(), "ORIGINAL", "THEIRS"},
         {Number<QSpinBox>("rotationSpinBox", 90), Integer(StampParams::kRotation), "-1", "90"}},
        {"position and font size", StampParams::kTextStamp,
         {Number<QDoubleSpinBox>("horiznotalSpinBox", 2.5), Real(StampParams::kHorizontal), "-1.000000", "2.500000"},
         {Number<QSpinBox>("fontSizeSpinBox", 30), Integer(StampParams::kSize), "-1", "30"}},
        {"image: source and opacity", StampParams::kImageStamp,
         {SourceFile("other.png"), SourceFileIs(), "source.pdf", "other.png"},
         {Number<QSpinBox>("opacitySpinBox", 40), Integer(StampParams::kOpacity), "-1", "40"}},
        {"PDF page: source page and vertical position", StampParams::kPdfStamp,
         {Number<QSpinBox>("pageNumberSpinBox", 3), Integer(StampParams::kSourcePage), "-1", "3"},
         {Number<QDoubleSpinBox>("verticalSpinBox", 1.25), Real(StampParams::kVertical), "-1.000000", "1.250000"}},
        {"link action and text", StampParams::kTextStamp,
         {Link("https://example.org/theirs"), LinkIs(), "none", "https://example.org/theirs"},
         {Text("MINE"), TextIs(), "ORIGINAL", "MINE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteShared(c.kind);
        ASSERT_EQ(c.first.check(*StampOnDisk("K4")), c.first.before);
        ASSERT_EQ(c.second.check(*StampOnDisk("K4")), c.second.before);
        CStampsManagerDlg left(nullptr, {}, false);
        CStampsManagerDlg right(nullptr, {}, false);
        CStampDlg* mine = OpenStamp(left, "K4");
        CStampDlg* theirs = OpenStamp(right, "K4");
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        c.first.edit(theirs);
        Ok(theirs);
        c.second.edit(mine);
        Ok(mine);
        const auto stamp = StampOnDisk("K4");
        EXPECT_EQ(c.first.check(*stamp), c.first.after) << "the other window's change was undone";
        EXPECT_EQ(c.second.check(*stamp), c.second.after);
        EXPECT_TRUE(testsupport::AlertMessages().empty()) << "no field was changed by both";
        EXPECT_EQ(StampNames("Shared"), QStringList({"K1", "K2", "K3", "K4"}));
        left.reject();
        right.reject();
    }
}

// Both windows change the same field (and the stamp dialog of this window
// another one too): the user is asked which value stays, and each answer
// is what the file then holds; the other field is written either way. A
// rename in the tree is a change of the name field as any other.
TEST_F(StaleStampDialog, BothChangingOneFieldAsksTheUserAndEachAnswerIsHonoured)
{
    struct Case {
        const char* name;
        int answer; // 1 "Keep Mine", 2 "Keep Theirs"
        std::string text;
    } cases[] = {{"keep mine", 1, "MINE"}, {"keep theirs", 2, "THEIRS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteShared();
        host::clearRecordedAlerts();
        CStampsManagerDlg left(nullptr, {}, false);
        CStampsManagerDlg right(nullptr, {}, false);
        CStampDlg* mine = OpenStamp(left, "K4");
        CStampDlg* theirs = OpenStamp(right, "K4");
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        Text("THEIRS")(theirs);
        Ok(theirs);
        Text("MINE")(mine);
        Number<QSpinBox>("rotationSpinBox", 45)(mine);
        host::queueAlertAnswer(c.answer);
        Ok(mine);
        ASSERT_EQ(host::recordedAlerts().size(), 1u) << "asked once";
        const host::AlertRequest& asked = host::recordedAlerts().front().request;
        EXPECT_EQ(asked.buttons, std::vector<std::string>({"Keep Mine", "Keep Theirs"}));
        EXPECT_NE(asked.message.find("\"K4\""), std::string::npos) << asked.message;
        EXPECT_NE(asked.message.find(": Text."), std::string::npos) << "names the field in question: " << asked.message;
        const auto stamp = StampOnDisk("K4");
        EXPECT_EQ(StampParams::ReadStampText(*stamp), c.text);
        EXPECT_EQ(stamp->getInteger(StampParams::kRotation, -1), 45);
        // The asking window shows what was written.
        CStampDlg* shown = OpenStamp(left, "K4");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(Child<QPlainTextEdit>(shown, "stampTextEdit")->toPlainText().toStdString(), c.text);
        shown->reject();
        left.reject();
        right.reject();
    }
    // A stamp renamed in one window's tree and in the other's dialog.
    WriteShared();
    host::clearRecordedAlerts();
    CStampsManagerDlg left(nullptr, {}, false);
    CStampsManagerDlg right(nullptr, {}, false);
    CStampDlg* mine = OpenStamp(left, "K4");
    ASSERT_NE(mine, nullptr);
    Child<QTreeView>(right, "profilesTree")->expand(Profile(right, "Shared")->index());
    Profile(right, "Shared")->child(3)->setText("Theirs");
    ASSERT_EQ(StampNames("Shared"), QStringList({"K1", "K2", "K3", "Theirs"}));
    Child<QLineEdit>(mine, "stampNameLineEdit")->setText("Mine");
    host::queueAlertAnswer(2);
    Ok(mine);
    ASSERT_EQ(testsupport::AlertMessages().size(), 1u);
    EXPECT_NE(testsupport::AlertMessages().front().find("Stamp name"), std::string::npos);
    EXPECT_EQ(StampNames("Shared"), QStringList({"K1", "K2", "K3", "Theirs"}));
    left.reject();
    right.reject();
}

// One window renames or deletes the profile; the other, which still shows
// it, then saves a change to it, opens one of its stamps or renames it: the
// profile is never written again under its old name (a deleted one stays
// deleted, a renamed one keeps its stamps under its new name), and that
// window says so, takes it off its list and shows the folder's profiles.
TEST_F(StaleStampDialog, ARenamedOrDeletedProfileIsNeverWrittenAgainAndTheStaleWindowSaysSo)
{
    using Action = std::function<void(CStampsManagerDlg&)>;
    const Action rename = [](CStampsManagerDlg& window) { Profile(window, "Shared")->setText("Renamed"); };
    const Action remove = [](CStampsManagerDlg& window) {
        Select(window, Profile(window, "Shared"));
        testsupport::WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        Child<QPushButton>(window, "deleteStampBtn")->click();
    };
    // What the stale window does, the stamp dialog opened before the other
    // window acted (or null): whether a change of its own was lost.
    struct Stale {
        const char* name;
        bool opensFirst;
        std::function<void(CStampsManagerDlg&, CStampDlg*)> act;
        bool changeLost;
    } stales[] = {
        {"OK in a stamp dialog open before", true,
         [](CStampsManagerDlg&, CStampDlg* dialog) {
             Text("LATE")(dialog);
             Ok(dialog);
         },
         true},
        {"a stamp opened", false,
         [](CStampsManagerDlg& window, CStampDlg*) { EXPECT_EQ(OpenStamp(window, "K2"), nullptr); }, false},
        {"a stamp moved", false,
         [](CStampsManagerDlg& window, CStampDlg*) {
             Child<QTreeView>(window, "profilesTree")->expand(Profile(window, "Shared")->index());
             Select(window, Profile(window, "Shared")->child(2));
             Child<QPushButton>(window, "moveUpBtn")->click();
         },
         true},
        {"the profile renamed", false,
         [](CStampsManagerDlg& window, CStampDlg*) { Profile(window, "Shared")->setText("Mine"); }, false},
    };
    for (const bool renamed : {true, false})
        for (const Stale& stale : stales) {
            SCOPED_TRACE(std::string(renamed ? "renamed, then " : "deleted, then ") + stale.name);
            for (const QString& name : {"Shared", "Renamed", "Mine"})
                QFile::remove(ProfilePath(name));
            WriteShared();
            WriteShared(StampParams::kTextStamp, "Other");
            host::clearRecordedAlerts();
            CStampsManagerDlg left(nullptr, {}, false);
            CStampsManagerDlg right(nullptr, {}, false);
            CStampDlg* dialog = stale.opensFirst ? OpenStamp(left, "K2") : nullptr;
            (renamed ? rename : remove)(right);
            ASSERT_FALSE(QFile::exists(ProfilePath("Shared")));
            stale.act(left, dialog);
            EXPECT_FALSE(QFile::exists(ProfilePath("Shared"))) << "written again under its old name";
            EXPECT_FALSE(QFile::exists(ProfilePath("Mine")));
            if (renamed) {
                EXPECT_EQ(StampNames("Renamed"), QStringList({"K1", "K2", "K3", "K4"}));
                EXPECT_EQ(StampParams::ReadStampText(*StampOnDisk("K2", "Renamed")), "ORIGINAL");
            }
            EXPECT_EQ(StampNames("Other"), QStringList({"K1", "K2", "K3", "K4"}));
            const std::vector<std::string> said = testsupport::AlertMessages();
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said.front().find("The stamp profile \"Shared\" is no longer in the profiles folder: another "
                                        "window renamed or deleted it."),
                      std::string::npos)
                << said.front();
            EXPECT_EQ(said.front().find("is not saved") != std::string::npos, stale.changeLost) << said.front();
            EXPECT_EQ(ProfilesShown(left), renamed ? QStringList({"Other", "Renamed"}) : QStringList({"Other"}));
            EXPECT_EQ(left.OpenStampDialog(), nullptr);
            left.reject();
            right.reject();
            EXPECT_FALSE(QFile::exists(ProfilePath("Shared"))) << "written again when the window closed";
        }
}

// A stamp the other window deleted while this window's dialog was open on
// it comes back with this window's edit when the user, asked, has it back;
// one deleted before the dialog would open is not opened, and the window
// says so.
TEST_F(StaleStampDialog, AStampDeletedByTheOtherWindowIsOpenedNoMore)
{
    const auto deleteK2 = [](CStampsManagerDlg& window) {
        Child<QTreeView>(window, "profilesTree")->expand(Profile(window, "Shared")->index());
        Select(window, Profile(window, "Shared")->child(1));
        testsupport::WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        Child<QPushButton>(window, "deleteStampBtn")->click();
    };
    WriteShared();
    {
        CStampsManagerDlg left(nullptr, {}, false);
        CStampsManagerDlg right(nullptr, {}, false);
        CStampDlg* dialog = OpenStamp(left, "K2");
        ASSERT_NE(dialog, nullptr);
        deleteK2(right);
        ASSERT_EQ(StampNames("Shared"), QStringList({"K1", "K3", "K4"}));
        Text("KEPT")(dialog);
        host::queueAlertAnswer(1);
        Ok(dialog);
        EXPECT_EQ(StampNames("Shared"), QStringList({"K1", "K2", "K3", "K4"}));
        EXPECT_EQ(StampParams::ReadStampText(*StampOnDisk("K2")), "KEPT");
        left.reject();
        right.reject();
    }
    WriteShared();
    host::clearRecordedAlerts();
    CStampsManagerDlg left(nullptr, {}, false);
    CStampsManagerDlg right(nullptr, {}, false);
    deleteK2(right);
    EXPECT_EQ(OpenStamp(left, "K2"), nullptr);
    ASSERT_EQ(testsupport::AlertMessages().size(), 1u);
    EXPECT_EQ(testsupport::AlertMessages().front(),
              "The stamp \"K2\" is no longer in the profile \"Shared\": another window deleted or renamed it. The "
              "list shows the profile as it is now.");
    QStringList shown;
    for (int row = 0; row < Profile(left, "Shared")->rowCount(); ++row)
        shown << Profile(left, "Shared")->child(row)->text();
    EXPECT_EQ(shown, QStringList({"K1", "K3", "K4"}));
    EXPECT_EQ(StampNames("Shared"), QStringList({"K1", "K3", "K4"}));
    left.reject();
    right.reject();
}

} // namespace
