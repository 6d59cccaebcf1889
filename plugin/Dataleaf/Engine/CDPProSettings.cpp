/*
 * Reads the mail-merge settings from a host cabinet, turning a missing string into an empty one.
 * Only the constructor combines several settings, composing the output path pattern. Each other
 * getter reads one key, with a default for when the key is absent.
 */
#include "CDPProSettings.h"

#include "DataleafParams.h"
#include "Services/OutputNames.h"
#include "host/cabinet.h"

using namespace dataleaf;

std::string CleanOutputName(const std::string& utf8)
{
    return outputname::CleanOutputName(utf8, outputname::Rules::PortableAscii);
}

// With folder "/out" and custom name "Letter", separate files give "/out/Letter%s.pdf", or
// "/out/%s.pdf" when named by field. A single file gives "/out/Letter.pdf", or, by field, the
// cleaned field-name setting plus ".pdf".
CDPProSettings::CDPProSettings(const host::ASCab& cabinet) : mCabinet(cabinet)
{
    const bool byField = GetFilenameSettings();
    const std::string base = CleanOutputName(String(byField ? kFormFieldName : kCustomFilename));
    std::string path = String(kOutputPath) + "/";
    if (GetCreateSeparateFiles())
        path += (byField ? std::string() : base) + "%s.pdf";
    else
        path += base + ".pdf";
    mSaveToFileSpec = path;
}

std::string CDPProSettings::String(const char* key) const
{
    const char* value = mCabinet.getString(key);
    // A null value becomes "", so callers never see a null.
    return value ? value : "";
}

std::string CDPProSettings::GetOutputFolder() const
{
    return String(kOutputPath);
}

bool CDPProSettings::GetFilenameSettings() const
{
    // Only the low byte of the combo value decides, so 0x100 reads as false. An absent key yields
    // kCustomName.
    return (mCabinet.getInteger(kFilenameCombo, kCustomName) & 0xFF) != 0;
}

int CDPProSettings::GetFormFieldNameIndex() const
{
    return mCabinet.getInteger(kFormFieldCombo, 0);
}

bool CDPProSettings::GetHighlightOn() const
{
    return SettingsKeys().Boolean(mCabinet, kHighlight);
}

std::string CDPProSettings::GetHighlightString() const
{
    return String(kFieldText);
}

bool CDPProSettings::GetHighlightBlankFields() const
{
    return SettingsKeys().Boolean(mCabinet, kNBlankFields);
}

int CDPProSettings::GetHighlightColor() const
{
    return mCabinet.getInteger(kHighlightColor, 0);
}

int CDPProSettings::GetHighlightColorIndex() const
{
    return mCabinet.getInteger(kHighlightColorIndex, 0);
}

bool CDPProSettings::GetReadOnly() const
{
    return SettingsKeys().Boolean(mCabinet, kReadOnly);
}

bool CDPProSettings::GetCreateSeparateFiles() const
{
    return SettingsKeys().Boolean(mCabinet, kSaveSeparate);
}

std::string CDPProSettings::GetRecordRange() const
{
    return String(kPrintRangeText);
}

bool CDPProSettings::GetPrintAllRecords() const
{
    // A true radio value means a range was chosen, so an absent key means all records.
    return !mCabinet.getBoolean(kPrintRangeRadio, false);
}

bool CDPProSettings::GetFlattenPages() const
{
    return SettingsKeys().Boolean(mCabinet, kFlattenOutput);
}

std::string CDPProSettings::GetPageRange() const
{
    return String(kPageRangeText);
}

bool CDPProSettings::GetPrintAllPages() const
{
    return !mCabinet.getBoolean(kPageRangeRadio, false);
}

int CDPProSettings::GetPrintEvenOdd() const
{
    // An absent key yields kEvenPages.
    return mCabinet.getInteger(kPrintCombo, kEvenPages);
}
