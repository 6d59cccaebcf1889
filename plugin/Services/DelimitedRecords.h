// Reading a whole delimited text file as records: the first line names the
// columns, every further record must hold one value per column. Unlike the
// line splitter, a qualified value may run over line breaks, and every fault
// is reported with the line it was found on.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

struct DelimitedRecord {
    // The line the record begins on, counted from 1.
    int line = 0;
    // 0 for the header line, then 1, 2, ... for the records.
    int number = 0;
    QStringList values;
};

struct DelimitedRecords {
    // records[0] is the header line (when it is kept).
    std::vector<DelimitedRecord> records;
    // How many records were read, the header line included, kept or not.
    int count = 0;
    // Empty when the whole file was read; otherwise why reading stopped
    // (the records before the faulty one stay), with the line it names
    // (0 when the file itself could not be read).
    QString error;
    int errorLine = 0;
    // The empty line that ended the data (0 when the text ran to its end or
    // an error stopped reading), and how many lines after it hold anything.
    int endLine = 0;
    int linesAfterEnd = 0;
};

// The rules below, applied to text that comes in pieces: each record is
// handed on as soon as the text holding its end has come, so a reader keeps
// only the records it wants.
class DelimitedRecordReader {
public:
    using Sink = std::function<void(DelimitedRecord&&)>;
    DelimitedRecordReader(QChar separator, QChar qualifier, Sink onRecord);

    // False once reading has stopped: an error (the rest of the text is
    // then not looked at) or the empty line that ends the data (the rest of
    // the text, and what is fed after, is only counted in lines).
    bool Feed(QStringView text);
    // The end of the text: the last record, or the error of a value left open.
    void Finish();
    bool Stopped() const { return mStopped; }
    const QString& Error() const { return mError; }
    int ErrorLine() const { return mErrorLine; }
    // The empty line that ended the data; 0 while none did.
    int EndLine() const { return mEndLine; }
    // The lines after it that hold anything.
    int LinesAfterEnd() const { return mLinesAfterEnd; }
    int Count() const { return mCount; }
    // The line the next character given would be on, counted from 1.
    int Line() const { return mLine; }

private:
    void Fail(int line, const QString& what);
    // The quote character that begins a value of the record when it is not
    // the qualifier in use; null when there is none.
    QChar UnqualifiedQuote() const;
    bool EndValue();
    void EndRecord();
    // Counts the lines past the end of the data.
    void CountAfterEnd(QStringView text);

    const QChar mSeparator;
    const QChar mQualifier;
    const bool mQualified;
    const Sink mSink;
    enum class State { RecordStart, ValueStart, Unquoted, Quoted, QuoteInQuoted } mState = State::RecordStart;
    // A CR was the last character: an LF right after it belongs to it.
    bool mAfterCR = false;
    bool mStopped = false;
    int mLine = 1;
    int mValueLine = 1;
    int mCount = 0;
    qsizetype mColumns = -1;
    QString mValue;
    DelimitedRecord mRecord;
    QString mError;
    int mErrorLine = 0;
    int mEndLine = 0;
    int mLinesAfterEnd = 0;
    // The line past the end being counted holds something.
    bool mLineAfterEndHolds = false;
};

// A data file is refused when it is larger than this.
inline constexpr std::int64_t kMaxDelimitedFileBytes = std::int64_t(1) << 30;
// No value of a data file (nor a line of the other text files read as
// records: bookmark lists, page-mark files) is longer than this; said as
// "1 MB".
inline constexpr qsizetype kMaxDelimitedValueLength = qsizetype(1) << 20;

// The file's bytes as text: a UTF-8 or UTF-16 byte-order mark decides the
// encoding; without one, text is UTF-8 unless it holds no UTF-8 character
// of several bytes and bytes that are not UTF-8, which make it Windows-1252
// (Utf8Text.h). Stray bytes in UTF-8 text, and code units that are not
// UTF-16 in UTF-16 text (host/utf16_text.h), become U+FFFD.
QString DecodeDelimitedText(std::string_view bytes);

// Splits the text into records at separator, honouring the qualifier (0 for
// none): a value that begins with it runs to the next lone qualifier, line
// breaks and separators included, and a doubled qualifier inside it stands
// for one. Line breaks may be LF, CRLF or CR; inside a value they become LF.
// Reading ends at the first empty line or the end of the text; the lines
// after an empty line are counted, not read. A record
// with more than kMaxDelimitedTokens values, a value over 1 MB, a qualified
// value that is never closed, or a record whose number of values differs
// from the header's stops reading with an error naming its line (and, when
// one of its values begins with a quote character that is not the
// qualifier, saying that the qualifier keeps separators inside quotes).
DelimitedRecords ReadDelimitedRecords(const QString& text, QChar separator, QChar qualifier);

// The same for a file, read piece by piece: only the records `keep` takes
// (by number; the header is number 0) are held, every one is counted. All
// are kept without `keep`. A path that is no regular file (a folder, a pipe,
// a device), a file larger than kMaxDelimitedFileBytes or one that cannot
// be read gives an error with line 0, before anything is read. A file that
// holds a NUL byte and no UTF-16 byte-order mark is refused, naming its
// first line that holds one as what may be UTF-16 without its mark
// (host/nul_bytes.h), and no record is kept. The encoding is that of DecodeDelimitedText; bytes that
// are not UTF-8 in UTF-8 text, and code units that are not UTF-16 in UTF-16
// text (a surrogate without its other half, a file of an odd number of
// bytes), stop reading with an error naming the first line that holds one
// and the further lines of the data that do (the records before that line
// stay, the values of every record read as they are).
DelimitedRecords ReadDelimitedRecordsFile(const QString& path, QChar separator, QChar qualifier,
                                          const std::function<bool(int number)>& keep = {});
