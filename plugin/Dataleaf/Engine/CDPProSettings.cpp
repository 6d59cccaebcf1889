#include "CDPProSettings.h"

#include <QRegularExpression>
#include <QString>

#include "DataleafParams.h"
#include "host/cabinet.h"

using namespace dataleaf;

std::string CleanOutputName(const std::string& utf8)
{
    static const QRegularExpression kOutside(
        QStringLiteral("[^A-Z,a-z,0-9,\\^,\\&,\\',\\@,\\{,\\},\\[,\\],\\,,\\$,\\=,\\!,\\-,\\#,\\(,\\),\\%,\\.,\\+,\\~,\\_]"));
    QString name = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // One "_" per character, a surrogate pair included.
    QString cleaned;
    cleaned.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            cleaned += u'_';
            ++i;
            continue;
        }
        cleaned += name[i];
    }
    cleaned.replace(kOutside, QStringLiteral("_"));
    if (cleaned.startsWith(u'.'))
        cleaned[0] = u'_';
    return cleaned.toStdString();
}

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
    return value ? value : "";
}

std::string CDPProSettings::GetOutputFolder() const
{
    return String(kOutputPath);
}

bool CDPProSettings::GetFilenameSettings() const
{
    return (mCabinet.getInteger(kFilenameCombo, kCustomName) & 0xFF) != 0;
}

int CDPProSettings::GetFormFieldNameIndex() const
{
    return mCabinet.getInteger(kFormFieldCombo, 0);
}

bool CDPProSettings::GetHighlightOn() const
{
    return mCabinet.getBoolean(kHighlight, absent::kHighlight);
}

std::string CDPProSettings::GetHighlightString() const
{
    return String(kFieldText);
}

bool CDPProSettings::GetHighlightBlankFields() const
{
    return mCabinet.getBoolean(kNBlankFields, absent::kNBlankFields);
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
    return mCabinet.getBoolean(kReadOnly, absent::kReadOnly);
}

bool CDPProSettings::GetCreateSeparateFiles() const
{
    return mCabinet.getBoolean(kSaveSeparate, absent::kSaveSeparate);
}

std::string CDPProSettings::GetRecordRange() const
{
    return String(kPrintRangeText);
}

bool CDPProSettings::GetPrintAllRecords() const
{
    return !mCabinet.getBoolean(kPrintRangeRadio, false);
}

bool CDPProSettings::GetFlattenPages() const
{
    return mCabinet.getBoolean(kFlattenOutput, absent::kFlattenOutput);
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
    return mCabinet.getInteger(kPrintCombo, kEvenPages);
}
