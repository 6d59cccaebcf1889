// The split options as read once from the parameters cabinet: the two
// default columns (a new command's values, a reader's values for an absent
// key) and the mapping of every key to its option.
#include <gtest/gtest.h>

#include "SM/Engine/Split/SplitOptions.h"
#include "SM/Engine/Split/SplitParams.h"

using namespace SplitParams;

TEST(SplitOptionsTest, ANewCommandAndAnEmptyCabinetDifferOnlyWhereTheyShould)
{
    host::ASCab created;
    PutCreatedDefaults(created);
    const SplitOptions fromCreated = SplitOptions::FromCabinet(created);
    const SplitOptions fromEmpty = SplitOptions::FromCabinet(host::ASCab());

    // The values that differ between the two columns.
    EXPECT_EQ(fromCreated.bookmarkState, kBookmarksCollapseAll);
    EXPECT_EQ(fromEmpty.bookmarkState, kBookmarksUnchanged);
    EXPECT_TRUE(fromCreated.useFileNameAsBase);
    EXPECT_FALSE(fromEmpty.useFileNameAsBase);
    EXPECT_EQ(fromCreated.outputFilenameOptions, kNameNumber);
    EXPECT_EQ(fromEmpty.outputFilenameOptions, kNameNothing);
    EXPECT_FALSE(created.isKnown(kZeroesCount));

    // Everything else agrees.
    for (const SplitOptions* options : {&fromCreated, &fromEmpty}) {
        EXPECT_EQ(options->splitOperation, kMethodPageGroups);
        EXPECT_EQ(options->bookmarkLowerLevel, 1);
        EXPECT_EQ(options->bookmarkUpperLevel, 5);
        EXPECT_EQ(options->pagesPerFile, 1);
        EXPECT_TRUE(options->fastWebView);
        EXPECT_TRUE(options->updateNavigationalElements);
        EXPECT_FALSE(options->updateTitle);
        EXPECT_FALSE(options->pageByPageCopy);
        EXPECT_EQ(options->firstFileNumber, 0);
        EXPECT_EQ(options->zeroesCount, 0);
        EXPECT_EQ(options->targetFolderName, "");
    }
}

TEST(SplitOptionsTest, EveryKeyReachesItsOwnOption)
{
    // Values unlike both defaults, so that a key read into the wrong option
    // or not read at all shows.
    host::ASCab params;
    params.putInteger(kSplitOperation, kMethodPageRange);
    params.putBoolean(kPageMarkContainsFullPath, true);
    params.putString(kPageRange, "1-3;5");
    params.putInteger(kBookmarkLowerLevel, 2);
    params.putInteger(kBookmarkUpperLevel, 3);
    params.putInteger(kPagesPerFile, 7);
    params.putBoolean(kFastWebView, false);
    params.putBoolean(kUpdateNavigationalElements, false);
    params.putBoolean(kUpdateTitle, true);
    params.putBoolean(kShowProgressReport, true);
    params.putBoolean(kPageByPageCopy, true);
    params.putInteger(kBookmarkState, kBookmarksExpandLocal);
    params.putString(kBaseFileName, "report");
    params.putBoolean(kUseFileNameAsBase, true);
    params.putString(kTargetFolderName, "/work/out");
    params.putBoolean(kSaveAsSource, true);
    params.putInteger(kOutputFilenameOptions, kNameLetter);
    params.putInteger(kFirstFileNumber, 4);
    params.putInteger(kZeroesCount, 3);

    const SplitOptions options = SplitOptions::FromCabinet(params);
    EXPECT_EQ(options.splitOperation, kMethodPageRange);
    EXPECT_TRUE(options.pageMarkContainsFullPath);
    EXPECT_EQ(options.pageRange, "1-3;5");
    EXPECT_EQ(options.bookmarkLowerLevel, 2);
    EXPECT_EQ(options.bookmarkUpperLevel, 3);
    EXPECT_EQ(options.pagesPerFile, 7);
    EXPECT_FALSE(options.fastWebView);
    EXPECT_FALSE(options.updateNavigationalElements);
    EXPECT_TRUE(options.updateTitle);
    EXPECT_TRUE(options.showProgressReport);
    EXPECT_TRUE(options.pageByPageCopy);
    EXPECT_EQ(options.bookmarkState, kBookmarksExpandLocal);
    EXPECT_EQ(options.baseFileName, "report");
    EXPECT_TRUE(options.useFileNameAsBase);
    // A folder given without its final slash names the same folder.
    EXPECT_EQ(options.targetFolderName, "/work/out/");
    EXPECT_TRUE(options.saveAsSource);
    EXPECT_EQ(options.outputFilenameOptions, kNameLetter);
    EXPECT_EQ(options.firstFileNumber, 4);
    EXPECT_EQ(options.zeroesCount, 3);
}
