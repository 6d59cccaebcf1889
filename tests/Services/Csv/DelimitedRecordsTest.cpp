// Whole delimited files as records: values over line breaks, encodings, and
// faults reported with their line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include <QFile>
#include <QTemporaryDir>

#include "Services/DelimitedRecords.h"
#include "TestPaths.h"
#include "TextBytes.h"

namespace {

QList<QStringList> Values(const DelimitedRecords& read)
{
    QList<QStringList> rows;
    for (const auto& record : read.records)
        rows.append(record.values);
    return rows;
}

TEST(DelimitedRecordsTest, QualifiedValuesKeepSeparatorsQuotesAndLineBreaks)
{
    const DelimitedRecords read = ReadDelimitedRecords(
        QString::fromUtf8("Name,Note\r\n\"Ruiz, Ana\",\"said \"\"hi\"\"\"\r\n\"Zoë\",\"two\r\nlines\"\nLast,\"\"\n"), u',',
        u'"');
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(Values(read), (QList<QStringList>{{"Name", "Note"},
                                                 {"Ruiz, Ana", "said \"hi\""},
                                                 {QString::fromUtf8("Zoë"), "two\nlines"},
                                                 {"Last", ""}}));
    ASSERT_EQ(read.records.size(), 4u);
    EXPECT_EQ(read.records[3].line, 5) << "the record after a value of two lines starts on line 5";
}

TEST(DelimitedRecordsTest, EachDelimiterAndNoQualifier)
{
    struct Case {
        QChar separator;
        QChar qualifier;
        QString text;
        QList<QStringList> expected;
    } cases[] = {
        {u'\t', u'"', "a\tb\n\"x\ty\"\tz", {{"a", "b"}, {"x\ty", "z"}}},
        {u';', u'\'', "a;b\n'it''s';2", {{"a", "b"}, {"it's", "2"}}},
        {u' ', QChar(), "a b\n\"x y", {{"a", "b"}, {"\"x", "y"}}},
        {u',', QChar(), "a,b\n\"1\",\"2\"", {{"a", "b"}, {"\"1\"", "\"2\""}}},
    };
    for (const Case& c : cases) {
        const DelimitedRecords read = ReadDelimitedRecords(c.text, c.separator, c.qualifier);
        EXPECT_TRUE(read.error.isEmpty()) << c.text.toStdString() << ": " << read.error.toStdString();
        EXPECT_EQ(Values(read), c.expected) << c.text.toStdString();
    }
}

TEST(DelimitedRecordsTest, AnEmptyLineEndsTheData)
{
    const DelimitedRecords read = ReadDelimitedRecords("h1,h2\na,b\n\nc,d\n", u',', u'"');
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_EQ(Values(read), (QList<QStringList>{{"h1", "h2"}, {"a", "b"}}));
}

// The lines after the empty line are not read but counted, the same from
// text and from a file; empty ones do not count.
TEST(DelimitedRecordsTest, TheLinesAfterTheEmptyLineThatEndsTheDataAreCounted)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        int count;
        int endLine;
        int linesAfter;
    } cases[] = {
        {"one line after", "h1,h2\na,b\n\nc,d\n", 2, 3, 1},
        {"CRLF, the last line without a break", "h1,h2\r\na,b\r\n\r\nc,d\r\ne,f", 2, 3, 2},
        {"empty lines after it", "h1,h2\na,b\n\n\n\nc,d\n\n\r\n", 2, 3, 1},
        {"nothing after it", "h1,h2\na,b\n\n", 2, 3, 0},
        {"the first line empty", "\nh1,h2\na,b\n", 0, 1, 2},
        {"no empty line", "h1,h2\na,b\n", 2, 0, 0},
        {"a quoted value of two lines is not read after it", "h1,h2\n\n\"x\n\ny\",z\n", 1, 2, 2},
    };
    testsupport::ScratchFolder folder;
    for (const Case& c : cases) {
        const DelimitedRecords text = ReadDelimitedRecords(QString::fromUtf8(c.bytes), u',', u'"');
        const std::string path = folder.file("data.csv");
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(c.bytes.constData(), c.bytes.size());
        const DelimitedRecords file = ReadDelimitedRecordsFile(QString::fromStdString(path), u',', u'"');
        for (const DelimitedRecords* read : {&text, &file}) {
            const char* how = read == &text ? "text" : "file";
            EXPECT_TRUE(read->error.isEmpty()) << c.what << ", " << how << ": " << read->error.toStdString();
            EXPECT_EQ(read->count, c.count) << c.what << ", " << how;
            EXPECT_EQ(read->endLine, c.endLine) << c.what << ", " << how;
            EXPECT_EQ(read->linesAfterEnd, c.linesAfter) << c.what << ", " << how;
        }
    }
    // Over many reading pieces, with bytes that are not UTF-8 after the end:
    // they are counted, not reported.
    const std::string path = folder.file("big.csv");
    {
        std::ofstream out(path, std::ios::binary);
        out << "Name\nZo\xC3\xAB\n\n";
        for (int line = 0; line < 200000; ++line)
            out << "record " << line << " \xFF with some more text to fill the pieces\n";
    }
    const DelimitedRecords read = ReadDelimitedRecordsFile(QString::fromStdString(path), u',', u'"');
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.endLine, 3);
    EXPECT_EQ(read.linesAfterEnd, 200000);
}

