// Reading a whole delimited text file as records: the first line names the
// columns, every further record must hold one value per column. Unlike the
// line splitter, a qualified value may run over line breaks, and every fault
// is reported with the line it was found on.
#pragma once

#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

struct DelimitedRecord {
    // The line the record begins on, counted from 1.
    int line = 0;
    QStringList values;
};

struct DelimitedRecords {
    // records[0] is the header line.
    std::vector<DelimitedRecord> records;
    // Empty when the whole file was read; otherwise why reading stopped
    // (the records before the faulty one stay), with the line it names.
    QString error;
    int errorLine = 0;
};

// The file's bytes as text: a UTF-8 or UTF-16 byte-order mark decides the
// encoding; without one, valid UTF-8 is read as UTF-8 and anything else as
// Windows-1252.
QString DecodeDelimitedText(std::string_view bytes);

// Splits the text into records at separator, honouring the qualifier (0 for
// none): a value that begins with it runs to the next lone qualifier, line
// breaks and separators included, and a doubled qualifier inside it stands
// for one. Line breaks may be LF, CRLF or CR; inside a value they become LF.
// Reading ends at the first empty line or the end of the text. A record
// with more than kMaxDelimitedTokens values, a value over 1 MB, a qualified
// value that is never closed, or a record whose number of values differs
// from the header's stops reading with an error naming its line.
DelimitedRecords ReadDelimitedRecords(const QString& text, QChar separator, QChar qualifier);

// The same for a file; a file that cannot be read gives an error with line 0.
// An error in a file that holds NUL bytes and no byte-order mark says it may
// be UTF-16 without its mark.
DelimitedRecords ReadDelimitedRecordsFile(const QString& path, QChar separator, QChar qualifier);
