/*
 * FromCabinet copies every split option out of the parameters cabinet into a SplitOptions value
 * through the SplitParams readers, once per split. The only option changed on the way is the
 * target folder, which is made to end with "/".
 */
#include "SM/Engine/Split/SplitOptions.h"

#include "SM/Engine/Split/SplitParams.h"

namespace {

std::string WithFinalSlash(std::string folder)
{
    // An empty folder stays empty rather than becoming "/"; "out" becomes "out/" and "out/" is
    // unchanged.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

SplitOptions SplitOptions::FromCabinet(const host::ASCab& params)
{
    using namespace SplitParams;
    SplitOptions options;
    // All nineteen fields are assigned from the cabinet, so the struct's own initial values never
    // reach the result; an absent key takes the reader's default instead.
    options.splitOperation = GetInteger(params, kSplitOperation);
    options.pageMarkContainsFullPath = GetBoolean(params, kPageMarkContainsFullPath);
    options.pageRange = GetString(params, kPageRange);
    options.bookmarkLowerLevel = GetInteger(params, kBookmarkLowerLevel);
    options.bookmarkUpperLevel = GetInteger(params, kBookmarkUpperLevel);
    options.pagesPerFile = GetInteger(params, kPagesPerFile);
    options.fastWebView = GetBoolean(params, kFastWebView);
    options.updateNavigationalElements = GetBoolean(params, kUpdateNavigationalElements);
    options.updateTitle = GetBoolean(params, kUpdateTitle);
    options.showProgressReport = GetBoolean(params, kShowProgressReport);
    options.pageByPageCopy = GetBoolean(params, kPageByPageCopy);
    options.bookmarkState = GetInteger(params, kBookmarkState);
    options.useFileNameAsBase = GetBoolean(params, kUseFileNameAsBase);
    options.baseFileName = GetString(params, kBaseFileName);
    options.targetFolderName = WithFinalSlash(GetString(params, kTargetFolderName));
    options.saveAsSource = GetBoolean(params, kSaveAsSource);
    options.outputFilenameOptions = GetInteger(params, kOutputFilenameOptions);
    options.firstFileNumber = GetInteger(params, kFirstFileNumber);
    options.zeroesCount = GetInteger(params, kZeroesCount);
    return options;
}
