/*
 * Keeps a stamp's optional action inside a scratch PDF document, attached to the first bookmark of
 * its outline, and mirrors the action's kind in a combo box. FillActionList lists the host's
 * action handlers with each subtype as item data. Read loads the stored document from the cabinet,
 * or creates an empty one. Choose edits a new or copied action of the picked kind and keeps it
 * only when the editor accepts. Write stores the document, or removes the key when no action is
 * shown. Drop and Keep set mChanged.
 */
#include "Stamper/Ui/StampActionPicker.h"

#include <QComboBox>
#include <QString>
#include <exception>

#include "Libraries/Corvale/Acrobat/CAcroASCab.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Libraries/Corvale/Acrobat/HostActionEditing.h"
#include "Stamper/Engine/StampParams.h"
#include "host/action_handlers.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/view_alerts.h"
#include "host/outlines.h"

namespace {

// Returns true for every handler, skipped ones included. The subtype goes into the item's user
// data, where KindAt reads it back.
bool ListAction(host::ASAtom type, const char* uiName, void* clientData)
{
    auto* list = static_cast<QComboBox*>(clientData);
    const QString kind = QString::fromUtf8(host::atomToString(type));
    if (kind == QLatin1String("Trans"))
        return true;
    QString shown = QString::fromUtf8(uiName);
    if (kind == QLatin1String("GoTo"))
        shown = QStringLiteral("Go To View");
    else if (kind == QLatin1String("GoToR"))
        shown = QStringLiteral("Go To Remote View");
    list->addItem(shown, kind);
    return true;
}

// Empty for entries without data. Choose treats an empty kind as "no action".
QString KindAt(const QComboBox* list, int index)
{
    return list->itemData(index, Qt::UserRole).toString();
}

} // namespace

StampActionPicker::StampActionPicker(QComboBox* list, QWidget* dialog) : mList(list), mDialog(dialog) {}

StampActionPicker::~StampActionPicker() = default;

void StampActionPicker::FillActionList(QComboBox* list)
{
    host::enumActionHandlers(&ListAction, list);
}

void StampActionPicker::Read(const host::ASCab& cabinet)
{
    mChanged = false;
    TFileSpecifier file;
    host::PDDoc stored;
    try {
        // The wrapper takes a non-const pointer, but only its getter is called here.
        stored = CAcroASCab(const_cast<host::ASCab*>(&cabinet)).ASCabGetPDF(StampParams::kAction, file);
    } catch (const std::exception& error) {
        // A load failure falls through to the empty-document path, so the picker still works with
        // no action.
        host::alertNote(std::string("The stamp's stored action could not be loaded: ") + host::exceptionMessage(error));
        stored = {};
    }
    if (stored.isNull()) {
        // A fresh document gives Choose somewhere to build actions.
        mActionDoc.CreateNewDoc();
        mList->setCurrentIndex(0);
        return;
    }
    mActionDoc.SetPDDoc(stored, true);
    try {
        // Only the first bookmark's action is taken as the kept one. An unreadable outline leaves
        // no action.
        const host::PDBookmark first = host::bookmarkFirstChild(host::outlineRoot(stored));
        if (!first.isNull() && host::bookmarkIsValid(first))
            mAction = host::bookmarkAction(first);
    } catch (const std::exception&) {
        mAction = {};
    }
    ShowKeptKind();
}

void StampActionPicker::ShowKeptKind()
{
    // Entry 0 is shown when there is no action or its kind is not listed.
    int shown = 0;
    if (!mAction.isNull()) {
        const QString kind = QString::fromUtf8(host::atomToString(host::actionSubtype(mAction)));
        for (int i = 1; i < mList->count(); ++i)
            if (KindAt(mList, i) == kind) {
                shown = i;
                break;
            }
    }
    mList->setCurrentIndex(shown);
}

void StampActionPicker::Drop()
{
    // Dropping when there is no action does not count as a change.
    if (!mAction.isNull())
        mChanged = true;
    try {
        if (!mAction.isNull() && host::actionIsValid(mAction))
            host::destroyAction(mAction);
        host::destroyBookmark(host::outlineRoot(mActionDoc));
    } catch (const std::exception&) {
    }
    mAction = {};
}

void StampActionPicker::Keep(const host::PDAction& action)
{
    // The old bookmark and action are removed first. The new one then sits under a bookmark titled
    // kBookmarkTitle, where Read looks for it.
    const host::PDAction former = mAction;
    host::destroyBookmark(host::outlineRoot(mActionDoc));
    if (!former.isNull() && host::actionIsValid(former))
        host::destroyAction(former);
    const host::PDBookmark bookmark = host::addNewChild(host::outlineRoot(mActionDoc), kBookmarkTitle);
    host::setBookmarkAction(bookmark, action);
    mAction = action;
    mChanged = true;
}

void StampActionPicker::Choose(int index)
{
    // Without a document there is nowhere to build an action.
    if (static_cast<host::PDDoc>(mActionDoc).isNull())
        return;
    const QString kind = KindAt(mList, index);
    if (kind.isEmpty()) {
        Drop();
        return;
    }
    const host::ASAtom type = host::atomFromString(kind.toUtf8().toStdString());
    bool accepted = false;
    host::PDAction edited;
    try {
        // For the same kind the kept action is copied, so a cancelled editor leaves it intact. Any
        // other kind starts from a blank action.
        if (!mAction.isNull() && host::actionSubtype(mAction) == type)
            edited = host::actionFromCosObj(host::cosCopyObject(mAction.cosObj(), mActionDoc));
        else
            edited = host::newAction(mActionDoc, type);
        // GoTo kinds use the mGoToEditor callback, and an unset callback counts as a refusal.
        if (kind == QLatin1String("GoTo") || kind == QLatin1String("GoToR"))
            accepted = mGoToEditor && mGoToEditor(kind == QLatin1String("GoToR"), mActionDoc, edited.cosObj(), mDialog);
        else
            accepted = hostaction::EditWithHostHandler(type, edited, nullptr);
        if (accepted && host::actionIsValid(edited))
            Keep(edited);
        else
            accepted = false;
    } catch (const std::exception&) {
        accepted = false;
    }
    // On refusal or error, the list returns to the kept kind.
    if (!accepted)
        ShowKeptKind();
}

void StampActionPicker::Write(host::ASCab& cabinet) const
{
    // Index 0 or no kept action means "none": the size is zeroed and the key removed.
    if (mList->currentIndex() > 0 && !mAction.isNull()) {
        ASCabPutPDF(&cabinet, StampParams::kAction, mActionDoc);
        return;
    }
    cabinet.putInteger(StampParams::kActionFileSize, 0);
    cabinet.remove(StampParams::kAction);
}