TEST(DelimitedRecordsTest, FaultsStopReadingAndNameTheirLine)
{
    const QString manyValues = "h\n" + QString("v,").repeated(120) + "v\n";
    struct Case {
        QString text;
        int line;
        QString says;
        size_t recordsKept;
    } cases[] = {
        {"a,b,c\n1,2,3\n4,5\n6,7,8\n", 3, "2 values where the first line names 3 columns", 2},
        {"a,b\n1,2\n3,4,5\n", 3, "3 values where the first line names 2 columns", 2},
        {"a,b\n1,2\n\"open,3\n4,5\n", 3, "a quoted value is not closed", 2},
        {manyValues, 2, "more than 100 values", 1},
    };
    for (const Case& c : cases) {
        const DelimitedRecords read = ReadDelimitedRecords(c.text, u',', u'"');
        EXPECT_EQ(read.errorLine, c.line) << c.text.left(40).toStdString();
        EXPECT_TRUE(read.error.startsWith(QString("Line %1: ").arg(c.line))) << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(c.says)) << read.error.toStdString();
        EXPECT_EQ(read.records.size(), c.recordsKept) << c.text.left(40).toStdString();
    }
}

TEST(DelimitedRecordsTest, EncodingsByByteOrderMarkOrContent)
{
    const QString expected = QString::fromUtf8("Zoë,€");
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", QByteArray("Zo\xC3\xAB,\xE2\x82\xAC")},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBFZo\xC3\xAB,\xE2\x82\xAC")},
        {"UTF-16LE with mark", QByteArray("\xFF\xFEZ\0o\0\xEB\0,\0\xAC\x20", 12)},
        {"UTF-16BE with mark", QByteArray("\xFE\xFF\0Z\0o\0\xEB\0,\x20\xAC", 12)},
        {"Windows-1252", QByteArray("Zo\xEB,\x80")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeDelimitedText(std::string_view(c.bytes.constData(), c.bytes.size())), expected) << c.what;
    // UTF-8 with a stray byte keeps its characters; so does UTF-16 with a
    // surrogate alone, never read as "?" or dropped.
    EXPECT_EQ(DecodeDelimitedText("Zo\xC3\xAB,\xE2\x82\xAC\xFF"), expected + QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(DecodeDelimitedText(std::string_view("\xFF\xFEZ\0o\0\xEB\0,\0\xAC\x20\x00\xD8", 14)),
              expected + QChar(QChar::ReplacementCharacter));
}

