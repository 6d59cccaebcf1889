/*
 * Builds a contents tree from the document's outline. A depth-first bookmark walk adds one model
 * item per bookmark, placing each under the last item seen one level up. Each item's text comes
 * from the bookmark title, and its data comes from the bookmark's action. GetFileDuration counts
 * the same walk, so progress advances once per bookmark and once at the end. A failure on one
 * bookmark leaves its item in place and marks the result incomplete, and an outline too deep to
 * walk throws a refusal.
 */
#include "TOC/Engine/CBookmarksTocBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "TOC/Engine/CTocData.h"
#include "TOC/Engine/UTocUtils.h"
#include "host/outline_depth.h"
#include "host/actions.h"
#include "host/core.h"

namespace {

// A target file written relative to the input file becomes a full path;
// web addresses and full paths stay as they are.
CString Resolved(const CString& target, const CString& inputPath)
{
    const QString text = QString::fromUtf8(static_cast<const char*>(target));
    // A relative target is resolved against the folder of the input file, and cleanPath folds any
    // "." or ".." parts: "notes/a.pdf" beside "/docs/in.pdf" becomes "/docs/notes/a.pdf".
    if (text.isEmpty() || text.contains(QStringLiteral("://")) || text.startsWith(QStringLiteral("mailto:"))
        || QFileInfo(text).isAbsolute())
        return target;
    const QDir folder = QFileInfo(QString::fromUtf8(static_cast<const char*>(inputPath))).absoluteDir();
    return CString(QDir::cleanPath(folder.absoluteFilePath(text)).toUtf8().constData());
}

} // namespace

CBookmarksTocBuilder::CBookmarksTocBuilder(const host::ASCab* cabinet, run::Job& job) : CTocBuilder(cabinet, job) {}

long CBookmarksTocBuilder::GetFileDuration(CPDFDoc* doc)
{
    try {
        // The count starts at 1 so that it matches the Advance calls of BuildTreeFromFile: one per
        // bookmark and one after the walk.
        long count = 1;
        host::forEachBookmark(host::outlineRoot(*doc), [&](const host::PDBookmark&, int) {
            ++count;
            return true;
        });
        return count;
    } catch (const std::exception&) {
        return 0;
    }
}

QString CBookmarksTocBuilder::EntryText(const std::string& titleUtf8)
{
    QString text = QString::fromUtf8(titleUtf8.data(), static_cast<qsizetype>(titleUtf8.size()));
    // Left and right double quotation marks become '"', and the right single mark becomes an
    // apostrophe.
    text.replace(QChar(0x201C), QChar('"'));
    text.replace(QChar(0x201D), QChar('"'));
    text.replace(QChar(0x2019), QChar('\''));
    return text;
}

void CBookmarksTocBuilder::ReadAction(const host::PDBookmark& bookmark, const host::PDDoc& doc, const CString& path,
                                      CTocData& data)
{
    const host::PDAction action = host::bookmarkAction(bookmark);
    CPDFAction wrapper(action);
    wrapper.SetPDAction(action, doc);
    if (!wrapper.IsPDActionValid())
        return;
    const std::string subtype = host::atomToString(wrapper.GetSubtype());
    // GoTo and GoToR both count as pages elsewhere. A GoTo target is the input file itself, while
    // every other kind takes the action's destination, resolved against the input path.
    if (subtype == "GoTo")
        data.mActionKind = CTocData::kPageElsewhere;
    else if (subtype == "GoToR")
        data.mActionKind = CTocData::kPageElsewhere;
    else if (subtype == "Launch")
        data.mActionKind = CTocData::kOpenFile;
    else if (subtype == "URI")
        data.mActionKind = CTocData::kWebLink;
    // When no subtype matched and the kind is still kNone, nothing else is read from the action.
    if (data.mActionKind == CTocData::kNone)
        return;
    data.mTarget = subtype == "GoTo" ? path : Resolved(wrapper.GetDestination(), path);
    wrapper.GetDestRect(data.mDestRect);
    data.mIsNamedDest = wrapper.GetIsNamedDest();
    data.mPageNum = wrapper.GetPageNum();
    data.mFitType = wrapper.GetFitType();
    data.mZoom = static_cast<float>(wrapper.GetZoom());
    data.mNamedDest = wrapper.GetNamedDest();
}

bool CBookmarksTocBuilder::BuildTreeFromFile()
{
    bool complete = true;
    try {
        CPDFDoc doc(mCurrentPDDoc);
        char* filePath = doc.GetFilePath();
        const CString path(filePath ? filePath : "");
        host::hostFree(filePath);
        // The item of the last bookmark seen at each depth; depth d's parent
        // is the last item of depth d - 1.
        std::vector<QStandardItem*> parents{mModel->invisibleRootItem()};
        // Contents of part of an outline would pass for the whole.
        if (host::outlineDeeperThanWalks(mCurrentPDDoc))
            throw Refusal(kOutlineTooDeep);
        host::forEachBookmark(host::outlineRoot(mCurrentPDDoc), [&](const host::PDBookmark& bookmark, int depth) {
            // The depth is clamped to the deepest known parent, so a jump of several levels lands
            // under the last item. For example, with parents [root, A], a depth-3 bookmark is
            // placed under A at level 1.
            const size_t level = std::min(static_cast<size_t>(depth), parents.size() - 1);
            QStandardItem* item = UTocUtils::AddNewChild(parents[level], CString(""));
            // Dropping the deeper entries before the push makes the new item the only parent for
            // depth level+1; the list becomes [root, A, item].
            parents.resize(level + 1);
            parents.push_back(item);
            try {
                item->setText(EntryText(host::bookmarkTitle(bookmark)));
                ReadAction(bookmark, mCurrentPDDoc, path, *UTocUtils::GetData(item));
            } catch (const std::exception&) {
                complete = false;
            }
            mJob.Advance(1);
            return true;
        });
        mJob.Advance(1);
    } catch (const Refusal&) {
        throw;
    } catch (const std::exception&) {
        mErrorText = kProcessingProblem;
        return false;
    }
    return complete;
}
