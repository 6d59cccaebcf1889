// Split by a page-range text such as "1-5,8,12-30 even;23-11 odd;": pages
// and ranges separated by commas (a range written high-low runs
// backwards), "odd" or "even" after a range to keep only those pages, and
// ';' ending one output file. A page named twice is copied twice.
//
// One parser runs three times over the text: to count the outputs, to fill
// the page tables, and to build the outputs. An output begins with the
// first page placed after a ';', so pieces that name no page (";;", a ';'
// at the start) make no output and take no number.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "SM/Engine/Split/CSplitEngine.h"

class CFragment;

class CSplitEnginePageRange : public CSplitEngine {
public:
    // Results of ParseString, and the token codes of NextWord.
    enum Code : int {
        kOther = -1,
        kEvens = -2,
        kOdds = -3,
        kEnd = -4,
        kComma = -5,
        kDash = -6,
        kSemicolon = -7,
        kOutOfRange = -8,
        kAddFailed = -9,
    };

    CSplitEnginePageRange();
    ~CSplitEnginePageRange() override;

    bool CalculateNumFrags() override;
    bool TransposePages() override;
    bool Fragmentize() override;
    bool Cleanup() override;

    // The tokenizer and the parser over the "PageRange" option.
    char CurChar() const;
    char PopChar();
    int ScanNumber();
    void SkipThisWord(const char* word);
    int NextWord();
    static bool EvenOddOK(int token, int page);
    bool InDocument(int page) const;
    int ParseString();

protected:
    void FragPageSpan(int fragNum, int& firstPage, int& lastPage) const override;

private:
    enum class Pass { Count, Transpose, Build };

    // Places pages first to last (first <= last) in the current output;
    // answers 0 or the code that ends the parse.
    int PlacePages(int first, int last);
    int TransposePageRange(int first, int last);
    bool AddThisPageRangeToFragment(int first, int last);
    // The next page placed starts a new output.
    void SetStartNewFrag() { mStartNew = true; }
    bool BeginNewFragment();
    bool DoneWithCurrentFragment();

    int mPagesInCurrentFrag = 0;
    int mTextLength = 0;
    int mReadPosition = 0;
    Pass mPass = Pass::Count;
    std::unique_ptr<CFragment> mFragment;
    bool mStartNew = false;
    // The current output has received a page.
    bool mFragHasPages = false;
    // Why the building pass stopped: pages refused (the text is wrong) or an
    // output that could not be finished.
    bool mPagesRefused = false;
    // The first page the text names that the document lacks (counting pass).
    int mPageOutside = 0;
    // Lowest and highest 1-based page of each output, as the text names them.
    std::vector<std::pair<int, int>> mFragSpans;
};
