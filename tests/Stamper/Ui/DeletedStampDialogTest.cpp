// Two profile managers (two windows) on one profile: one deletes or renames
// a stamp while the other has that stamp's dialog open. The other's OK that
// changed nothing writes nothing (the stamp stays deleted, or is held once
// under its new name); one that changed something asks whether the stamp is
// added back, and the answer No writes nothing.
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>
#include <string>
#include <vector>

#include "DialogDriving.h"
#include "RecordedAlerts.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Ui/CStampDlg.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "TwoStampManagers.h"
#include "host/view_alerts.h"

using testsupport::Child;

namespace {

class DeletedStampDialog : public testsupport::TwoStampManagers {
protected:
    using Act = std::function<void(CStampsManagerDlg&)>;

    // The profile file as it stands: a file written again, even with the
    // same bytes, is another file (it is written beside and renamed in).
    struct FileState {
        ino_t inode = 0;
        long long modified = 0;
        QByteArray bytes;
        bool operator==(const FileState& other) const
        {
            return inode == other.inode && modified == other.modified && bytes == other.bytes;
        }
    };
    static FileState StateOf(const QString& path)
    {
        FileState state;
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
            state.inode = info.st_ino;
            state.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state.bytes = file.readAll();
        return state;
    }
    // The stamps the window shows under "Shared".
    static QStringList Shown(CStampsManagerDlg& window)
    {
        QStringList names;
        QStandardItem* shared = Profile(window, "Shared");
        for (int row = 0; shared && row < shared->rowCount(); ++row)
            names << shared->child(row)->text();
        return names;
    }

    static void DeleteK4(CStampsManagerDlg& window)
    {
        Child<QTreeView>(window, "profilesTree")->expand(Profile(window, "Shared")->index());
        Select(window, Profile(window, "Shared")->child(3));
        testsupport::WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        Child<QPushButton>(window, "deleteStampBtn")->click();
    }
    static void RenameK4InTheList(CStampsManagerDlg& window)
    {
        Child<QTreeView>(window, "profilesTree")->expand(Profile(window, "Shared")->index());
        Profile(window, "Shared")->child(3)->setText("Renamed");
    }
    // Renames K4 in its own dialog, changing the field `also` there too.
    static Act RenameK4InItsDialog(const Edit& also)
    {
        return [also](CStampsManagerDlg& window) {
            CStampDlg* dialog = OpenStamp(window, "K4");
            ASSERT_NE(dialog, nullptr);
            Child<QLineEdit>(dialog, "stampNameLineEdit")->setText("Renamed");
            if (also)
                also(dialog);
            Ok(dialog);
        };
    }

    // Each kind of stamp dialog, with an edit of a field its stamps hold
    // from the start: a stamp renamed and changed there is no longer told
    // from one deleted and another added.
    struct Kind {
        const char* name;
        StampParams::StampKind kind;
        Edit heldField;
    };
    static std::vector<Kind> Kinds()
    {
        return {{"text", StampParams::kTextStamp, Text("THEIRS")},
                {"image", StampParams::kImageStamp, SourceFile("other.png")},
                {"PDF page", StampParams::kPdfStamp, SourceFile("other.pdf")}};
    }

