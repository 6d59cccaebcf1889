// CCSVFile over real files: lines and their ends, the end of the data, the
// qualifier check with its message box, and the typed token reads.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Services/Widgets/CCSVFile.h"
#include "TestPaths.h"
#include "TextBytes.h"

namespace {

// One message box as the answerer saw it; parentless records whether the box had no parent widget.
struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool parentless = false;
};

// Answers every message box that opens while it lives with its first button
// and records what it showed.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer()
    {
        // The timer fires every 10 ms, including inside the event loop a modal box runs, so a box
        // opened during a read is found as the active modal widget and answered without a user.
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                mShown.push_back({box->windowTitle(), box->text(), box->icon(), box->parent() == nullptr});
                // Clicking the first button closes the box. Which button it is does not matter,
                // because the tests check only what was shown.
                box->buttons().first()->click();
            }
        });
        mTimer.start(10);
    }
    const std::vector<ShownMessage>& Shown() const { return mShown; }
    // Clearing lets one answerer serve several cases, each of which expects exactly one new box.
    void Clear() { mShown.clear(); }

private:
    QTimer mTimer;
    std::vector<ShownMessage> mShown;
};

// Collects the tokens of each remaining line as strings. It stops at the first false ReadLine,
// which comes at the end of the file, at an empty line, or when a check halts the reading.
std::vector<std::vector<std::string>> ReadAll(CCSVFile& reader)
{
    std::vector<std::vector<std::string>> rows;
    while (reader.ReadLine()) {
        std::vector<std::string> row;
        for (int i = 0; i < reader.GetTokenCount(); ++i) {
            CString token;
            EXPECT_TRUE(reader.GetTokenString(i, token));
            row.emplace_back(static_cast<const char*>(token));
        }
        rows.push_back(row);
    }
    return rows;
}

class CCSVFileTest : public ::testing::Test {
protected:
    // Writes the bytes unchanged in binary mode to a new numbered file, so each call gets its own
    // file and never overwrites an earlier one.
    QString Write(const std::string& bytes)
    {
        const std::string path = mFolder.file("data" + std::to_string(mFiles++) + ".csv");
        std::ofstream(path, std::ios::binary) << bytes;
        return QString::fromStdString(path);
    }

