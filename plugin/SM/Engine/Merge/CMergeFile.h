// One entry of the merge list: an input file and the choice of its pages
// that go into the merged document. A file becomes an entry only when the
// host opens it and grants what the merge needs (Initialize).
#pragma once

#include <cstdint>
#include <string>

#include "host/files.h"

class CMergeFile {
public:
    // Which pages are merged. 0 to 4 are the predefined page sets (and the
    // options dialog's combo-box indexes); 5 is never used by an entry.
    enum MergeMode : int32_t {
        kAllPages = 0,
        kEvenPages = 1,
        kOddPages = 2,
        kFirstPage = 3,
        kLastPage = 4,
        kUnused = 5,
        kPageText = 6,
        kStartToEnd = 7,
    };

    CMergeFile();
    virtual ~CMergeFile();
    CMergeFile(const CMergeFile&) = delete;
    CMergeFile& operator=(const CMergeFile&) = delete;

    // Opens and checks the file, counts its pages and fills the texts. The
    // entry keeps the path also when it refuses the file. Refuses a file the
    // host cannot open, test or count, and one whose permissions refuse any
    // of the merge's requests; reports nothing itself. Without `countPages`
    // the page tree is not read (the count stays 0): for a merge that counts
    // the pages itself when it inserts them, reading each file once.
    uint16_t Initialize(const host::ASPathName& path, bool countPages = true);
    // Why Initialize refused the file: empty for its security (encrypted,
    // or its permissions refuse merging), else what the host said of it (a
    // damaged file, one that is no PDF). Empty when it was accepted.
    const std::string& WhyRefused() const { return mWhyRefused; }
    // The entry Initialize without `countPages` makes of a file it accepts,
    // without opening it: for a merge that asks the permissions itself as
    // it opens each input.
    void InitializeUnopened(const host::ASPathName& path);

    // Rebuilds the two list texts; answers 1.
    int UpdateDisplayData();
    const char* GetDisplayPath();
    const char* GetDisplayOptions();

    uint16_t IsPDFFile() const;

    // 0-based pages. A page below 0, or at or beyond a known page count, is
    // refused with a message in the last error and the old value kept.
    bool SetStartPage(int32_t page);
    bool SetEndPage(int32_t page);
    int32_t GetStartPage() const { return mStartPage; }
    int32_t GetEndPage() const { return mEndPage; }

    // The page-range text of mode 6; answers 1.
    int SetPages(const char* text);
    const char* GetPages() const { return mPageText.c_str(); }

    void SetMergeMode(int32_t mode) { mMergeMode = mode; }
    int32_t GetMergeMode() const { return mMergeMode; }
    int SetTotalPages(int32_t pages);
    int32_t GetTotalPages() const { return mTotalPages; }
    int SetValidate(uint16_t validate);
    uint16_t GetValidate() const { return mValidate; }

    const host::ASPathName& GetASPathName() const { return mPathName; }
    void SetLastError(const char* text);
    const char* GetLastError() const { return mLastError.c_str(); }

private:
    // The page choice and texts of a file just accepted.
    void Describe();
    bool SetPage(int32_t page, int32_t& field, const char* belowOne, const char* beyondDocument);

    host::ASPathName mPathName;
    int32_t mTotalPages = 0;
    std::string mPageText;
    int32_t mStartPage = 0;
    int32_t mEndPage = 0;
    uint16_t mValidate = 0;
    std::string mLastError;
    std::string mWhyRefused;
    std::string mDisplayPath;
    std::string mDisplayOptions;
    std::string mPathText;
    int32_t mMergeMode = kAllPages;
};