// A value that holds the separator splits in two unless the qualifier is
// set to the quote around it: the error says so when a value of the line
// begins with a quote that is not the qualifier.
TEST(DelimitedRecordsTest, TooManyValuesNameTheQualifierWhenTheLineHoldsAQuote)
{
    struct Case {
        const char* text;
        QChar qualifier;
        const char* hint; // null: no word of qualifiers
    } cases[] = {
        {"Name,City\n\"Smith, John\",Boston\n", QChar(), "Double-quote (\")"},
        {"Name,City\n'Smith, John',Boston\n", QChar(), "Single-quote (')"},
        {"Name,City\n\"Smith, John\",Boston\n", u'\'', "Double-quote (\")"},
        {"Name,City\nSmith,John,Boston\n", QChar(), nullptr},
        {"Name,City\nO'Brien,Cork,IE\n", QChar(), nullptr},
        {"Name,City\n\"Smith\",\"Bo\",\"ston\"\n", u'"', nullptr},
    };
    for (const Case& c : cases) {
        const DelimitedRecords read = ReadDelimitedRecords(c.text, u',', c.qualifier);
        ASSERT_TRUE(read.error.startsWith("Line 2: 3 values where the first line names 2 columns.")) << c.text;
        EXPECT_EQ(read.error.contains("Qualifier"), c.hint != nullptr) << read.error.toStdString();
        if (c.hint)
            EXPECT_TRUE(read.error.contains(QString("with the Qualifier set to ") + c.hint)) << read.error.toStdString();
    }
}

// UTF-8 with stray bytes stays UTF-8: the records before the first line
// with such a byte read as they are, and the error names that line and the
// further ones of the data. Only text without any UTF-8 character of
// several bytes is read as Windows-1252.
TEST(DelimitedRecordsTest, StrayBytesInUtf8NameTheirLinesAndNoValueIsReadAgain)
{
    const QString greek = QString::fromUtf8("Ελληνικά 中文");
    const QByteArray greekBytes = greek.toUtf8();
    struct Case {
        const char* what;
        QByteArray bytes;
        int line; // 0: no error
        QString says;
        QList<QStringList> records;
        int count;
    } cases[] = {
        {"one stray byte after Greek", "Name,Note\n\"" + greekBytes + "\",ok\n\"one stray byte \xFF here\",x\nlast,y\n", 3,
         "Line 3: the byte 0xFF is not UTF-8, while the rest of the file is; correct the line or save the file as UTF-8 "
         "again.",
         {{"Name", "Note"}, {greek, "ok"}}, 2},
        {"the stray byte before any Greek", "Name,Note\na\x80,b\n" + greekBytes + ",c\n", 2, "Line 2: the byte 0x80",
         {{"Name", "Note"}}, 1},
        {"several lines, one inside a value over two lines",
         "Name,Note\n" + greekBytes + ",a\nb\xFE,c\nd,\"two\nlines\xFF\"\ne\xFF\xFF,f\n", 3,
         "Line 3: the byte 0xFE is not UTF-8, while the rest of the file is; correct the line or save the file as "
         "UTF-8 again. Lines 5 and 6 hold such bytes too.",
         {{"Name", "Note"}, {greek, "a"}}, 2},
        {"a byte-order mark says UTF-8", "\xEF\xBB\xBFName\nAnn\nB\xE9" "a\n", 3, "Line 3: the byte 0xE9",
         {{"Name"}, {"Ann"}}, 2},
        {"past the empty line that ends the data", "Name\n" + greekBytes + "\n\nx\xFF\n", 0, "", {{"Name"}, {greek}}, 2},
        {"Windows-1252 throughout", "Name,Note\nZo\xEB,\x80\n", 0, "",
         {{"Name", "Note"}, {QString::fromUtf8("Zoë"), QString::fromUtf8("€")}}, 2},
    };
    testsupport::ScratchFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.file("data.csv");
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(c.bytes.constData(), c.bytes.size());
        const DelimitedRecords read = ReadDelimitedRecordsFile(QString::fromStdString(path), u',', u'"');
        EXPECT_EQ(read.errorLine, c.line) << c.what << ": " << read.error.toStdString();
        EXPECT_TRUE(c.says.isEmpty() ? read.error.isEmpty() : read.error.startsWith(c.says))
            << c.what << ": " << read.error.toStdString();
        EXPECT_EQ(Values(read), c.records) << c.what;
        EXPECT_EQ(read.count, c.count) << c.what;
    }
    // Past ten further lines the rest are counted.
    QByteArray many = "Name\n" + greekBytes + "\n";
    for (int line = 3; line <= 20; ++line)
        many += "x\xFF\n";
    const std::string path = folder.file("many.csv");
    std::ofstream(path, std::ios::binary).write(many.constData(), many.size());
    const DelimitedRecords read = ReadDelimitedRecordsFile(QString::fromStdString(path), u',', u'"');
    EXPECT_TRUE(read.error.endsWith(" Lines 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 and 7 more hold such bytes too."))
        << read.error.toStdString();
}

