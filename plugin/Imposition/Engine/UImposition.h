// The imposition engine: lays the pages of a source document onto the
// sheets of a new document. The settings come from UImpositionData; this
// class adds the working fields of one run.
//
// Geometry and placement (ImpositionLayout.cpp, ImpositionPlacement.cpp)
// are computations on these fields; the run itself (UImposition.cpp)
// reads the source, makes the sheets and reorders them. Each source page
// becomes one form XObject of the output for the whole run, however many
// cells show it; the source document is only read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Libraries/Corvale/Run/Job.h"
#include "UImpositionData.h"
#include "host/fixed.h"
#include "host/pd.h"

// How Create ended (RunImposition turns it into the run's result).
enum EImpositionResult : int {
    kImpFailed = 0,     // nothing made; mError says why
    kImpDone = 1,
    kImpDeclined = 3,   // the user did not want the blank pages
    kImpCancelled = 4,  // stopped by the user; the sheets made so far stay
};

// A placement: matrix (a, b, c, d, h, v) mapping page space to sheet space.
struct PlacementMatrix {
    double a = 1, b = 0, c = 0, d = 1, h = 0, v = 0;
};

class UImposition : public UImpositionData {
public:
    UImposition();
    ~UImposition() override;

    // The imposition of `source` into a new document, left for TakeOutput;
    // the run's piece that RunImposition (ImpositionRun.h) calls, which
    // every caller goes through.
    int Create(const host::PDDoc& source, run::Job& job);
    // What Create checks before it makes anything: the settings, the
    // source's pages and permission, and the layout on the sheet from the
    // first page (with the blank pages a booklet needs). kImpDone, or
    // kImpFailed with mError saying why. Makes nothing and asks nothing.
    int PrepareRun(const host::PDDoc& source);
    // The document made by the last Create (null before, or when it made
    // none); the caller takes it over.
    host::PDDoc TakeOutput();

    // ---- Geometry, on the fields below (public for the tests) --------------
    // Pages to add so that the layout's sheets are full.
    int BlankPagesNeeded(int pageCount) const;
    // From the first page's boxes and the padded page count: the box that
    // is imposed, the sheet count, folds, sheet size and scale. False when
    // the sheet cannot hold the layout (mError says why).
    bool Prepare(const SheetRect& media, const SheetRect& crop, const SheetRect& bleed, const SheetRect& trim,
                 int pageCount);
    // The box of a page that is imposed: the first of its trim, bleed and
    // crop boxes that differs from its media box, or the media box.
    static SheetRect ImposedBox(const SheetRect& media, const SheetRect& crop, const SheetRect& bleed,
                                const SheetRect& trim);
    void SetWorkRect();
    void ReCalcWorkRect(int sheet, int column, int row, int rotation);
    void CalcMinimumMediaBox();
    void CalcPageIndex(int sheet, int column, int row, int fallback, int& index);
    void CalcPageIndex_4UpBooklet(int sheet, int position, int& index) const;
    void SetMatrix(int sheet, int column, int row, PlacementMatrix& m, int rotation);
    void SetMatrixForBooklet(int side, int cell, PlacementMatrix& m, int rotation);
    void SetMatrixForBooklet_4Up(int sheet, int cell, PlacementMatrix& m, int rotation);
    // The source page of every cell of sheet `sheet`, -1 for an empty
    // cell, with each cell's matrix; advances the run's counters as the
    // sheet builders do and records the sheet's marks.
    struct Cell {
        int column = 0;
        int row = 0;
        int page = -1;
        PlacementMatrix matrix;
        SheetRect allowance; // bleed allowances left, top, right, bottom
    };
    std::vector<Cell> LayOutSheet(int sheet, const std::vector<int>& rotations);

    // A page whose content decodes to more is left out, named too large.
    size_t mMostPageContentBytes = SIZE_MAX;

    int mPageCount = 0;
    int mSheetCount = 0;
    int mPagesPerSheet = 0;
    SheetRect mMediaBox, mCropBox, mBleedBox, mTrimBox;
    SheetRect mWorkRect;
    SheetRect mPageBox;
    SheetRect mSheetRect;
    SheetRect mMinMediaBox;
    double mCellOffsetX = 0;
    double mCellOffsetY = 0;
    int mPlacedCount = 0;
    int mFoldSheets = 0;
    double mFoldXFront = 0, mFoldXBack = 0, mFoldYFront = 0, mFoldYBack = 0;
    int mFoldNumber = 0;
    std::string mFrontText = "Front";
    std::string mBackText = "Back";
    SheetRect mBleedAllowance;
    std::string mError;

private:
    void SetMatrixForBooklet_4UpSW(int sheet, int cell, PlacementMatrix& m, int rotation);
    void SetMatrixForBooklet_4UpWT(int sheet, int cell, PlacementMatrix& m, int rotation);
    void PlaceFourUpCell(int sheet, int cell, PlacementMatrix& m, int rotation, int creepIndex,
                         const std::string& description);
    void MatrixFromCell(PlacementMatrix& m, double xL, double yT, bool turned) const;
    void SheetSizeAndOrientation();
    bool CheckSheet();
    // The settings that would make a refused layout fit, as a sentence.
    std::string WhatWouldFit() const;

    // ---- The run (UImposition.cpp) ----
    int ImposeSheets(const host::PDDoc& source, run::Job& job);
    // Keeps `why` in mError; answers kImpFailed.
    int Refuse(const std::string& why);
    host::CosObj FormOfPage(const host::PDDoc& source, int page);
    void PrepareRescale(int page, const SheetRect& trim);
    void NoteUnreadablePages(run::Job& job) const;
    // Why no page of the source is left to impose.
    std::string NoPageReadable() const;
    void NoteClippedPages(run::Job& job) const;
    void NoteMarksOffTheSheet(run::Job& job) const;
    void FlipBacksSheets();
    void ReorderFrontsThenBacks();
    void ReorderFrontsThenBacksReversed();

    host::PDDoc mOutDoc;
    int mSourcePages = 0;
    std::map<int, host::CosObj> mForms;
    std::vector<PlacementMatrix> mRescale; // per source page, for large pages
    std::vector<bool> mRescaled;
    std::vector<int> mRotations; // per page of the padded document
    std::vector<std::string> mUnreadable; // per source page: why it is left out, or nothing
    std::vector<bool> mClipped;           // per source page: cut by the sheet's edge
    std::vector<bool> mLargerThanCell;    // per source page: beyond the first page's box, so cut by its cell
};
