// The base of the page-element undo records: the viewer document whose
// stack holds the record, the page the addition went to, the outcome of
// the last Undo, and two texts (the kind's word and a free log text), each
// an owned copy or none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Libraries/Pdf/Pdf/CUndoManagerData.h"
#include "host/view_types.h"

class CPDFElementUndoData : public CUndoManagerData {
public:
    // The page number of an addition that belongs to no page.
    static constexpr uint32_t kNoPage = 0xFFFFFFFF;

    CPDFElementUndoData(host::AVDoc* avDoc, uint32_t pageNum, bool result, const char* actionText,
                        const char* logText);
    ~CPDFElementUndoData() override;

    // Takes the recorded addition out of the document again; true when the
    // removal ran through. The answer is kept as the record's result.
    virtual bool Undo() = 0;
    // Keep a copy of the text, or none for null; -108 when memory runs out.
    virtual void SetActionString(const char* text);
    virtual const char* GetActionString() const;
    virtual void SetLogString(const char* text);
    virtual const char* GetLogString() const;

    host::AVDoc* GetAVDoc() const { return mAVDoc; }
    uint32_t GetPageNum() const { return mPageNum; }
    bool GetResult() const { return mResult; }

protected:
    host::AVDoc* mAVDoc;
    bool mResult;
    uint32_t mPageNum;

private:
    std::optional<std::string> mActionString;
    std::optional<std::string> mLogString;
};
