/*
 * Reads a delimited file a line at a time and keeps the tokens of the last line read. SetFile must
 * come first: it opens a text stream, checks the raw bytes for broken UTF-16 or NUL bytes, and
 * stores any refusal. ReadLine shows that refusal once, or converts each line to UTF-8 and splits
 * it with SplitDelimitedLine. With a qualifier set, it also compares the line's token count with
 * the line before. The getters read only the last split, by index.
 */
#include "CCSVFile.h"

#include <QMessageBox>
#include <new>

#include "Services/DelimitedLine.h"
#include "host/utf16_text.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "host/nul_bytes.h"

namespace {

constexpr const char* kErrorTitle = "Error";
constexpr const char* kQualifierErrorText =
    "The current qualifier settings are wrong, data processing halted, please check qualifier settings and try again.";

} // namespace

CCSVFile::CCSVFile() = default;

CCSVFile::~CCSVFile()
{
    mFile.close();
}

void CCSVFile::SetFile(QString path)
{
    // The stream is detached before the file closes, so a file that fails to open or is refused
    // leaves no device, and ReadLine then reads an empty line and answers false.
    mStream.setDevice(nullptr);
    mFile.close();
    mRefusal.clear();
    mRefusalShown = false;
    mFile.setFileName(path);
    if (!mFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // UTF-16 is checked whole before a line is read: a surrogate without its
    // other half would otherwise be read as "?". The check reads the bytes
    // as they are (text mode drops carriage returns).
    QFile raw(path);
    // The file is opened a second time without text mode so the first two bytes can be checked for
    // a UTF-16 mark. A failed open counts as no mark and falls through to the NUL-byte check.
    const host::Utf16Order order =
        raw.open(QIODevice::ReadOnly) ? host::utf16MarkAt(raw.read(2)) : host::Utf16Order::None;
    if (order != host::Utf16Order::None) {
        const host::Utf16Check check = host::checkUtf16Text(raw, order);
        if (!check.error.isEmpty())
            mRefusal = QStringLiteral("The file %1 was not read. %2").arg(path, check.error);
    } else if (const int nul = host::fileLineWithNul(path.toStdString())) {
        mRefusal = QString::fromStdString(host::nulByteRefusal("The file " + path.toStdString(), nul));
    }
    if (!mRefusal.isEmpty()) {
        mFile.close();
        return;
    }
    mStream.setDevice(&mFile);
}

bool CCSVFile::ReadLine()
{
    // The message is shown on the first call only; every later call just answers false.
    if (!mRefusal.isEmpty()) {
        if (!mRefusalShown)
            QMessageBox::critical(nullptr, kErrorTitle, mRefusal, QMessageBox::Ok);
        mRefusalShown = true;
        return false;
    }
    const QByteArray line = mStream.device() ? mStream.readLine().toUtf8() : QByteArray();
    const bool empty = line.isEmpty();
    if (!empty)
        ++mLineCount;
    // The previous count is taken before mTokens is replaced. An empty line does not raise
    // mLineCount, and the first line has nothing to compare with.
    if (mLineCount > 1)
        mPreviousTokenCount = GetTokenCount();
    mTokens = SplitDelimitedLine(std::string_view(line.constData(), static_cast<size_t>(line.size())), mSeparator, mQualifier);
    if (mQualifier != 0 && !empty && mLineCount > 1 && GetTokenCount() != mPreviousTokenCount) {
        QMessageBox::critical(nullptr, kErrorTitle, kQualifierErrorText, QMessageBox::Ok);
        return false;
    }
    return !empty;
}

bool CCSVFile::GetTokenString(int i, CString& out) const
{
    if (!HasToken(i))
        return false;
    // Building the CString may throw bad_alloc; that failure answers false like a missing token.
    try {
        out = mTokens[static_cast<size_t>(i)].c_str();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CCSVFile::GetTokenInt(int i, long& out) const
{
    if (!HasToken(i))
        return false;
    // The answer is true for any existing token, even one that does not start with a number.
    out = ReadLeadingInt(mTokens[static_cast<size_t>(i)].c_str());
    return true;
}

bool CCSVFile::GetTokenDouble(int i, double& out) const
{
    if (!HasToken(i))
        return false;
    return IsValidFloat(CString(mTokens[static_cast<size_t>(i)].c_str()), out);
}

bool CCSVFile::IsValidFloat(const CString& s, double& out)
{
    bool valid = false;
    const double value = QString::fromUtf8(static_cast<const char*>(s)).toDouble(&valid);
    out = valid ? value : 0;
    return valid;
}
