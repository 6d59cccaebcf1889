/*
 * Base undo record holding the viewer document, the page number and the last result, plus two
 * optional texts kept as owned std::string copies. Setting a text replaces the held copy, and null
 * clears it. Getters hand out the held buffer or null; the buffer stays valid until the next set
 * or the record's deletion.
 */
#include "Libraries/Pdf/Pdf/CPDFElementUndoData.h"

#include <new>

#include "Libraries/Corvale/Headers/CorvaleErrors.h"
#include "host/core.h"

namespace {

void Keep(std::optional<std::string>& held, const char* text)
{
    // Cleared first, so a failed copy leaves no text rather than the old one.
    held.reset();
    if (!text)
        return;
    try {
        held = std::string(text);
    } catch (const std::bad_alloc&) {
        throw host::PluginError(kMemoryFullError, "cannot keep an undo record's text");
    }
}

const char* Held(const std::optional<std::string>& held) { return held ? held->c_str() : nullptr; }

} // namespace

CPDFElementUndoData::CPDFElementUndoData(host::AVDoc* avDoc, uint32_t pageNum, bool result, const char* actionText,
                                         const char* logText)
    : mAVDoc(avDoc), mResult(result), mPageNum(pageNum)
{
    SetActionString(actionText);
    SetLogString(logText);
}

CPDFElementUndoData::~CPDFElementUndoData() = default;

void CPDFElementUndoData::SetActionString(const char* text) { Keep(mActionString, text); }

const char* CPDFElementUndoData::GetActionString() const { return Held(mActionString); }

void CPDFElementUndoData::SetLogString(const char* text) { Keep(mLogString, text); }

const char* CPDFElementUndoData::GetLogString() const { return Held(mLogString); }