    testsupport::ScratchFolder mFolder;
    int mFiles = 0;
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(CCSVFileTest, ReadsLinesUntilTheEndOrAnEmptyLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        Rows expected;
    } cases[] = {
        {"line feeds", "a;b;;c\nd\n", {{"a", "b", "", "c"}, {"d"}}},
        {"carriage returns", "1;2\r\n3;4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"no final line end", "x;y", {{"x", "y"}}},
        {"empty line ends the data", "a\n\nb\n", {{"a"}}},
        {"UTF-8 text", "Grüße;€\n", {{"Grüße", "€"}}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        CCSVFile reader;
        reader.SetFile(Write(c.bytes));
        EXPECT_EQ(ReadAll(reader), c.expected) << c.name;
    }

    CCSVFile endOfData;
    endOfData.SetFile(Write("a;b\n\nc"));
    // After ReadLine returns false at the empty line, GetTokenCount still reports 1. Callers must
    // therefore stop on the false result rather than on the token count.
    ASSERT_TRUE(endOfData.ReadLine());
    EXPECT_FALSE(endOfData.ReadLine());
    EXPECT_EQ(endOfData.GetTokenCount(), 1);
}

TEST_F(CCSVFileTest, AFileThatCannotBeOpenedGivesNoLine)
{
    CCSVFile reader;
    reader.SetFile(QString::fromStdString(mFolder.file("missing.csv")));
    // A missing file, and a reader whose SetFile was never called, both return false from their
    // first ReadLine.
    EXPECT_FALSE(reader.ReadLine());
    CCSVFile noFile;
    EXPECT_FALSE(noFile.ReadLine());

    // A new file replaces the one read before.
    reader.SetFile(Write("first\nsecond\n"));
    ASSERT_TRUE(reader.ReadLine());
    // SetFile switches files in mid-read, so ReadAll sees only "other" and not the second line of
    // the first file.
    reader.SetFile(Write("other\n"));
    EXPECT_EQ(ReadAll(reader), (Rows{{"other"}}));
}

TEST_F(CCSVFileTest, LinesOfAnyLengthAreReadWhole)
{
    // A token of 300000 characters must come back whole, with its length unchanged.
    const std::string longToken(300000, 'w');
    CCSVFile reader;
    reader.SetFile(Write("a;" + longToken + ";b\n"));
    ASSERT_TRUE(reader.ReadLine());
    ASSERT_EQ(reader.GetTokenCount(), 3);
    CString token;
    ASSERT_TRUE(reader.GetTokenString(1, token));
    EXPECT_EQ(token.GetLength(), static_cast<int>(longToken.size()));
}

TEST_F(CCSVFileTest, QualifiedLinesWithADifferentFieldCountStopTheReading)
{
    // The answerer is created before any reader, so it is already polling when the qualifier check
    // opens its box.
    MessageBoxAnswerer answerer;
    CCSVFile consistent;
    consistent.SetSeparator(',');
    consistent.SetQualifier('\'');
    // Every line splits into three fields here, so the check passes even with a qualified comma, a
    // qualified field and an empty qualified field.
    consistent.SetFile(Write("'a,1',b,c\nd,'e',f\ng,h,''\n"));
    EXPECT_EQ(ReadAll(consistent), (Rows{{"a,1", "b", "c"}, {"d", "e", "f"}, {"g", "h", ""}}));
    EXPECT_TRUE(answerer.Shown().empty());

    CCSVFile varying;
    varying.SetSeparator(',');
    varying.SetQualifier('\'');
    varying.SetFile(Write("a,b,c\n'x,y',z\nnever,read,here\n"));
    // The first line sets three fields. The second, holding a qualified field, splits into two, so
    // the second ReadLine shows one error box and returns false, and the third line is never read.
    EXPECT_TRUE(varying.ReadLine());
    EXPECT_FALSE(varying.ReadLine());
    ASSERT_EQ(answerer.Shown().size(), 1u);
    const ShownMessage& shown = answerer.Shown().front();
    EXPECT_EQ(shown.title, "Error");
    EXPECT_EQ(shown.text, "The current qualifier settings are wrong, data processing halted, please check qualifier "
                          "settings and try again.");
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_TRUE(shown.parentless);

    // Without a qualifier varying counts are accepted.
    CCSVFile plain;
    plain.SetSeparator(',');
    plain.SetFile(Write("a,b,c\nx,y\n"));
    EXPECT_EQ(ReadAll(plain), (Rows{{"a", "b", "c"}, {"x", "y"}}));

    // Counting again from the first line.
    CCSVFile restarted;
    restarted.SetSeparator(',');
    restarted.SetQualifier('\'');
    restarted.SetFile(Write("a,b\nc\n"));
    EXPECT_TRUE(restarted.ReadLine());
    // ClearNumOfLines drops the remembered field count, so the one-field second line is taken as a
    // new first line and no further box opens.
    restarted.ClearNumOfLines();
    EXPECT_TRUE(restarted.ReadLine());
    EXPECT_EQ(answerer.Shown().size(), 1u);
}

// UTF-16 with its byte-order mark reads as UTF-8 does, in either byte order;
// a surrogate without its other half, or a file cut inside a code unit, is
// refused whole with a message naming its line, and no line is read (not
// one with "?" in its place).
TEST_F(CCSVFileTest, Utf16ThatIsNotWholeIsRefusedNamingItsLine)
{
    using testsupport::utf16WithMark;
    MessageBoxAnswerer answerer;
    for (const bool bigEndian : {false, true}) {
        CCSVFile whole;
        whole.SetSeparator(',');
        // The text holds a whole surrogate pair, which must come out as the four UTF-8 bytes of
        // one character in both byte orders.
        whole.SetFile(Write(utf16WithMark(u"/docs/a.pdf,first\r\n/docs/\xD83D\xDE00.pdf\n", bigEndian)));
        EXPECT_EQ(ReadAll(whole), (Rows{{"/docs/a.pdf", "first"}, {"/docs/\xF0\x9F\x98\x80.pdf"}}));
    }
    EXPECT_TRUE(answerer.Shown().empty());

    struct Case {
        std::string bytes;
        const char* says;
    } cases[] = {
        {utf16WithMark(u"/docs/a.pdf\r\n/docs/High \xD800 end.pdf\r\n", false),
         "Line 2: the code unit 0xD800 is not UTF-16 (a high surrogate without a low one after it), while the rest of "
         "the file is; correct the line or save the file as UTF-16 again."},
        {utf16WithMark(u"/docs/a.pdf\n/docs/b.pdf\nLow \xDC00 end\n", true),
         "Line 3: the code unit 0xDC00 is not UTF-16 (a low surrogate without a high one before it)"},
        {utf16WithMark(u"/docs/a.pdf\n", false) + "x",
         "Line 2: the last byte 0x78 is not UTF-16 (half a code unit: the file holds an odd number of bytes)"},
    };
    for (const Case& c : cases) {
        const QString path = Write(c.bytes);
        CCSVFile reader;
        reader.SetSeparator(',');
        reader.SetFile(path);
        // A refused file yields no rows at all, not even its valid first line.
        EXPECT_TRUE(ReadAll(reader).empty()) << c.says;
        // A further ReadLine returns false again without a second box, since the size check below
        // allows exactly one.
        EXPECT_FALSE(reader.ReadLine()) << "refused for good, told once";
        ASSERT_EQ(answerer.Shown().size(), 1u) << c.says;
        const ShownMessage shown = answerer.Shown().back();
        EXPECT_EQ(shown.title, "Error");
        EXPECT_EQ(shown.icon, QMessageBox::Critical);
        // The message starts with the file path and a fixed sentence, followed by the case's text
        // naming the line and the unit or byte at fault.
        EXPECT_TRUE(shown.text.startsWith("The file " + path + " was not read. " + c.says)) << shown.text.toStdString();
        // Clearing lets the next case check for its own single box.
        answerer.Clear();
    }
}

TEST_F(CCSVFileTest, TokensReadAsNumbers)
{
    CCSVFile reader;
    // The line holds six tokens, the last one empty after the final separator.
    reader.SetFile(Write("3.5;3,5;3.5x;x7;-12;\n"));
    ASSERT_TRUE(reader.ReadLine());
    ASSERT_EQ(reader.GetTokenCount(), 6);
    struct Case {
        int index;
        bool isNumber;
        double number;
        long integer;
    } cases[] = {
        {0, true, 3.5, 3}, {1, false, 0, 3}, {2, false, 0, 3}, {3, false, 0, 0}, {4, true, -12, -12}, {5, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Outputs start at 99, so the checks show that a failed double read still writes 0.
        // GetTokenInt succeeds on every token and keeps the leading digits: 3,5 and 3.5x give 3,
        // and x7 gives 0.
        double number = 99;
        long integer = 99;
        EXPECT_EQ(reader.GetTokenDouble(c.index, number), c.isNumber) << c.index;
        EXPECT_EQ(number, c.number) << c.index;
        EXPECT_TRUE(reader.GetTokenInt(c.index, integer)) << c.index;
        EXPECT_EQ(integer, c.integer) << c.index;
    }

    CString out("unchanged");
    double number = 1;
    long integer = 1;
    // Index 6 is one past the last token, and -1 is negative. All three getters return false and
    // leave their outputs as they were.
    EXPECT_FALSE(reader.GetTokenString(6, out));
    EXPECT_FALSE(reader.GetTokenString(-1, out));
    EXPECT_FALSE(reader.GetTokenDouble(6, number));
    EXPECT_FALSE(reader.GetTokenInt(6, integer));
    EXPECT_STREQ(out, "unchanged");
    EXPECT_EQ(number, 1);
    EXPECT_EQ(integer, 1);
}

} // namespace
