/*
 * Adds one top-level entry per file. The entry's text comes from the metadata type, or from the
 * custom text with its tokens replaced, and the entry links to page 0 of that file. Each file is
 * one unit of progress, counted only when its entry was made.
 */
#include "TOC/Engine/CMetadataTocBuilder.h"

#include "TOC/Engine/CDynamicText.h"
#include "TOC/Engine/CTocData.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Engine/UTocUtils.h"

namespace {

// The token whose value is the entry text of each type but the custom one.
constexpr CDynamicText::EToken kTokenOfType[] = {
    CDynamicText::kFileName,     CDynamicText::kFilePath,        CDynamicText::kPDInfoTitle,
    CDynamicText::kPDInfoSubject, CDynamicText::kPDInfoKeywords, CDynamicText::kPDInfoAuthor,
};

} // namespace

CMetadataTocBuilder::CMetadataTocBuilder(const host::ASCab* cabinet, EMetadataType type, run::Job& job)
    : CTocBuilder(cabinet, job), mMetadataType(type)
{
}

bool CMetadataTocBuilder::BuildTreeFromFile()
{
    try {
        CDynamicText dynamic;
        dynamic.mPDDoc = mCurrentPDDoc;
        CString text("");
        // A custom type replaces the tokens in the options' custom text; a type outside 0 to 6
        // leaves the text empty.
        if (mMetadataType == kCustom) {
            text = dynamic.ReplaceDynamicTexts(mOptions.customText);
        } else if (mMetadataType >= kFileName && mMetadataType < kCustom) {
            text = dynamic.GetDynamicText(kTokenOfType[mMetadataType]);
        }
        // The item is added with empty text and then given the UTF-8 text, since the add helper
        // takes a CString.
        QStandardItem* item = UTocUtils::AddNewChild(mModel->invisibleRootItem(), CString(""));
        // Document texts are UTF-8 here.
        item->setText(QString::fromUtf8(static_cast<const char*>(text)));
        CTocData* data = UTocUtils::GetData(item);
        data->mActionKind = CTocData::kPageElsewhere;
        // The link opens the file itself at its first page, not through a named destination.
        data->mTarget = dynamic.GetDynamicText(CDynamicText::kFilePath);
        data->mIsNamedDest = false;
        data->mPageNum = 0;
    } catch (const std::exception&) {
        mErrorText = kProcessingProblem;
        return false;
    }
    mJob.Advance(1);
    return true;
}
