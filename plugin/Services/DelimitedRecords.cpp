/*
 * Turns delimited text into records in three layers: DecodeDelimitedText picks an encoding for
 * bytes held in memory, DelimitedRecordReader is a character state machine fed text in pieces that
 * hands each finished record to its sink, and ReadDelimitedRecordsFile reads a file in 1 MiB
 * pieces, decoding each and feeding the reader. The first record fixes the column count every
 * later record must match, and an empty line where a record would start ends the data, later lines
 * being only counted. Callers feed any number of pieces, then call Finish once to flush the last
 * record. The file reader notes encoding faults by line as it feeds, and an unmarked file with
 * faults but no multibyte UTF-8 character is read again as Windows-1252.
 */
#include "DelimitedRecords.h"

#include <QFile>

#include "DelimitedLine.h"
#include "host/utf16_text.h"
#include "Utf8Text.h"
#include "host/files.h"
#include "host/nul_bytes.h"

namespace {

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

QString LineError(int line, const QString& what)
{
    return QStringLiteral("Line %1: %2").arg(line).arg(what);
}

// Windows-1252: Latin-1 with the printable characters of 0x80 to 0x9F.
QString DecodeWindows1252(QByteArrayView bytes)
{
    static const char16_t k80to9F[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                         0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString text = QString::fromLatin1(bytes);
    // fromLatin1 gives each byte the code point of the same value, so only 0x80 to 0x9F need
    // remapping, through the table indexed by code minus 0x80.
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(k80to9F[c.unicode() - 0x80]);
    return text;
}

} // namespace

QString DecodeDelimitedText(std::string_view bytes)
{
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    // The two mark bytes are skipped and the rest is decoded as the last piece; the faults are
    // collected and dropped, only the text is wanted.
    if (const host::Utf16Order order = host::utf16MarkAt(data); order != host::Utf16Order::None) {
        std::vector<host::Utf16PieceDecoder::Fault> faults;
        return host::Utf16PieceDecoder(order).decode(QByteArrayView(data).sliced(2), true, faults);
    }
    if (ClassifyEightBitText(bytes) == EightBitText::OlderEncoding)
        return DecodeWindows1252(data);
    return QString::fromUtf8(data);
}

// Qualified only when a qualifier is set and differs from the separator; otherwise a qualifier
// character is ordinary data.
DelimitedRecordReader::DelimitedRecordReader(QChar separator, QChar qualifier, Sink onRecord)
    : mSeparator(separator), mQualifier(qualifier), mQualified(!qualifier.isNull() && qualifier != separator),
      mSink(std::move(onRecord))
{
}

void DelimitedRecordReader::Fail(int line, const QString& what)
{
    // Setting mStopped ends Feed's loop and makes Finish return early.
    mError = LineError(line, what);
    mErrorLine = line;
    mStopped = true;
}

bool DelimitedRecordReader::EndValue()
{
    mRecord.values.append(mValue);
    mValue.clear();
    // The check follows the append, so the 101st value fails, reported at the line its record
    // began on.
    if (mRecord.values.size() > static_cast<qsizetype>(kMaxDelimitedTokens)) {
        Fail(mRecord.line, QStringLiteral("more than %1 values.").arg(kMaxDelimitedTokens));
        return false;
    }
    return true;
}

QChar DelimitedRecordReader::UnqualifiedQuote() const
{
    for (const QString& value : mRecord.values) {
        const QChar first = value.isEmpty() ? QChar() : value.front();
        // A quote equal to the qualifier in use is skipped: such a value was already read as
        // quoted.
        if ((first == u'"' || first == u'\'') && !(mQualified && first == mQualifier))
            return first;
    }
    return {};
}

void DelimitedRecordReader::EndRecord()
{
    const qsizetype values = mRecord.values.size();
    // mColumns is -1 until the header sets it; every later record must match, e.g. header a;b then
    // x;y;z fails with 3 values where 2 columns.
    if (mColumns >= 0 && values != mColumns) {
        QString what = QStringLiteral("%1 values where the first line names %2 columns.").arg(values).arg(mColumns);
        // A separator inside a quoted value splits it unless the quote is
        // the qualifier.
        const QChar quote = UnqualifiedQuote();
        if (quote == u'"')
            what += QStringLiteral(" A value on this line begins with a double quote (\"): with the Qualifier set to "
                                   "Double-quote (\"), a separator inside the quotes stays part of the value.");
        else if (quote == u'\'')
            what += QStringLiteral(" A value on this line begins with a single quote ('): with the Qualifier set to "
                                   "Single-quote ('), a separator inside the quotes stays part of the value.");
        Fail(mRecord.line, what);
        return;
    }
    mColumns = values;
    // Only records that passed are numbered, the header as 0; the record is moved into the sink
    // and then reset.
    mRecord.number = mCount++;
    mSink(std::move(mRecord));
    mRecord = DelimitedRecord();
}

void DelimitedRecordReader::CountAfterEnd(QStringView text)
{
    // A line counts once, at its break, if it held any character; empty lines and the LF of a CRLF
    // add nothing, and a last line without a break is counted by Finish.
    for (const QChar c : text) {
        if (!IsLineBreak(c)) {
            mLineAfterEndHolds = true;
            continue;
        }
        if (mLineAfterEndHolds)
            ++mLinesAfterEnd;
        mLineAfterEndHolds = false;
    }
}

bool DelimitedRecordReader::Feed(QStringView text)
{
    // After the end of the data every later piece is only counted, and Feed keeps answering false.
    if (mEndLine > 0) {
        CountAfterEnd(text);
        return false;
    }
    for (qsizetype i = 0; i < text.size() && !mStopped; ++i) {
        const QChar c = text[i];
        // mAfterCR survives between calls, so a CRLF split over two pieces is still one break.
        if (mAfterCR) {
            mAfterCR = false;
            if (c == u'\n')
                continue;
        }
        switch (mState) {
        case State::RecordStart:
            // A break where a record would start is an empty line; its number becomes endLine and
            // the rest of this piece is only counted, so a text opening with an empty line gives
            // no header at all.
            if (IsLineBreak(c)) {
                // An empty line ends the data; what follows is only counted.
                mStopped = true;
                mEndLine = mLine;
                CountAfterEnd(text.mid(i + 1));
                return false;
            }
            // Falls through so the record's first character is handled as the start of its first
            // value.
            mRecord.line = mLine;
            [[fallthrough]];
        case State::ValueStart:
            mValueLine = mLine;
            // An opening qualifier is consumed, not kept; any other character turns Unquoted and
            // is handled by the block below in this same pass.
            if (mQualified && c == mQualifier) {
                mState = State::Quoted;
                continue;
            }
            mState = State::Unquoted;
            break;
        case State::Quoted:
            if (c == mQualifier)
                mState = State::QuoteInQuoted;
            else if (IsLineBreak(c)) {
                mValue += u'\n';
                ++mLine;
                mAfterCR = c == u'\r';
            } else
                mValue += c;
            break;
        // After a qualifier inside quotes, a second one is literal; anything else closes quoting
        // and goes to the unquoted block below, so the field "ab"c gives abc.
        case State::QuoteInQuoted:
            if (c == mQualifier) {
                mValue += mQualifier;
                mState = State::Quoted;
            } else
                mState = State::Unquoted;
            break;
        case State::Unquoted:
            break;
        }
        // Runs for every unquoted character, including a value's first one and the one right after
        // a closing qualifier.
        if (mState == State::Unquoted) {
            if (c == mSeparator) {
                if (!EndValue())
                    return false;
                mState = State::ValueStart;
                continue;
            }
            if (IsLineBreak(c)) {
                if (!EndValue())
                    return false;
                // A column mismatch here stops the reader through mStopped, which the loop
                // condition checks.
                EndRecord();
                ++mLine;
                mAfterCR = c == u'\r';
                mState = State::RecordStart;
                continue;
            }
            // A qualifier inside an unquoted value is dropped.
            if (!mQualified || c != mQualifier)
                mValue += c;
        }
        // The limit counts UTF-16 code units of the value, and the error names the line the value
        // began on.
        if (mValue.size() > kMaxDelimitedValueLength) {
            Fail(mValueLine, QStringLiteral("a value is longer than 1 MB."));
            return false;
        }
    }
    return !mStopped;
}

void DelimitedRecordReader::Finish()
{
    // A last line after the end of the data that has no break after it is counted here.
    if (mEndLine > 0 && mLineAfterEndHolds) {
        ++mLinesAfterEnd;
        mLineAfterEndHolds = false;
    }
    if (mStopped)
        return;
    // QuoteInQuoted at the end means the value was closed and is ended normally; only Quoted is an
    // error.
    if (mState == State::Quoted) {
        Fail(mValueLine, QStringLiteral("a quoted value is not closed."));
        return;
    }
    // Any other state is a last line without a break; a trailing separator leaves ValueStart and
    // so adds one empty value.
    if (mState != State::RecordStart && EndValue())
        EndRecord();
    // The reader stays stopped, so later Feed calls do nothing and answer false.
    mState = State::RecordStart;
    mStopped = true;
}

DelimitedRecords ReadDelimitedRecords(const QString& text, QChar separator, QChar qualifier)
{
    DelimitedRecords result;
    DelimitedRecordReader reader(separator, qualifier,
                                 [&](DelimitedRecord&& record) { result.records.push_back(std::move(record)); });
    reader.Feed(text);
    reader.Finish();
    result.count = reader.Count();
    result.error = reader.Error();
    result.errorLine = reader.ErrorLine();
    result.endLine = reader.EndLine();
    result.linesAfterEnd = reader.LinesAfterEnd();
    return result;
}

namespace {

constexpr qint64 kChunkBytes = 1 << 20;
// Lines with bytes that are not of the encoding named one by one; past these,
// counted.
constexpr size_t kNamedFaultLines = 10;

enum class FileEncoding { Utf8Marked, Utf8OrWindows1252, Windows1252, Utf16LE, Utf16BE };

// Where the text holds bytes that are not of its encoding: the lines, in
// order, and what the first such fault is.
struct EncodingFaults {
    std::vector<int> lines;
    // "Line N: ..." of the first fault.
    QString first;
    // What a further line holds, one or several: "such a byte", "such bytes".
    QString one, several;
    bool sawMultibyte = false;
};

// "Line N: ..." for a byte that is not UTF-8.
QString Utf8FaultMessage(int line, const Utf8PieceDecoder::Fault& fault)
{
    // The byte prints as two upper-case hex digits, so a byte of 9 prints as 0x09.
    return QStringLiteral("Line %1: the byte 0x%2 is not UTF-8, while the rest of the file is; correct the line or "
                          "save the file as UTF-8 again.")
        .arg(line)
        .arg(QString::number(fault.byte, 16).toUpper().rightJustified(2, u'0'));
}

// Gives the reader the decoded text, noting the line of every fault (each
// at its U+FFFD in the text; only while the reader reads: faults past the
// end of the data do not count). describe(line, fault) says what the
// file's first fault is.
template <typename Fault>
void FeedMarkingFaults(DelimitedRecordReader& reader, const QString& text, const std::vector<Fault>& faults,
                       EncodingFaults& found, QString (*describe)(int, const Fault&))
{
    // from marks where the next text to feed starts; each U+FFFD is fed with the text after it, so
    // reader.Line() read before it names its line.
    qsizetype from = 0;
    for (const Fault& fault : faults) {
        // False means an error or the end of the data: after an error later faults are not noted;
        // past the end the rest is fed only to count lines.
        if (!reader.Feed(QStringView(text).mid(from, fault.at - from))) {
            // Past the end of the data the rest is only counted.
            if (reader.EndLine() > 0)
                reader.Feed(QStringView(text).mid(fault.at));
            return;
        }
        if (found.lines.empty())
            found.first = describe(reader.Line(), fault);
        // Several faults on one line are noted once; Line() never decreases, so comparing with the
        // last entry is enough.
        if (found.lines.empty() || found.lines.back() != reader.Line())
            found.lines.push_back(reader.Line());
        from = fault.at;
    }
    reader.Feed(QStringView(text).mid(from));
}

// Reads the open file from its start in the encoding, noting bytes that are
// not UTF-8 when it is read as UTF-8, and code units that are not UTF-16
// when it is read as UTF-16. Text of one byte a character is read only up
// to the piece that holds its first NUL byte, which `nul` finds.
void ReadInEncoding(QFile& file, FileEncoding encoding, DelimitedRecordReader& reader, EncodingFaults& faults,
                    host::NulByteSearch& nul)
{
    // Starts at byte 0 on every call, since a file read as UTF-8 may be read again as
    // Windows-1252.
    file.seek(0);
    const bool utf16 = encoding == FileEncoding::Utf16LE || encoding == FileEncoding::Utf16BE;
    host::Utf16PieceDecoder utf16Decoder(encoding == FileEncoding::Utf16BE ? host::Utf16Order::BigEndian
                                                                           : host::Utf16Order::LittleEndian);
    Utf8PieceDecoder utf8;
    if (utf16) {
        faults.one = QStringLiteral("such a code unit");
        faults.several = QStringLiteral("such code units");
    } else {
        faults.one = QStringLiteral("such a byte");
        faults.several = QStringLiteral("such bytes");
    }
    bool first = true;
    for (;;) {
        QByteArray bytes = file.read(kChunkBytes);
        // atEnd tells the decoder whether this is the last piece.
        const bool atEnd = file.atEnd() || bytes.isEmpty();
        if (first) {
            first = false;
            // Only the first piece carries the byte-order mark; its 3 or 2 bytes are cut before
            // decoding or the NUL search.
            bytes.remove(0, encoding == FileEncoding::Utf8Marked ? 3 : utf16 ? 2 : 0);
        }
        if (!utf16) {
            // The NUL search sees each piece's bytes before decoding; once it finds a line,
            // reading stops without Finish and the caller refuses the file.
            nul.take(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
            if (nul.line() > 0)
                return;
        }
        switch (encoding) {
        case FileEncoding::Utf16LE:
        case FileEncoding::Utf16BE: {
            std::vector<host::Utf16PieceDecoder::Fault> pieceFaults;
            const QString text = utf16Decoder.decode(bytes, atEnd, pieceFaults);
            FeedMarkingFaults(reader, text, pieceFaults, faults, host::utf16FaultMessage);
            break;
        }
        case FileEncoding::Windows1252:
            // Every byte maps to a character here, so this read notes no faults.
            reader.Feed(DecodeWindows1252(bytes));
            break;
        case FileEncoding::Utf8Marked:
        case FileEncoding::Utf8OrWindows1252: {
            std::vector<Utf8PieceDecoder::Fault> pieceFaults;
            const QString text = utf8.Decode(bytes, atEnd, pieceFaults);
            FeedMarkingFaults(reader, text, pieceFaults, faults, Utf8FaultMessage);
            break;
        }
        }
        // After the empty line that ends the data, the rest of the file is
        // read only to count its lines.
        if ((reader.Stopped() && reader.EndLine() == 0) || atEnd)
            break;
    }
    // A fault that stopped the reader may come of the NULs further on.
    while (!utf16 && nul.line() == 0 && !file.atEnd()) {
        // Only searches the remaining bytes for NUL; nothing more is fed to the reader.
        const QByteArray bytes = file.read(kChunkBytes);
        if (bytes.isEmpty())
            break;
        nul.take(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
    // The UTF-8 decoder is used only by the two UTF-8 reads; its answer decides the caller's
    // fall-back to Windows-1252.
    faults.sawMultibyte = utf8.SawMultibyte();
    // Flushes the last record, or counts a last line after the end.
    reader.Finish();
}

QString DescribeFaults(const EncodingFaults& faults)
{
    // Called only with at least one fault line; the first is described in full, the rest listed by
    // number.
    const size_t further = faults.lines.size() - 1;
    if (further == 0)
        return faults.first;
    QStringList named;
    // Up to 10 further lines are named, then the remainder as "N more": 13 further lines give 10
    // numbers and "3 more".
    for (size_t i = 1; i < faults.lines.size() && named.size() < static_cast<qsizetype>(kNamedFaultLines); ++i)
        named.append(QString::number(faults.lines[i]));
    const size_t unnamed = further - static_cast<size_t>(named.size());
    if (unnamed > 0)
        named.append(QStringLiteral("%1 more").arg(unnamed));
    QString list = named.back();
    if (named.size() > 1)
        list = named.mid(0, named.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + named.back();
    return faults.first + (further == 1 ? QStringLiteral(" Line %1 holds %2 too.").arg(list, faults.one)
                                        : QStringLiteral(" Lines %1 hold %2 too.").arg(list, faults.several));
}

} // namespace

DelimitedRecords ReadDelimitedRecordsFile(const QString& path, QChar separator, QChar qualifier,
                                          const std::function<bool(int number)>& keep)
{
    DelimitedRecords result;
    // Every refusal puts the path before the reason and returns with no records and errorLine 0.
    auto refuse = [&](const QString& why) {
        result.error = QStringLiteral("The data file %1 %2").arg(path, why);
        return result;
    };
    const std::string notAFile = host::whyNotARegularFile(host::ASPathName(path.toStdString()));
    if (!notAFile.empty())
        return refuse(QString::fromStdString(notAFile) + '.');
    QFile file(path);
    // The size is read from the path before opening; 1 << 30 shifted right by 20 prints as 1024
    // MB.
    if (file.size() > kMaxDelimitedFileBytes)
        return refuse(QStringLiteral("is larger than %1 MB.").arg(kMaxDelimitedFileBytes >> 20));
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot be read: %1").arg(file.errorString()));
    // peek leaves the position unchanged, and ReadInEncoding seeks to 0 anyway.
    const QByteArray start = file.peek(3);
    FileEncoding encoding = FileEncoding::Utf8OrWindows1252;
    if (start.startsWith("\xEF\xBB\xBF"))
        encoding = FileEncoding::Utf8Marked;
    else if (const host::Utf16Order order = host::utf16MarkAt(start); order != host::Utf16Order::None)
        encoding = order == host::Utf16Order::BigEndian ? FileEncoding::Utf16BE : FileEncoding::Utf16LE;
    // Runs at most twice: only the unmarked UTF-8 read falls back, and the Windows-1252 read notes
    // no faults.
    for (;;) {
        result.records.clear();
        EncodingFaults faults;
        // Records that end after a byte that is not of the encoding are not
        // kept or counted: reading goes on only to find the further lines
        // with such bytes.
        int countBeforeFault = 0;
        DelimitedRecordReader reader(separator, qualifier, [&](DelimitedRecord&& record) {
            // Once a fault is noted, later records are neither counted nor kept.
            if (!faults.lines.empty())
                return;
            ++countBeforeFault;
            // keep sees every record's number, the header's 0 included; a record it rejects is
            // still counted.
            if (!keep || keep(record.number))
                result.records.push_back(std::move(record));
        });
        host::NulByteSearch nul;
        ReadInEncoding(file, encoding, reader, faults, nul);
        // A NUL outweighs everything else: all records are dropped and only its line is reported.
        if (nul.line() > 0) {
            result.records.clear();
            result.error = QString::fromStdString(host::nulByteMessage(nul.line()));
            result.errorLine = nul.line();
            return result;
        }
        if (!faults.lines.empty()) {
            // No UTF-8 character of several bytes anywhere: 8-bit text of
            // the older encoding.
            if (encoding == FileEncoding::Utf8OrWindows1252 && !faults.sawMultibyte) {
                encoding = FileEncoding::Windows1252;
                continue;
            }
            // The fault error replaces any error the reader met later, endLine stays 0, and count
            // covers only the records before the first fault.
            result.count = countBeforeFault;
            result.error = DescribeFaults(faults);
            result.errorLine = faults.lines.front();
            return result;
        }
        // Without faults the reader's own results stand, its error included.
        result.count = reader.Count();
        result.error = reader.Error();
        result.errorLine = reader.ErrorLine();
        result.endLine = reader.EndLine();
        result.linesAfterEnd = reader.LinesAfterEnd();
        return result;
    }
}