    static void ExpectGoneSaid(const std::string& message)
    {
        EXPECT_NE(message.find("The stamp \"K4\" is no longer in the profile \"Shared\": another window deleted or "
                               "renamed it."),
                  std::string::npos)
            << message;
    }
};

// The OK of a dialog whose stamp the other window deleted or renamed, with
// nothing changed: the file is not written, the stamp stays deleted or is
// held once under its new name, and the window shows the profile as the
// file holds it, saying so when the stamp is gone from it.
TEST_F(DeletedStampDialog, AnUntouchedOkWritesNothingAndTheStampStaysAsTheOtherWindowLeftIt)
{
    const QStringList renamed{"K1", "K2", "K3", "Renamed"};
    for (const Kind& kind : Kinds()) {
        struct Other {
            const char* name;
            Act act;
            QStringList after;
            bool gone; // no longer told from a delete
        } others[] = {
            {"deleted", DeleteK4, {"K1", "K2", "K3"}, true},
            {"renamed in the list", RenameK4InTheList, renamed, false},
            {"renamed in its dialog", RenameK4InItsDialog({}), renamed, false},
            {"renamed and changed in its dialog", RenameK4InItsDialog(kind.heldField), renamed, true},
        };
        for (const Other& other : others) {
            SCOPED_TRACE(std::string(kind.name) + " stamp " + other.name);
            WriteShared(kind.kind);
            CStampsManagerDlg left(nullptr, {}, false);
            CStampsManagerDlg right(nullptr, {}, false);
            CStampDlg* dialog = OpenStamp(left, "K4");
            ASSERT_NE(dialog, nullptr);
            other.act(right);
            ASSERT_EQ(StampNames("Shared"), other.after);
            host::clearRecordedAlerts();
            const FileState before = StateOf(ProfilePath("Shared"));
            Ok(dialog);
            EXPECT_TRUE(StateOf(ProfilePath("Shared")) == before) << "the untouched OK wrote the profile";
            EXPECT_EQ(StampNames("Shared"), other.after);
            EXPECT_EQ(Shown(left), other.after);
            const std::vector<std::string> said = testsupport::AlertMessages();
            ASSERT_EQ(said.size(), other.gone ? 1u : 0u);
            if (other.gone)
                ExpectGoneSaid(said.front());
            EXPECT_EQ(left.OpenStampDialog(), nullptr);
            left.reject();
            right.reject();
            EXPECT_EQ(StampNames("Shared"), other.after) << "written when the windows closed";
        }
    }
}

// The OK of a dialog that changed the stamp (or a rename in the list) after
// the other window deleted it, or renamed and changed it: the user is asked
// whether it is added back. No writes nothing and the window shows the
// profile as the file holds it; Yes adds it back once, with the change. A
// stamp the other window only renamed takes the change under its new name,
// without a question.
TEST_F(DeletedStampDialog, AChangedOkAsksWhetherTheStampIsAddedBackAndNoWritesNothing)
{
    struct Own {
        const char* name;
        bool inDialog;
        std::string addedBack; // the name it comes back under
    } owns[] = {{"opacity changed in the dialog", true, "K4"}, {"renamed in the list", false, "Mine"}};
    for (const Kind& kind : Kinds())
        for (const Own& own : owns) {
            struct Other {
                const char* name;
                Act act;
                QStringList after, addedBack;
            } others[] = {
                {"deleted", DeleteK4, {"K1", "K2", "K3"}, {"K1", "K2", "K3", "K4"}},
                {"renamed and changed in its dialog", RenameK4InItsDialog(kind.heldField),
                 {"K1", "K2", "K3", "Renamed"}, {"K1", "K2", "K3", "K4", "Renamed"}},
            };
            for (const Other& other : others)
                for (const bool yes : {false, true}) {
                    SCOPED_TRACE(std::string(kind.name) + " stamp " + other.name + ", then " + own.name +
                                 (yes ? ": Yes" : ": No"));
                    WriteShared(kind.kind);
                    CStampsManagerDlg left(nullptr, {}, false);
                    CStampsManagerDlg right(nullptr, {}, false);
                    CStampDlg* dialog = own.inDialog ? OpenStamp(left, "K4") : nullptr;
                    if (own.inDialog)
                        ASSERT_NE(dialog, nullptr);
                    else
                        Child<QTreeView>(left, "profilesTree")->expand(Profile(left, "Shared")->index());
                    other.act(right);
                    host::clearRecordedAlerts();
                    host::queueAlertAnswer(yes ? 1 : 2);
                    const FileState before = StateOf(ProfilePath("Shared"));
                    if (own.inDialog) {
                        Number<QSpinBox>("opacitySpinBox", 40)(dialog);
                        Ok(dialog);
                    } else {
                        Profile(left, "Shared")->child(3)->setText("Mine");
                    }
                    ASSERT_EQ(host::recordedAlerts().size(), 1u) << "asked once";
                    const host::AlertRequest& asked = host::recordedAlerts().front().request;
                    EXPECT_EQ(asked.buttons, std::vector<std::string>({"Yes", "No"}));
                    ExpectGoneSaid(asked.message);
                    EXPECT_NE(asked.message.find("Add it back"), std::string::npos) << asked.message;
                    QStringList expected = other.after;
                    if (yes) {
                        expected = other.addedBack;
                        expected.replace(expected.indexOf("K4"), QString::fromStdString(own.addedBack));
                        EXPECT_EQ(StampNames("Shared").count(QString::fromStdString(own.addedBack)), 1);
                        const auto back = StampOnDisk(own.addedBack);
                        EXPECT_EQ(back->getInteger(StampParams::kOpacity, -1), own.inDialog ? 40 : -1);
                    } else {
                        EXPECT_TRUE(StateOf(ProfilePath("Shared")) == before) << "No wrote the profile";
                    }
                    EXPECT_EQ(StampNames("Shared"), expected);
                    EXPECT_EQ(Shown(left), expected);
                    left.reject();
                    right.reject();
                    EXPECT_EQ(StampNames("Shared"), expected) << "written when the windows closed";
                    EXPECT_EQ(host::recordedAlerts().size(), 1u) << "asked again when the window closed";
                }
        }
    // Only renamed: the change goes into the stamp under its new name.
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(std::string(kind.name) + " stamp renamed in the list");
        WriteShared(kind.kind);
        host::clearRecordedAlerts();
        CStampsManagerDlg left(nullptr, {}, false);
        CStampsManagerDlg right(nullptr, {}, false);
        CStampDlg* dialog = OpenStamp(left, "K4");
        ASSERT_NE(dialog, nullptr);
        RenameK4InTheList(right);
        Number<QSpinBox>("opacitySpinBox", 40)(dialog);
        Ok(dialog);
        EXPECT_TRUE(host::recordedAlerts().empty());
        EXPECT_EQ(StampNames("Shared"), QStringList({"K1", "K2", "K3", "Renamed"}));
        EXPECT_EQ(StampOnDisk("Renamed")->getInteger(StampParams::kOpacity, -1), 40);
        EXPECT_EQ(Shown(left), QStringList({"K1", "K2", "K3", "Renamed"}));
        left.reject();
        right.reject();
    }
}

} // namespace
