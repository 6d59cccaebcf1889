// Two stamp profile managers (two windows) over one profiles folder, driven
// through their widgets: the shared profile "Shared", its stamps as the file
// holds them, the stamp dialogs opened with "Edit Stamp" and the edits and
// checks the window tests make in them.
#pragma once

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
#include <memory>
#include <ostream>
#include <string>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "Libraries/Corvale/Acrobat/CAcroASCab.h"
#include "RecordedAlerts.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Ui/CStampDlg.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "host/action_handlers.h"
#include "host/cos.h"
#include "host/outlines.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

// Stamp names in a failure message as names.
inline void PrintTo(const QStringList& names, std::ostream* out) { *out << names.join(", ").toStdString(); }

namespace testsupport {

// Fixture for the stamp manager window tests. Each test starts with fresh app-data folders and
// with no recorded alerts or queued alert answers. It ends with the queued answers cleared, the
// action editor presenter removed and every document closed, so nothing one test leaves behind can
// answer or show in the next.
class TwoStampManagers : public ::testing::Test {
protected:
    using Edit = std::function<void(CStampDlg*)>;
    using Check = std::function<std::string(const host::ASCab&)>;

    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        host::clearRecordedAlerts();
        host::clearQueuedAlertAnswers();
    }
    void TearDown() override
    {
        host::clearQueuedAlertAnswers();
        host::setActionEditorPresenter(nullptr);
        host::closeAllDocs();
    }

    static QString ProfilePath(const QString& name) { return ProfileFile::PathFor(name); }
    // "Shared" with the stamps K1 to K3 (text) and K4 of `kind`, whose text
    // is "ORIGINAL" (a text stamp) or whose source is "source.pdf".
    static void WriteShared(StampParams::StampKind kind = StampParams::kTextStamp, const QString& name = "Shared")
    {
        host::ASCab profile;
        // The stamp count starts at zero; the four AppendStamp calls below add the stamps.
        profile.putInteger(StampParams::kNumberOfStamps, 0);
        for (int i = 1; i <= 4; ++i) {
            // Only the fourth stamp takes `kind`. For example, a non-text `kind` gives K1 to K3 as
            // text stamps reading "ORIGINAL" and K4 with the source "source.pdf".
            auto stamp = StampParams::NewStampCabinet(i == 4 ? kind : StampParams::kTextStamp);
            stamp->putString(StampParams::kStampName, "K" + std::to_string(i));
            if (i < 4 || kind == StampParams::kTextStamp)
                StampParams::WriteStampText(*stamp, "ORIGINAL");
            else
                stamp->putText(StampParams::kSelectFile, host::ASText::fromUtf8("source.pdf"));
            ProfileFile::AppendStamp(profile, *stamp);
        }
        std::string error;
        // A fatal assertion inside a helper returns only from the helper, so the calling test
        // keeps running after a failed save.
        ASSERT_TRUE(ProfileFile::Save(profile, ProfilePath(name), error)) << error;
    }
    static std::unique_ptr<host::ASCab> OnDisk(const QString& profileName = "Shared")
    {
        std::string error;
        auto profile = ProfileFile::Load(ProfilePath(profileName), error);
        // EXPECT rather than ASSERT, because this helper returns a value; on failure it returns
        // null, and callers test `profile` before using it.
        EXPECT_NE(profile, nullptr) << error;
        return profile;
    }
    // Stamp `name` of the profile as its file holds it.
    static std::unique_ptr<host::ASCab> StampOnDisk(const std::string& name, const QString& profileName = "Shared")
    {
        const auto profile = OnDisk(profileName);
        for (int i = 0; profile && i < ProfileFile::StampCount(*profile); ++i)
            if (StampParams::ReadUtf8(*ProfileFile::Stamp(*profile, i), StampParams::kStampName) == name)
                return ProfileFile::Stamp(*profile, i)->duplicate();
        ADD_FAILURE() << "no stamp " << name << " in " << profileName.toStdString();
        // On a miss the failure is recorded and an empty cabinet is returned, so the caller's
        // Checks still run and show their default values.
        return std::make_unique<host::ASCab>();
    }
    static QStringList StampNames(const QString& profileName)
    {
        QStringList names;
        const auto profile = OnDisk(profileName);
        for (int i = 0; profile && i < ProfileFile::StampCount(*profile); ++i)
            names << QString::fromStdString(StampParams::ReadUtf8(*ProfileFile::Stamp(*profile, i), StampParams::kStampName));
        return names;
    }
    static QStandardItem* Profile(CStampsManagerDlg& manager, const QString& name)
    {
        // findItems matches exact text in column 0 of the top-level rows only, so it finds
        // profiles and not the stamps listed under them.
        const auto found = manager.Model()->findItems(name);
        // If two profiles share a name, the first one listed wins.
        return found.isEmpty() ? nullptr : found.first();
    }
    static QStringList ProfilesShown(CStampsManagerDlg& manager)
    {
        QStringList names;
        // Only top-level rows are read, so the list holds profile names and no stamp names.
        for (int row = 0; row < manager.Model()->rowCount(); ++row)
            names << manager.Model()->item(row)->text();
        return names;
    }
    static void Select(CStampsManagerDlg& manager, QStandardItem* item)
    {
        Child<QTreeView>(manager, "profilesTree")->setCurrentIndex(item->index());
    }
    // Unfolds "Shared", selects the stamp and presses "Edit Stamp": the
    // dialog it opens, null when none opened.
    static CStampDlg* OpenStamp(CStampsManagerDlg& manager, const QString& name)
    {
        QStandardItem* shared = Profile(manager, "Shared");
        if (!shared)
            return nullptr;
        Child<QTreeView>(manager, "profilesTree")->expand(shared->index());
        for (int row = 0; row < shared->rowCount(); ++row)
            if (shared->child(row)->text() == name) {
                Select(manager, shared->child(row));
                Child<QPushButton>(manager, "editStampBtn")->click();
                // Returns the dialog opened by the click, or null when the click opened none.
                return manager.OpenStampDialog();
            }
        ADD_FAILURE() << "no stamp " << name.toStdString() << " shown";
        return nullptr;
    }
    static void Ok(CStampDlg* dialog) { Child<QPushButton>(dialog, "okButton")->click(); }

