// One stamp of a profile: a text, an image or a page of another PDF,
// described by its parameter cabinet, prepared once for a document and then
// inserted page by page.
//
// ApplyStamp prepares it, stamps every page of its range in the order the
// range names them (in a preview run only the previewed page, drawn on the
// first page), with the run's progress and cancel, and releases it; every
// road stamps through it (ProfileRun::Apply). A preparation failure, a
// page that cannot take it and a cancel leave CanContinue false; a lesser
// failure (an action that cannot be bound, a font that cannot be made)
// stamps all the same and answers false. Every failure is also written to
// the stamp log outside preview.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/Corvale/Run/MissingCharacters.h"
#include "Stamper/Engine/StampOptions.h"
#include "host/cabinet.h"
#include "host/pd.h"

class CPDFAction;
class CPDFDoc;
class CPDFElement;
class CPDFMatrix;
struct StampRun;

class CStamp {
public:
    // The stamp of the cabinet's kind over it (owned when `own`); null for
    // a kind other than text, image and PDF page.
    static std::unique_ptr<CStamp> Make(host::ASCab* cab, bool own);

    virtual ~CStamp();
    CStamp(const CStamp&) = delete;
    CStamp& operator=(const CStamp&) = delete;

    long GetStampType() const;
    // "kStampNameE"; null when absent.
    const char* GetName() const;
    void SetName(const char* name);
    host::ASCab* GetASCab() const { return mCab; }

    void SetUndo(bool undo) { mUndo = undo; }
    void SetPreview(bool preview) { mPreview = preview; }
    void SetAcceptPageRange(bool accept) { mAcceptPageRange = accept; }
    void SetPreviewTotalNumber(long total) { mPreviewTotalNumber = total; }
    // The run the stamp belongs to; a stamp without one makes its own.
    void SetRun(StampRun* run) { mRun = run; }

    bool CanContinue() const { return mCanContinue; }
    const std::string& GetError() const { return mError; }

    // The 0-based page lies in the prepared range.
    bool PageIsInPageRange(long page) const;
    void DestroyPreparedStamp();

    virtual bool PrepareStamp(const host::PDDoc& doc);
    bool ApplyStamp(const host::PDDoc& doc, bool undo);
    // One page: the prepared stamp onto page `page` of the document.
    bool ApplyBatchStamp(const host::PDDoc& doc, long page);
    // Sets the page up; false, with the error kept, stops the stamp.
    virtual bool BeforeInsert(const host::PDDoc& doc, long page);
    // After the stamp went onto the 0-based page: what the writer has to
    // tell about it is kept.
    virtual void AfterInsert(long /*page*/) {}
    // After the last page ApplyStamp stamped: what was kept is told (the
    // log, the run's notes).
    virtual void AfterPages() {}

    // 1-based pages in ascending order as the shortest list of single
    // pages and ranges ("1-3, 5").
    static std::string PageList(const std::vector<int>& pages);

protected:
    CStamp(host::ASCab* cab, bool own);
    CStamp(StampParams::StampKind kind);

    // The common half of every preparation; the subclass has made its
    // writer (mElement) first.
    bool PrepareCommon(const host::PDDoc& doc);
    // Reads mOptions from the cabinet; a key of the wrong kind or a value
    // out of range fails the preparation, naming the key and the value.
    bool ReadOptions();
    // Keeps the message, writes it to the log outside preview.
    void Fail(std::string message);
    // Something the user should know of a stamp that is drawn all the
    // same, told under the document's result outside preview: "Stamp
    // "NAME"" followed by `what`.
    void Note(const std::string& what);
    StampRun& Run();

    host::ASCab* mCab;
    bool mOwnsCab;
    bool mCanContinue = true;
    bool mUndo = false;
    bool mPreview = false;
    bool mAcceptPageRange = true;
    long mPreviewTotalNumber = -1;
    std::string mError;
    StampOptions mOptions;

    std::unique_ptr<CPDFDoc> mDoc;
    std::unique_ptr<CPDFElement> mElement;
    std::unique_ptr<CPDFMatrix> mMatrix;
    std::unique_ptr<CPDFAction> mAction;
    // The range: intervals as written (each from its lower page to its
    // higher one), and whether each page lies in one.
    std::vector<std::pair<int, int>> mIntervals;
    std::vector<char> mInRange;

private:
    bool PrepareAction(const host::PDDoc& doc);
    bool PreparePages(const host::PDDoc& doc);
    // The pages ApplyStamp stamps: the page the text counts, the page drawn on.
    std::vector<std::pair<int, int>> PagesToStamp() const;

    StampRun* mRun = nullptr;
    std::unique_ptr<StampRun> mOwnRun;
};

class CStampText : public CStamp {
public:
    CStampText();
    CStampText(host::ASCab* cab, bool own);
    bool PrepareStamp(const host::PDDoc& doc) override;
    bool BeforeInsert(const host::PDDoc& doc, long page) override;
    // Keeps the characters no installed font has (drawn as boxes) and the
    // page they are on.
    void AfterInsert(long page) override;
    // Names them once, with their pages, in the log and the run's notes.
    void AfterPages() override;

private:
    run::CharactersMet mMissing;
    std::vector<int> mMissingPages;

    // The text with its dynamic text for the current page; false with
    // mError set when it would be too long.
    bool GiveText();
};

class CStampPDF : public CStamp {
public:
    CStampPDF();
    CStampPDF(host::ASCab* cab, bool own);
    bool PrepareStamp(const host::PDDoc& doc) override;

protected:
    explicit CStampPDF(StampParams::StampKind kind);
};

// An image file, made a one-page PDF and then placed as a PDF page.
class CStampImage : public CStampPDF {
public:
    CStampImage();
    CStampImage(host::ASCab* cab, bool own);
};
