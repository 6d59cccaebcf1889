/*
 * Builds contents entries from the headings found in each file. BuildTreeFromFile runs the base
 * heading pass over the current document, and that pass hands each heading to ProcessOneHeading.
 * ProcessOneHeading drops repeats, adds leading numbers when the level asks for them, and places
 * an item through Place; the item links to the heading's page and rectangle in this file.
 * mCurrentItem and mLastLevel carry the current branch and its depth from one heading to the next,
 * and mCurrentItem goes back to the root at the start of each file. Unread or turned pages become
 * notes, prefixed with the file path when several files are built.
 */
#include "TOC/Engine/CHeadingsTocBuilder.h"

#include "Services/TurnedPages.h"

#include "TOC/Engine/CTocData.h"
#include "TOC/Engine/UTocUtils.h"
#include "host/core.h"

// The levels and options come from the cabinet before any file is read; the current item starts at
// the root, so the first heading lands at top level.
CHeadingsTocBuilder::CHeadingsTocBuilder(const host::ASCab* cabinet, run::Job& job)
    : CTocBuilder(cabinet, job), mFilePath(""), mCurrentItem(mModel->invisibleRootItem())
{
    CHeadingsBuilder::LoadFromASCab(cabinet);
}

// One progress unit per page, matching the single Advance in PageRead; a null document counts for
// nothing.
long CHeadingsTocBuilder::GetFileDuration(CPDFDoc* doc) { return doc ? doc->GetPageCount() : 0; }

void CHeadingsTocBuilder::PageRead() { mJob.Advance(1); }

bool CHeadingsTocBuilder::BuildTreeFromFile()
{
    // A keyword list its reader refused fails the build with the reader's
    // words: read without it, the level would find no heading, or every one.
    if (const std::string refusal = KeywordListRefusal(); !refusal.empty())
        throw Refusal(refusal);
    try {
        CPDFDoc doc(mCurrentPDDoc);
        char* path = doc.GetFilePath();
        mFilePath = path ? path : "";
        // The path buffer belongs to the host allocator and is freed once copied; a null path
        // leaves the link target empty.
        host::hostFree(path);
        // Each file's headings start again from the root, so they never nest under the previous
        // file's last entry.
        mCurrentItem = mModel->invisibleRootItem();
        BuildHeadings(mCurrentPDDoc);
        // Of several files, each page named is named with its file.
        const auto note = [this](const std::string& text) {
            mNotes.push_back(GetNumFiles() > 1 ? static_cast<const char*>(mFilePath) + std::string(": ") + text : text);
        };
        for (const std::string& page : UnreadPages())
            note(page);
        if (!TurnedPages().empty())
            note(turnedpages::Message(TurnedPages()));
        return true;
    } catch (const std::exception&) {
        mErrorText = kProcessingProblem;
        return false;
    }
}

// Adds the item and moves mCurrentItem and mLastLevel as it goes; k may come back changed, and the
// caller records it as the new depth.
QStandardItem* CHeadingsTocBuilder::Place(int& k, const CString& text)
{
    QStandardItem* root = mModel->invisibleRootItem();
    const int p = mLastLevel;
    // Deeper than the last heading: each skipped level gets an empty item that becomes the current
    // one. Example: last level 0, k = 2 adds one empty child (mLastLevel becomes 1), then the
    // heading as that child's child.
    if (p < k) {
        while (k - mLastLevel > 1) {
            mCurrentItem = UTocUtils::AddNewChild(mCurrentItem, CString(""));
            ++mLastLevel;
        }
        return UTocUtils::AddNewChild(mCurrentItem, text);
    }
    // Shallower: climbs one parent per level; a null parent, reached above a top-level item, puts
    // the current item back at the root.
    if (p > k) {
        while (k < mLastLevel && mCurrentItem) {
            mCurrentItem = mCurrentItem->parent();
            --mLastLevel;
        }
        if (!mCurrentItem)
            mCurrentItem = root;
    }
    // At the root the heading can only be top level, so k is forced to 0 and the next heading is
    // placed against level 0.
    if (mCurrentItem == root) {
        k = 0;
        return UTocUtils::AddNewChild(root, text);
    }
    // Same level after any climbing: level 0 goes straight under the root, any other becomes a
    // sibling of the current item.
    if (k == 0)
        return UTocUtils::AddNewChild(root, text);
    return UTocUtils::AddNewSibling(mCurrentItem, text);
}

bool CHeadingsTocBuilder::ProcessOneHeading(HeadingLine&& heading)
{
    // With no current item, no more headings of this page are taken.
    if (!mCurrentItem)
        return false;
    // A repeated heading is skipped, but the pass goes on to the page's next heading.
    if (!ProcessRepeatedHeadings(heading))
        return true;
    int k = heading.level;
    // Numbers are added before placing, so both the item's text and later repeat checks see the
    // prefixed text.
    if (mLevels[k].mLeadingNumbers == CLevelEntry::kAddNumbers)
        AddLeadingNumbers(heading);
    QStandardItem* item = Place(k, CString(""));
    item->setText(QString::fromUtf8(heading.text.c_str()));
    mCurrentItem = item;
    if (CTocData* data = UTocUtils::GetData(item)) {
        data->mActionKind = CTocData::kPageElsewhere;
        data->mTarget = mFilePath;
        data->mPageNum = heading.page;
        // The heading's rectangle is mapped back through the inverse page matrix to give the
        // link's destination.
        data->mDestRect = host::fixedMatrixTransformRect(mInvPageMatrix, heading.rect);
    }
    mLastLevel = k;
    return true;
}

// A heading repeats when the nearest entry at its level on the current branch has the same text.
// Only levels that ignore repeats are checked, and at the root there is nothing to compare.
bool CHeadingsTocBuilder::ProcessRepeatedHeadings(const HeadingLine& heading)
{
    const CLevelEntry& level = mLevels[heading.level];
    if (!level.mIgnoreHeadings || mCurrentItem == mModel->invisibleRootItem())
        return true;
    // The earlier entry of the same level on the current branch.
    QStandardItem* earlier = mCurrentItem;
    // Climbs past deeper entries; a branch with no entry at exactly this level means no repeat.
    while (earlier && UTocUtils::GetIndent(earlier) > heading.level)
        earlier = earlier->parent();
    if (!earlier || UTocUtils::GetIndent(earlier) != heading.level)
        return true;
    std::string text = earlier->text().toStdString();
    // The earlier entry carries added numbers, so they are stripped before comparing it with the
    // new heading's plain text.
    if (level.mLeadingNumbers == CLevelEntry::kAddNumbers)
        RemoveLeadingNumbers(text);
    return text != heading.text;
}