QByteArray Utf16(const QString& text, bool bigEndian)
{
    return QByteArray::fromStdString(testsupport::utf16WithMark(text.toStdU16String(), bigEndian));
}

// UTF-16 whose surrogates lack their other half, or that ends inside a code
// unit, is refused as UTF-8 with stray bytes is: the error names the first
// line with such a unit and the further ones, the records before it stay,
// and no value is read with "?" in its place. Whole UTF-16 in either byte
// order reads as it is, a pair cut by the reading pieces included.
TEST(DelimitedRecordsTest, CodeUnitsThatAreNotUtf16NameTheirLines)
{
    const QString smiley = QString::fromUtf16(u"\xD83D\xDE00");
    struct Case {
        const char* what;
        QString text;
        const char* oddByte; // a last single byte, or null
        int line;            // 0: no error
        QString says;
        QList<QStringList> records;
    } cases[] = {
        {"surrogates alone on three lines",
         QString::fromUtf16(u"Key,Note\r\ns0,ok \xD83D\xDE00\r\n\"High \xD800 end\",x\r\nLow \xDC00 end,y\r\n"
                            u"\"Tail \xD83D\",z\r\n"),
         nullptr, 3,
         "Line 3: the code unit 0xD800 is not UTF-16 (a high surrogate without a low one after it), while the rest of "
         "the file is; correct the line or save the file as UTF-16 again. Lines 4 and 5 hold such code units too.",
         {{"Key", "Note"}, {"s0", "ok " + smiley}}},
        {"a low surrogate inside a value over two lines", QString::fromUtf16(u"Key,Note\na,\"two\nlines \xDC00\"\n"),
         nullptr, 3, "Line 3: the code unit 0xDC00 is not UTF-16 (a low surrogate without a high one before it)",
         {{"Key", "Note"}}},
        {"an odd number of bytes", "Key,Note\na,b\nc,d", "e", 3,
         "Line 3: the last byte 0x65 is not UTF-16 (half a code unit: the file holds an odd number of bytes)",
         {{"Key", "Note"}, {"a", "b"}}},
        {"past the empty line that ends the data", QString::fromUtf16(u"Key\na\n\nb \xD800\n"), nullptr, 0, "",
         {{"Key"}, {"a"}}},
        {"whole", "Key,Note\r\na," + smiley + "\r\n", nullptr, 0, "", {{"Key", "Note"}, {"a", smiley}}},
    };
    testsupport::ScratchFolder folder;
    for (const bool bigEndian : {false, true}) {
        for (const Case& c : cases) {
            QByteArray bytes = Utf16(c.text, bigEndian);
            if (c.oddByte)
                bytes += c.oddByte;
            const std::string path = folder.file("data.csv");
            std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.constData(), bytes.size());
            const DelimitedRecords read = ReadDelimitedRecordsFile(QString::fromStdString(path), u',', u'"');
            EXPECT_EQ(read.errorLine, c.line) << c.what << ": " << read.error.toStdString();
            EXPECT_TRUE(c.says.isEmpty() ? read.error.isEmpty() : read.error.startsWith(c.says))
                << c.what << ": " << read.error.toStdString();
            EXPECT_EQ(Values(read), c.records) << c.what << (bigEndian ? ", big-endian" : ", little-endian");
            EXPECT_FALSE(read.error.contains("UTF-8")) << read.error.toStdString();
        }
    }

    // A pair whose halves the reading pieces of a megabyte part.
    const qsizetype before = (qsizetype(1) << 19) - 2; // the text's units before the high half
    const QString value = QString(before - 4, u'x') + smiley;
    const QByteArray bytes = Utf16("Key\n" + value + "\n", false);
    ASSERT_EQ(bytes.mid(2 * before + 2, 2), QByteArray("\x3D\xD8")) << "the high half ends the first piece";
    const std::string path = folder.file("long.csv");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.constData(), bytes.size());
    const DelimitedRecords read = ReadDelimitedRecordsFile(QString::fromStdString(path), u',', u'"');
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(Values(read), (QList<QStringList>{{"Key"}, {value}}));
}

