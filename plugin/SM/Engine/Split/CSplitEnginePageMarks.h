// Split at page marks: a new output begins at every page that carries a
// page mark and takes the file name, title, subject, author and keywords
// stored in the mark. An output runs to the page before the next marked
// page; pages before the first mark go into no output.
//
// A mark's file name is taken relative to the target folder unless
// "PageMarkContainsFullPath" is on. A relative name keeps its last part
// only ("../x.pdf" and "sub/x.pdf" name "x.pdf" in the target folder), so
// no mark can place a file elsewhere; a full path must be absolute. A
// name that leaves no file name refuses the split before anything is
// written. Of several marks on one page, the first starts the output.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SM/Engine/Split/CSplitEngine.h"
#include "SM/Engine/PageMarks/PageMarkFormat.h"
#include "SM/Engine/Split/SplitPageMarkRecord.h"
#include "host/cabinet.h"

class CSplitEnginePageMarks : public CSplitEngine {
public:
    CSplitEnginePageMarks() = default;
    ~CSplitEnginePageMarks() override;

    // The split, then the mark list is let go.
    bool Split() override;
    // Reads the marks once and fills the mark list from them.
    bool CalculateNumFrags() override;
    bool BuildFragPathNames() override;
    bool TransposePages() override;
    bool Fragmentize() override;
    bool NamesAreFullPaths() const override { return Options().pageMarkContainsFullPath; }

    // The mark list: one record per marked page in page order (`marks`,
    // the first mark of each marked page), then a closing record at the
    // page count, as typed pointers under "0", "1", ...
    void AllocateMarkListCab();
    void DisposeMarkListCab();
    bool BuildMarkListCab(const std::vector<pagemark::Record>& marks);
    bool StartFragmentHere(int page, const std::string& fileName, const std::string& title, const std::string& subject,
                           const std::string& author, const std::string& keywords);
    // Record `index` of the list; null when there is none.
    const markStructType* MarkRecord(int index) const;

    // The path text of an output named by a mark (`fullPath`: the mark holds
    // a full path). False, `path` unchanged, when the name leaves no file
    // inside the folder (relative) or is no absolute path (full).
    static bool PathFromMarkName(const std::string& name, bool fullPath, const std::string& folder, std::string& path);

private:
    std::unique_ptr<host::ASCab> mMarkList;
    int mMarkCount = 0;
};

// Frees one record of the mark list.
void ASCabMarkStructPtrDestroyProc(void* record);
