/*
 * One cabinet holds either a profile under kClipboardProfile, or stamps under numbered keys with
 * their count; mType decides which getter answers.
 */
#include "Stamper/Engine/CClipboard.h"

#include <string>

CClipboard::CClipboard() : mType(kEmpty), mCab(std::make_unique<host::ASCab>()) {}

CClipboard::~CClipboard() = default;

void CClipboard::ClearClipboard()
{
    mType = kEmpty;
    // A fresh cabinet drops the held entries and the stamp count together.
    mCab = std::make_unique<host::ASCab>();
}

bool CClipboard::AddProfile(const host::ASCab& profile)
{
    mType = kProfile;
    mCab->putCabinet(kClipboardProfile, profile.duplicate());
    return true;
}

bool CClipboard::AddStamp(const host::ASCab& stamp)
{
    // Clearing after a profile restarts stamp numbering at 0.
    if (mType == kProfile)
        ClearClipboard();
    mType = kStamps;
    const int count = GetNumStamps();
    // With two stamps held the new key is "kClipboardStamp2" and the count becomes 3.
    mCab->putCabinet(kClipboardStamp + std::to_string(count), stamp.duplicate());
    mCab->putInteger(kClipboardNumberOfStamps, count + 1);
    return true;
}

int CClipboard::GetNumStamps() const
{
    return mCab->getInteger(kClipboardNumberOfStamps, 0);
}

const host::ASCab* CClipboard::GetProfile() const
{
    return mType == kProfile ? mCab->getCabinet(kClipboardProfile) : nullptr;
}

const host::ASCab* CClipboard::GetStamp(int index) const
{
    if (mType != kStamps || index < 0)
        return nullptr;
    return mCab->getCabinet(kClipboardStamp + std::to_string(index));
}
