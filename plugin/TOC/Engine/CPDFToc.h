// The contents page writer: lays a finished contents tree out as new pages
// of a document (the title, then one line or more per entry with its
// leader and right-aligned page number) and gives each entry a link.
//
// Pages go after the page of "kBuildCurrentPage"; targets behind that
// point move by the number of contents pages, so their numbers are drawn
// once every contents page exists, and their links designate the page
// itself. A job that fails or is cancelled takes its pages out again. A
// new document made for a "kBuildNewFile" path is saved there once its
// pages are written; an existing file that does not open is never replaced.
#pragma once

#include <QStandardItem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFElement.h"
#include "Libraries/Pdf/Pdf/CPDFFont.h"
#include "Platform/CString.h"
#include "TOC/Engine/CTextFormatEntry.h"
#include "Libraries/Corvale/Run/DocumentMark.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Corvale/Run/MissingCharacters.h"
#include "TOC/Engine/TocOptions.h"
#include "host/cabinet.h"
#include "host/fixed.h"

class CPDFDoc;
class CTocData;

class CPDFToc : public CPDFElement {
public:
    // One page number to draw after the last contents page exists.
    struct TocPageNumStruct {
        int32_t mPageIndex;
        double mY;
        double mRight;
        int32_t mTargetPage;
        int32_t mLevel;
    };

    static constexpr int kLevels = CTextFormatEntry::kFormatCount;
    static constexpr const char* kNoRoom = "The margins leave no room for the contents text on the page.";
    static constexpr const char* kNoDocument = "There is no document to receive the contents pages.";
    static constexpr const char* kNotAllowed = "The document does not allow contents pages to be added.";
    static constexpr const char* kNoEntries = "There are no entries to write.";
    static constexpr const char* kCancelled = "Cancelled; no contents pages were added.";
    static constexpr const char* kWriteProblem = "The contents pages could not be written.";
    static constexpr const char* kSaveProblem = "The new contents file could not be saved.";

    // Reads the options of `cabinet` once; progress and cancel go to `job`.
    CPDFToc(const host::ASCab* cabinet, QStandardItem* root, run::Job& job);
    ~CPDFToc() override;

    // The whole job; false leaves the document as it was, with the reason
    // in GetErrorText.
    bool WriteContentsPages();
    // The document written into: the one given, or the one the job chose
    // (the caller takes it over); null when none was chosen.
    CPDFDoc* GetPDFDoc() const { return mPDFDoc; }
    const CString& GetErrorText() const { return mErrorText; }
    // Whether the user cancelled the last WriteContentsPages.
    bool WasCancelled() const { return mCancelled; }
    // The contents pages the last WriteContentsPages added (0 when it failed).
    int32_t PagesAdded() const { return mCurrentPage - mFirstInsertAfter; }
    // The path of the new document the last WriteContentsPages made and saved;
    // empty when it wrote into a document that was there.
    const CString& NewFilePath() const { return mNewFilePath; }
    // The document whose first page gives the "Autosize" page size, when
    // it is not the one written into (a preview writes into a document of
    // its own but lays the pages out as the real destination would).
    void SetSizeDoc(const host::PDDoc& doc) { mSizeDoc = doc; }

    // The UTF-8 text of an entry as drawn: a tab is a blank, other control
    // characters but line breaks are left out.
    static std::string DrawnText(const QString& text);
    // The entries whose text holds characters no installed font has (drawn
    // as the missing-glyph box), one message each: Entry "TEXT": no
    // installed font has U+XXXX 'c', ...; drawn as the missing-glyph box.
    std::vector<std::string> GetMissingCharacters() const;

private:
    bool PrepareStamp();
    bool ChooseDocument();
    void SetUpPage();
    void SetUpFormats();
    bool LeavesRoom();
    bool InsertEmptyPage();
    bool AddContentToPage();
    void DestroyPreparedStamp();
    void RemoveInsertedPages();

    // Whether the user asked to stop: polled before each step of the
    // writing, its answer kept in mCancelled.
    bool StopAsked();
    bool WriteEntriesRecursively(QStandardItem* item, int level);
    bool InsertTocObject(QStandardItem* item, int level);
    // One line of an entry, set in the direction of the paragraph it
    // belongs to.
    struct EntryLine {
        std::string text;
        host::TextDirection direction = host::TextDirection::Auto;
    };
    // The lines of an entry's text as they fit between its indent and the
    // page-number column; none once a stop is heard.
    std::vector<EntryLine> WrapLines(const std::string& text, int level);
    // The advance of an entry's lines: `chosenHeight`, or the height of the
    // tallest fallback font that draws some of them.
    double EntryLineHeight(const std::vector<EntryLine>& lines, int level, double chosenHeight);
    // Ascent to descent of a fallback font, in ems.
    double FallbackHeight(const host::CosObj& font);
    // Draws lines from `next` on while they fit on the current page, moving
    // `next` past them; the width of the last line drawn (0 when none).
    double DrawLines(const std::vector<EntryLine>& lines, size_t& next, int level, double lineHeight);
    // Whether nothing has been written on the current page yet.
    bool AtPageTop() const;
    // Whether `lineCount` lines of `lineHeight` fit between the current
    // position and the bottom margin.
    bool FitsOnPage(size_t lineCount, double lineHeight) const;
    void InsertContentLine(const std::string& text, int level, double x, double y,
                           host::TextDirection direction = host::TextDirection::Auto);
    // Writes the page numbers that wait for the count of contents pages;
    // stops, leaving the rest unwritten, once a stop is asked for.
    void ApplyArrayStamp();
    void CalculatePageNumWidthRecursively(QStandardItem* item, int level);
    bool InsertTocObjectAction(const CTocData& data);

    // Width and box of text in the format's font.
    double TextWidth(const std::string& text, int level,
                     host::TextDirection direction = host::TextDirection::Auto) const;
    host::ASFixedRect TextBox(const std::string& text, int level,
                              host::TextDirection direction = host::TextDirection::Auto) const;
    // The Font resources of a contents page.
    host::CosObj PageFonts(int32_t page);
    bool HasPageNumber(const CTocData& data) const;

    const TocOptions mOptions;
    run::Job& mJob;
    QStandardItem* mpRoot;
    int32_t mFirstInsertAfter = -1;
    int32_t mCurrentPage = -1;
    CTextFormatEntry mFormats[kLevels];
    std::unique_ptr<CPDFFont> mFonts[kLevels];
    host::ASFixedRect mPageRect{};
    int32_t mLeftMargin = 0, mTopMargin = 0, mRightMargin = 0, mBottomMargin = 0;
    host::ASFixedRect mLinkRect{};
    double mPageWidth = 0, mPageHeight = 0, mCurY = 0;
    double mMaxPageNumWidth = 0;
    double mLineSpacing = 1.1;
    std::string mContent;
    std::vector<TocPageNumStruct> mPendingNumbers;
    CString mOutputPath;
    host::PDDoc mSizeDoc;
    // The path of a new document the job made; saved there when written.
    CString mNewFilePath;
    CString mErrorText;
    bool mCancelled = false;
    // Whether the document written into needed saving before the pages
    // went in: a cancelled build takes them out and leaves it unmarked.
    std::optional<run::DocumentMark> mMark;
    run::MissingCharacters mMissing;
    // The entry being drawn, for naming what it cannot show.
    std::string mEntryPlace;
    // Fallback fonts' heights by object number.
    std::map<int, double> mFallbackHeights;
};
