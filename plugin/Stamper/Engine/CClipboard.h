// The stamp clipboard of the profile manager: stamps or one whole profile,
// kept in memory while the plug-in is loaded (never the system clipboard,
// never written to disk).
//
// The clipboard keeps copies of what it is given; the cabinets GetProfile
// and GetStamp answer are its own, valid until it is next cleared.
#pragma once

#include <memory>

#include "host/cabinet.h"

class CClipboard {
public:
    // What it holds.
    enum Type : int { kEmpty = 0, kProfile = 1, kStamps = 2 };

    static constexpr const char* kClipboardProfile = "kClipboardProfile";
    static constexpr const char* kClipboardNumberOfStamps = "kClipboardNumberOfStamps";
    static constexpr const char* kClipboardStamp = "kClipboardStamp";

    CClipboard();
    ~CClipboard();
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;

    int GetType() const { return mType; }
    void ClearClipboard();
    // Holds a copy of the profile's cabinet (replacing an earlier one).
    bool AddProfile(const host::ASCab& profile);
    // Appends a copy of a stamp's cabinet; a held profile is cleared first.
    bool AddStamp(const host::ASCab& stamp);
    // "kClipboardNumberOfStamps", whatever the type.
    int GetNumStamps() const;
    // Null unless a profile is held.
    const host::ASCab* GetProfile() const;
    // Null unless stamps are held and `index` is one of them.
    const host::ASCab* GetStamp(int index) const;

private:
    int mType;
    std::unique_ptr<host::ASCab> mCab;
};