TEST(DelimitedRecordsTest, AFileIsReadInPiecesKeepingOnlyTheRecordsAsked)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("big.csv");
    {
        // Past several reading pieces, with a quoted value over a line break
        // and a CRLF at every line end.
        std::ofstream out(path, std::ios::binary);
        out << "Name,Note\r\n";
        for (int record = 1; record <= 60000; ++record)
            out << "n" << record << ",\"Zoë " << record << "\r\nsecond line\"\r\n";
    }
    const DelimitedRecords read =
        ReadDelimitedRecordsFile(QString::fromStdString(path), u',', u'"', [](int number) {
            return number == 0 || number == 2 || number == 59999;
        });
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.count, 60001);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[1].number, 2);
    EXPECT_EQ(read.records[1].line, 4);
    EXPECT_EQ(read.records[2].values, (QStringList{"n59999", QString::fromUtf8("Zoë 59999\nsecond line")}));
    EXPECT_EQ(read.records[2].line, 2 * 59999);
}

TEST(DelimitedRecordsTest, AFileNotUtf8IsReadAgainAsWindows1252)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("latin.csv");
    // Valid UTF-8 for more than a reading piece, then a Windows-1252 byte.
    {
        std::ofstream out(path, std::ios::binary);
        out << "a,b\n";
        for (int record = 1; record <= 200000; ++record)
            out << "x" << record << ",1\n";
        out << "Zo\xEB,\x80\n";
    }
    const DelimitedRecords read = ReadDelimitedRecordsFile(QString::fromStdString(path), u',', u'"',
                                                           [](int number) { return number > 199999; });
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.count, 200002);
    ASSERT_EQ(read.records.size(), 2u) << "the records of the first reading are not kept twice";
    EXPECT_EQ(read.records[0].values, (QStringList{"x200000", "1"}));
    EXPECT_EQ(read.records[1].values, (QStringList{QString::fromUtf8("Zoë"), QString::fromUtf8("€")}));
}

TEST(DelimitedRecordsTest, WhatIsNoRegularFileIsRefusedBeforeItIsRead)
{
    testsupport::ScratchFolder folder;
    const std::string fifo = folder.file("pipe.csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string says;
    } cases[] = {
        {fifo, "is not a regular file but a device, a pipe or a socket."},
        {"/dev/zero", "is not a regular file but a device, a pipe or a socket."},
        {folder.path().string(), "is a folder."},
        {folder.file("missing.csv"), "does not exist."},
    };
    for (const Case& c : cases) {
        // A pipe nobody writes to would block an open for ever; /dev/zero
        // never ends.
        const DelimitedRecords read = ReadDelimitedRecordsFile(QString::fromStdString(c.path), u',', u'"');
        EXPECT_EQ(read.error.toStdString(), "The data file " + c.path + " " + c.says);
        EXPECT_EQ(read.errorLine, 0);
        EXPECT_TRUE(read.records.empty());
    }
}

// UTF-16 without its byte-order mark holds NULs between the letters: it is
// refused at its first line that holds one, saying the encoding may be the
// cause. The same records with the mark read whole; a fault in a file
// without NULs says nothing of encodings.
TEST(DelimitedRecordsTest, AFaultInUtf16WithoutItsMarkNamesTheEncoding)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto read = [&](const QByteArray& bytes) {
        const QString path = folder.filePath("data.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        return ReadDelimitedRecordsFile(path, u',', u'"');
    };
    const QString text = "Name,City\r\nAnn,Graz\r\nBob,Linz\r\nCy,\"Wels, Austria\"\r\n";
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);

    const DelimitedRecords unmarked = read(utf16);
    EXPECT_FALSE(unmarked.error.isEmpty());
    EXPECT_TRUE(unmarked.error.startsWith(QString("Line %1: ").arg(unmarked.errorLine))) << unmarked.error.toStdString();
    EXPECT_TRUE(unmarked.error.contains("it may be UTF-16 text without its byte-order mark")) << unmarked.error.toStdString();

    const DelimitedRecords marked = read(QByteArray("\xFF\xFE") + utf16);
    EXPECT_TRUE(marked.error.isEmpty()) << marked.error.toStdString();
    EXPECT_EQ(marked.records.size(), 4u);

    const DelimitedRecords plain = read("Name,City\nAnn\n");
    EXPECT_TRUE(plain.error.startsWith("Line 2: ")) << plain.error.toStdString();
    EXPECT_FALSE(plain.error.contains("UTF-16")) << plain.error.toStdString();
}

} // namespace