    static Edit Text(const QString& text)
    {
        return [text](CStampDlg* dialog) { Child<QPlainTextEdit>(dialog, "stampTextEdit")->setPlainText(text); };
    }
    static Check TextIs()
    {
        return [](const host::ASCab& stamp) { return StampParams::ReadStampText(stamp); };
    }
    template <typename Box>
    static Edit Number(const char* box, double value)
    {
        return [box, value](CStampDlg* dialog) { Child<Box>(dialog, box)->setValue(value); };
    }
    static Check Integer(const char* key)
    {
        // A missing key reads as -1, so the check gives "-1" instead of failing.
        return [key](const host::ASCab& stamp) { return std::to_string(stamp.getInteger(key, -1)); };
    }
    static Check Real(const char* key)
    {
        // std::to_string prints six decimals; for example 2.5 gives "2.500000", so expected
        // strings must be written in that form.
        return [key](const host::ASCab& stamp) { return std::to_string(stamp.getDouble(key, -1)); };
    }
    static Edit SourceFile(const QString& file)
    {
        return [file](CStampDlg* dialog) { Child<QLineEdit>(dialog, "fileLineEdit")->setText(file); };
    }
    static Check SourceFileIs()
    {
        return [](const host::ASCab& stamp) { return StampParams::ReadUtf8(stamp, StampParams::kSelectFile); };
    }
    // The web address of the stamp's link action, "none" without one.
    static Check LinkIs()
    {
        return [](const host::ASCab& stamp) -> std::string {
            // The cabinet is copied because the stamp is passed as const and CAcroASCab is given a
            // non-const pointer.
            auto copy = stamp.duplicate();
            TFileSpecifier file;
            const host::PDDoc stored = CAcroASCab(copy.get()).ASCabGetPDF(StampParams::kAction, file);
            if (stored.isNull())
                return "none";
            // The address is read from the action of the first top-level bookmark in the stored
            // document; "?" when that action gives no URI.
            const host::PDBookmark first = host::bookmarkFirstChild(host::outlineRoot(stored));
            const std::string address = host::actionURI(host::bookmarkAction(first), 1000).value_or("?");
            // Closes the document opened from the cabinet, after its address has been read.
            host::closeDocument(stored);
            return address;
        };
    }
    // Chooses a web link in the dialog's "Action" list, the host's editor
    // answered with `address`.
    static Edit Link(const std::string& address)
    {
        return [address](CStampDlg* dialog) {
            // The presenter is installed before the choice, so the editor that choosing a web link
            // opens writes `address` into the action's URI and reports acceptance.
            host::setActionEditorPresenter([address](const host::ActionEditRequest& request) {
                host::cosDictPut(request.actionDict, "URI",
                                 host::cosNewString(host::cosDocOf(request.actionDict), false, address));
                return true;
            });
            auto* list = Child<QComboBox>(dialog, "actionComboBox");
            // The entry is found by its item data "URI" and not by its shown text.
            Choose(list, list->findData(QStringLiteral("URI"), Qt::UserRole));
            // Removed right away so that later choices in the same test are not answered with this
            // address.
            host::setActionEditorPresenter(nullptr);
        };
    }

    testsupport::AppDataScope appData;
};

} // namespace testsupport
