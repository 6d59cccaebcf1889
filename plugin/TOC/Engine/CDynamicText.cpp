/*
 * Expands the dollar tokens of a custom contents text. GetDynamicText computes one token's value.
 * The six numbering tokens all show mNumber, in decimal or Roman form as mNumberStyle asks, and
 * the Bates pair is zero-padded. The clock tokens read the current local time, and the rest read
 * the document's file path, its info dictionary or its file size. ReplaceDynamicTexts walks the
 * token table in order and substitutes each occurrence, taking the bracketed suffix along for the
 * three bracket tokens.
 */
#include "TOC/Engine/CDynamicText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <cstring>
#include <string>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Services/RomanNumerals.h"
#include "host/core.h"

// The order of this table must match EToken, because an enum value is used directly as the index
// here.
const char* const CDynamicText::smValues[smNumValues] = {
    "$PageNo[",     "$TotalPages",    "$BatchPageNo[",   "$BatchTotalPages", "$BatesNo[",      "$BatesTotalPages",
    "$FileName",    "$FilePath",      "$Date",           "$Time",            "$Day",           "$Month",
    "$Year",        "$Hour",          "$Min",            "$Sec",             "$PDInfoTitle",   "$PDInfoSubject",
    "$PDInfoAuthor", "$PDInfoKeywords", "$CreationDate", "$ModificationDate", "$FileSize",
};

namespace {

bool IsBracketToken(long index)
{
    return index == CDynamicText::kPageNo || index == CDynamicText::kBatchPageNo || index == CDynamicText::kBatesNo;
}

// A PDF date text "D:YYYYMMDDHHmmSS..." as day.month year hour:minute:second;
// the text as it is when it is no such date.
std::string PdfDate(const std::string& text)
{
    // The fields are taken at fixed offsets: year 0-3, month 4-5, day 6-7, hour 8-9, minute 10-11
    // and second 12-13. A missing or non-digit field falls back to 1 for day and month and to 0
    // for the others, so a text holding only a four-digit year Y prints as "1.1 Y 0:00:00".
    std::string digits = text.rfind("D:", 0) == 0 ? text.substr(2) : text;
    // If the text has fewer than four characters, or a non-digit among its first four, there is no
    // year and the text is returned unchanged.
    if (digits.size() < 4 || digits.find_first_not_of("0123456789") < 4)
        return text;
    auto part = [&](size_t at, size_t length, int fallback) {
        if (digits.size() < at + length)
            return fallback;
        const std::string piece = digits.substr(at, length);
        return piece.find_first_not_of("0123456789") == std::string::npos ? std::stoi(piece) : fallback;
    };
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d.%d %d %d:%02d:%02d", part(6, 2, 1), part(4, 2, 1), part(0, 4, 0),
                  part(8, 2, 0), part(10, 2, 0), part(12, 2, 0));
    return buffer;
}

} // namespace

CString CDynamicText::GetDynamicText(long index) const
{
    try {
        CString value("");
        if (index >= kPageNo && index <= kBatesTotalPages) {
            value.Format("%d", mNumber);
            if (mNumberStyle > 0) {
                char buffer[64] = {};
                UOrvindaleUtils::ConvertToRoman(mNumber, buffer);
                QString roman = QString::fromLatin1(buffer);
                roman = mNumberStyle == 1 ? roman.toUpper() : roman.toLower();
                value = roman.toLatin1().constData();
            }
            // Padding counts characters, so with mMinDigits 6 a decimal 42 becomes "000042". Roman
            // text is padded the same way.
            if (index == kBatesNo || index == kBatesTotalPages)
                while (value.GetLength() < mMinDigits)
                    value = "0" + value;
            return value;
        }
        // The clock tokens need no document, so they are answered before the document check.
        const QDateTime now = QDateTime::currentDateTime();
        switch (index) {
        case kDate:
            return CString(QLocale::system().toString(now.date(), QLocale::ShortFormat).toUtf8().constData());
        case kTime:
            return CString(QLocale::system().toString(now.time(), QStringLiteral("HH:mm")).toUtf8().constData());
        case kDay:
            value.Format("%d", now.date().day());
            return value;
        case kMonth:
            value.Format("%d", now.date().month());
            return value;
        case kYear:
            value.Format("%d", now.date().year());
            return value;
        case kHour:
            value.Format("%d", now.time().hour());
            return value;
        case kMin:
            value.Format("%d", now.time().minute());
            return value;
        case kSec:
            value.Format("%d", now.time().second());
            return value;
        default:
            break;
        }
        // Document tokens give the empty value when there is no document or the index lies outside
        // the table.
        if (mPDDoc.isNull() || index < 0 || index >= smNumValues)
            return value;
        CPDFDoc doc(mPDDoc);
        char* pathText = doc.GetFilePath();
        const std::string path(pathText ? pathText : "");
        host::hostFree(pathText);
        switch (index) {
        case kFileName:
            // The file name is the last path component: "/docs/in.pdf" gives "in.pdf".
            return CString(QFileInfo(QString::fromUtf8(path.c_str())).fileName().toUtf8().constData());
        case kFilePath:
            return CString(path.c_str());
        case kPDInfoTitle:
            return doc.GetInfo("Title");
        case kPDInfoSubject:
            return doc.GetInfo("Subject");
        case kPDInfoAuthor:
            return doc.GetInfo("Author");
        case kPDInfoKeywords:
            return doc.GetInfo("Keywords");
        case kCreationDate:
        case kModificationDate: {
            const CString raw = doc.GetInfo(index == kCreationDate ? "CreationDate" : "ModDate");
            return CString(PdfDate(static_cast<const char*>(raw)).c_str());
        }
        case kFileSize: {
            const QFileInfo file(QString::fromUtf8(path.c_str()));
            // An empty path or a file that does not exist gives an empty size text.
            if (path.empty() || !file.exists())
                return value;
            // The size is printed in plain bytes, for example "20480 Bytes".
            value.Format("%lld Bytes", static_cast<long long>(file.size()));
            return value;
        }
        default:
            return value;
        }
    } catch (const std::exception&) {
        // Any exception yields an empty text, so one failing token does not stop the expansion of
        // the others.
        return CString("");
    }
}

CString CDynamicText::ReplaceDynamicTexts(const char* text) const
{
    std::string work(text ? text : "");
    // Tokens are replaced in table order, so a value that contains a token later in the table is
    // expanded again. The resume point below only guards a token against its own value.
    for (long index = 0; index < smNumValues; ++index) {
        const std::string token = smValues[index];
        // The search resumes after each inserted value, so a value holding
        // its own token cannot make the replacement run forever.
        size_t from = 0;
        for (;;) {
            const size_t at = work.find(token, from);
            if (at == std::string::npos)
                break;
            size_t length = token.size();
            // For $PageNo[, $BatchPageNo[ and $BatesNo[ the replaced span runs to the next ']', so
            // "$PageNo[x]" is replaced whole.
            if (IsBracketToken(index)) {
                const size_t close = work.find(']', at + token.size());
                // A missing or empty bracket ends the search for this token, and that occurrence
                // and any later ones stay as text.
                if (close == std::string::npos || close == at + token.size())
                    break;
                length = close + 1 - at;
            }
            const std::string value = static_cast<const char*>(GetDynamicText(index));
            work.replace(at, length, value);
            from = at + value.size();
        }
    }
    return CString(work.c_str());
}
