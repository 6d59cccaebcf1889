// The Link Action Editor keeps each go-to type's picked target to that
// type: a change of mind between "Go To View" and "Go To Remote View" never
// gives the link a target picked for the other one.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "Services/COrvindalePrefs.h"
#include "DialogDriving.h"
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"
#include "LinkFixture.h"
#include "PlantedLinks.h"
#include "Vezavi/Ui/Properties/CLinkEditDlg.h"
#include "Vezavi/Ui/Shared/LinkActionPickers.h"

using namespace linktest;

namespace {

using testsupport::Child;
using testsupport::WhenModal;

class LinkEditorPicker : public LinkFixture {
protected:
    // Chooses a go-to type and answers its picker: a 1-based page (of
    // `remoteFile` for the remote type), then OK or Cancel.
    static void PickGoTo(CLinkEditDlg* editor, int type, int page, bool ok, const QString& remoteFile = {})
    {
        auto answer = [page, ok, remoteFile](auto* picker) {
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(picker)>, CGetActionGotoRDlg>)
                picker->ChooseFile(remoteFile);
            Child<QSpinBox>(picker, "pageNumberSpinBox")->setValue(page);
            Child<QPushButton>(picker, ok ? "pushButton" : "pushButton_2")->click();
        };
        if (type == CLinkEditDlg::kActionGoToView)
            WhenModal<CGetActionGotoDlg>(answer);
        else
            WhenModal<CGetActionGotoRDlg>(answer);
        Child<QComboBox>(editor, "actionComboBox")->setCurrentIndex(type);
    }
};

TEST_F(LinkEditorPicker, ATargetPickedForTheOtherGoToTypeIsNotUsed)
{
    const QString remote = QString::fromStdString(folder.file("other.pdf"));
    testsupport::PdfBuilder().pages(4).write(folder.file("other.pdf"));
    testsupport::PdfBuilder().pages(4).write(folder.file("base.pdf"));
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> picks; // type, accepted
        int result;
        int targetPage; // of the saved link, -1: not a page of this file
    };
    const int local = CLinkEditDlg::kActionGoToView;
    const int remoteType = CLinkEditDlg::kActionGoToRemoteView;
    const std::vector<Case> cases = {
        {"remote picked, then local cancelled", {{remoteType, true}, {local, false}}, QDialog::Rejected, 0},
        {"local picked, then remote cancelled", {{local, true}, {remoteType, false}}, QDialog::Rejected, 0},
        {"remote picked, then local picked", {{remoteType, true}, {local, true}}, QDialog::Accepted, 2},
        {"local picked twice, the second cancelled", {{local, true}, {remoteType, false}, {local, false}},
         QDialog::Accepted, 2},
    };
    std::vector<Planted> links;
    for (size_t i = 0; i < cases.size(); ++i)
        links.push_back({0, "/A << /S /GoTo /D [{page 0} /Fit] >>"});
    PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), links);
    host::AVDoc* doc = open(folder.file("in.pdf"));
    const std::vector<host::PDAnnot> annots = annotsOn(doc, 0);
    ASSERT_EQ(annots.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        CPDFAnnot link(annots[i]);
        CLinkEditDlg editor;
        editor.mLinkAnnot = &link;
        editor.mDoc = doc->pdDoc();
        for (const auto& [type, ok] : cases[i].picks)
            PickGoTo(&editor, type, 3, ok, remote);
        Child<QPushButton>(&editor, "findNextButton")->click();
        EXPECT_EQ(editor.result(), cases[i].result) << cases[i].what;
    }
    const auto read = readLinks(save(doc, "out.pdf"));
    const auto actions = LinkActions(folder.file("out.pdf"));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(read[0][i].targetPage, cases[i].targetPage) << cases[i].what;
        EXPECT_EQ(actions[0][i].find("GoToR"), std::string::npos) << cases[i].what << ": " << actions[0][i];
    }
}

} // namespace
