// The Link Action Editor: gives one link annotation a new action. "Go To
// View" and "Go To Remote View" are completed with the go-to pickers and a
// magnification; "None" takes the link's action away. The other action
// types are edited by the host's action editor for the type: a link whose
// action is of that type has it edited in place, any other gets a new
// action of the type. Types the host has no editor for (the multimedia
// ones) are shown disabled. Nothing a document carries is run.
//
// The caller sets mLinkAnnot and mDoc, runs the dialog modally and reads
// its result: Accepted only when the link's action was changed.
#pragma once

#include <QString>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"
#include "host/pd.h"

class CPDFAction;
class CPDFAnnot;
class Ui_LinkEditDlg;

class CLinkEditDlg : public CHostModalDlg {
    Q_OBJECT
public:
    // Indexes of the action list.
    enum ActionIndex {
        kActionNone = 0,
        kActionGoToView = 1,
        kActionGoToRemoteView = 2,
    };
    static constexpr int kActionTypeCount = 18;
    // The PDF action type of an entry ("" for "None").
    static const char* ActionTypeName(int index);
    // Whether an entry can be chosen: "None", the two go-to entries and the
    // types the host has an editor for in `doc`.
    static bool ActionTypeIsEditable(int index, const host::PDDoc& doc);

    explicit CLinkEditDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CLinkEditDlg() override;

    // The link to change (not owned) and its document.
    CPDFAnnot* mLinkAnnot = nullptr;
    host::PDDoc mDoc;
    // The go-to keys of the last accepted picker (null before one was).
    host::ASCab* mActionCab = nullptr;
    // The prepared action that "Change" puts on the link.
    std::unique_ptr<CPDFAction> mAction;

public slots:
    // Builds the prepared action and puts it on the link; true when it did.
    bool doChange();
    // The zoom field is for "Zoom" only.
    void doUpdate();
    // Runs when the action type is chosen: the pickers for the go-to types;
    // "None" takes the link's action away at once.
    bool doGetLinkAction(int inType);
    void accept() override;
    void reject() override;

private:
    // The link's document, else the front document's.
    host::PDDoc Document() const;

    const std::unique_ptr<Ui_LinkEditDlg> ui;
    std::unique_ptr<host::ASCab> mPickedCab;
    // Runs the host's editor for the entry's type (doGetLinkAction).
    bool EditWithHost(int index);

    // Set once "None" took the link's action away.
    bool mActionRemoved = false;
    // Set once the host's editor changed the link's own action in place.
    bool mEditedInPlace = false;
};
