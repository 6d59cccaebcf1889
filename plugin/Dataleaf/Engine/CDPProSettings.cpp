#include "CDPProSettings.h"

#include <QRegularExpression>
#include <QString>

#include "DataleafParams.h"
#include "host/cabinet.h"

using namespace dataleaf;

std::string CleanOutputName(const std::string& utf8)
{
    static const QRegularExpression kKeptPunctuation(QStringLiteral("[\\^&'@{}\\[\\],$=!\\-#()%.+~_]"));
    const QString name = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Letters, marks and digits of every script stay; other characters
    // (blanks, separators, symbols) become one "_" each.
    QString cleaned;
    cleaned.reserve(name.size());
    for (const char32_t c : name.toUcs4()) {
        const bool ascii = c < 0x80;
        const QString one = QString::fromUcs4(&c, 1);
        const bool kept = ascii ? (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                      kKeptPunctuation.match(one).hasMatch()
                                : QChar::isLetterOrNumber(c) || QChar::isMark(c);
        cleaned += kept ? one : QStringLiteral("_");
    }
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
    return mCabinet.getInteger(kPrintCombo, kEvenPages);
}
