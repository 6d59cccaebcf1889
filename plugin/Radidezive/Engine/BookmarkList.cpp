/*
 * Turns a tab- or comma-separated bookmark list into rows of level, title, fit, page and zoom.
 * Each line that was skipped, changed or read in an unusual way gets a message. SplitLines cuts
 * the bytes into lines up to the first empty one, and ListReader::Read walks them, joining a
 * quoted title that runs over several lines in a comma list. AddRow then checks and clamps each
 * field of a row. ReadBookmarkList checks the file's type, kind and size and decodes its text
 * before handing it to ReadBookmarkListBytes.
 */
#include "Radidezive/Engine/BookmarkList.h"

#include <QFile>
#include <QUtf8StringView>
#include <algorithm>

#include "Services/DelimitedLine.h"
#include "Services/DelimitedRecords.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "Radidezive/Engine/ImportBookmarks.h"
#include "host/files.h"
#include "host/user_text.h"

namespace {

// These are the largest zoom percentage a row keeps and the largest fit code. A fit code c is
// stored as fitIndex c + 1.
constexpr long kLargestZoom = 4800;
constexpr long kLargestFitCode = 7;

// A number field as atoi reads it, and whether the field is that whole
// number and nothing else (blanks around it aside).
struct NumberField {
    long value = 0;
    bool whole = false;
    bool blank = true;
    QString text;
};

NumberField ReadNumber(const std::string& field)
{
    NumberField number;
    // Only spaces and tabs count as blanks here. A field of nothing else stays `blank`, with value
    // 0.
    size_t begin = field.find_first_not_of(" \t");
    size_t end = field.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return number;
    number.blank = false;
    const std::string trimmed = field.substr(begin, end - begin + 1);
    number.text = QString::fromStdString(trimmed);
    // The value is read from the untrimmed field, while `whole` requires an optional sign followed
    // by digits only. So " 12 " is whole, but "3a" and a lone "-" are not.
    number.value = ReadLeadingInt(field.c_str());
    size_t digits = trimmed[0] == '-' || trimmed[0] == '+' ? 1 : 0;
    number.whole = digits < trimmed.size() && trimmed.find_first_not_of("0123456789", digits) == std::string::npos;
    return number;
}

// Nothing but blanks and separators.
bool IsBlank(const std::string& line, char separator)
{
    // Carriage returns and the separator itself also count as blank, so ",," in a comma list is a
    // blank line.
    for (const char byte : line)
        if (byte != ' ' && byte != '\t' && byte != '\r' && byte != separator)
            return false;
    return true;
}

// The lines of the file as UTF-8, each with whether it had to be read as
// Latin-1, up to (not including) the first empty line.
struct ListLines {
    std::vector<std::string> text;
    std::vector<bool> latin1;
    // Lines longer than kMaxDelimitedValueLength bytes: not kept (their
    // text is empty) and skipped.
    std::vector<bool> tooLong;
    // The empty line that ends the list (1-based), and how many lines that
    // are not empty come after it; 0 when the list runs to the end.
    int endLine = 0;
    int unread = 0;
};

ListLines SplitLines(const QByteArray& bytes)
{
    ListLines lines;
    // A UTF-8 byte order mark at the start is dropped.
    qsizetype position = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    bool ended = false;
    while (position < bytes.size()) {
        qsizetype next = bytes.indexOf('\n', position);
        // The last line need not end in a newline. After a final newline the loop simply stops, so
        // a trailing newline is not taken for the empty line that ends the list.
        const bool last = next < 0;
        if (last)
            next = bytes.size();
        qsizetype length = next - position;
        if (length > 0 && bytes[position + length - 1] == '\r')
            --length;
        const QByteArrayView line(bytes.constData() + position, length);
        position = next + 1;
        // After the list's end only non-empty lines are counted, for the closing note.
        if (ended) {
            if (!line.isEmpty())
                ++lines.unread;
            continue;
        }
        if (line.isEmpty()) {
            ended = true;
            // Lines are numbered from 1, so two lines followed by an empty one give endLine 3.
            lines.endLine = static_cast<int>(lines.text.size()) + 1;
            continue;
        }
        // A too-long line still takes a place in all three vectors, so index + 1 stays the line's
        // number in the file.
        if (line.size() > kMaxDelimitedValueLength) {
            lines.text.emplace_back();
            lines.latin1.push_back(false);
            lines.tooLong.push_back(true);
            continue;
        }
        lines.tooLong.push_back(false);
        // Each line is judged on its own. One that is not valid UTF-8 is converted from Latin-1
        // and flagged for a note.
        const bool utf8 = QUtf8StringView(line.constData(), line.size()).isValidUtf8();
        lines.text.push_back(utf8 ? line.toByteArray().toStdString()
                                  : QString::fromLatin1(line.constData(), line.size()).toUtf8().toStdString());
        lines.latin1.push_back(!utf8);
    }
    return lines;
}

// A comma list's title that opens with a double quote, read up to its
// closing quote: doubled quotes stand for one, a line end inside for a
// blank.
struct QuotedTitle {
    enum Outcome { Read, Unclosed, NotClosedBeforeComma } outcome = Unclosed;
    std::string title;
    // The fields after the title.
    std::vector<std::string> rest;
    // How many lines the row takes (more than one when the title runs on).
    size_t lineCount = 1;
};

// A quoted title may run on over this many lines in all; a quote left
// open is not looked for further (nor is every later line read again for
// each such quote).
constexpr size_t kLongestTitleLines = 16;

// `titleStart` is the offset of the opening quote, and reading begins just after it. When a line
// runs out, the next line is joined with a blank.
QuotedTitle ReadQuotedTitle(const ListLines& lines, size_t first, size_t titleStart)
{
    QuotedTitle quoted;
    size_t index = first;
    const std::string* text = &lines.text[index];
    size_t at = titleStart + 1;
    for (;;) {
        if (at >= text->size()) {
            // The title may take at most kLongestTitleLines lines. Starting on index 4, reaching
            // the end of index 19 gives 19 + 1 - 4 = 16, so the quote stays Unclosed. It also
            // stays Unclosed at the last line of the list.
            if (index + 1 >= lines.text.size() || index + 1 - first >= kLongestTitleLines)
                return quoted;
            ++index;
            text = &lines.text[index];
            quoted.title += ' ';
            at = 0;
            continue;
        }
        const char byte = (*text)[at];
        if (byte != '"') {
            quoted.title += byte;
            ++at;
            continue;
        }
        // Two quotes in a row are one quote in the title, not its end.
        if (at + 1 < text->size() && (*text)[at + 1] == '"') {
            quoted.title += '"';
            at += 2;
            continue;
        }
        // The closing quote: the line ends or a comma follows.
        ++at;
        if (at < text->size() && (*text)[at] != ',') {
            quoted.outcome = QuotedTitle::NotClosedBeforeComma;
            return quoted;
        }
        if (at < text->size())
            quoted.rest = SplitDelimitedLine(std::string_view(*text).substr(at + 1), ',', 0);
        quoted.outcome = QuotedTitle::Read;
        quoted.lineCount = index - first + 1;
        return quoted;
    }
}

class ListReader {
public:
    ListReader(char separator, int pageCount) : mSeparator(separator), mPageCount(pageCount) {}

    // Read moves its result out at the end, so a reader serves one call.
    BookmarkListReading Read(const QByteArray& bytes)
    {
        const ListLines lines = SplitLines(bytes);
        for (size_t index = 0; index < lines.text.size();) {
            const int line = static_cast<int>(index) + 1;
            if (lines.tooLong[index]) {
                Note(line, "is longer than 1 MB; it is skipped.", false);
                ++index;
                continue;
            }
            if (lines.latin1[index])
                Note(line, "is not UTF-8 text; it was read as Latin-1.", false);
            std::vector<std::string> fields = SplitDelimitedLine(lines.text[index], mSeparator, 0);
            size_t used = 1;
            // Only a comma list's second field is checked for an opening quote. Its offset is
            // taken as the first field's length plus one for the comma.
            if (mSeparator == ',' && fields.size() >= 2 && !fields[1].empty() && fields[1][0] == '"') {
                const QuotedTitle quoted = ReadQuotedTitle(lines, index, fields[0].size() + 1);
                // An unclosed quote skips only its first line; the lines it would have run over
                // are read as rows of their own.
                if (quoted.outcome == QuotedTitle::Unclosed) {
                    Note(line, "the title's opening quote is not closed; the line is skipped.");
                    ++index;
                    continue;
                }
                if (quoted.outcome == QuotedTitle::NotClosedBeforeComma) {
                    // The fields stay as SplitDelimitedLine gave them.
                    Note(line, "the title's quotes do not close before a comma; the title was read as it stands.");
                } else {
                    used = quoted.lineCount;
                    for (size_t more = index + 1; more < index + used; ++more)
                        if (lines.latin1[more])
                            Note(static_cast<int>(more) + 1, "is not UTF-8 text; it was read as Latin-1.", false);
                    if (used > 1)
                        Note(line, QString("the quoted title runs on to line %1; it was read whole, each line end "
                                           "as a blank.")
                                       .arg(line + static_cast<int>(used) - 1));
                    else
                        Note(line, "the title in quotes was read whole, without its quotes.");
                    // The row becomes the level, the joined title, then the fields after the
                    // quote. The blank check in AddRow still looks only at the first line's text.
                    fields.resize(1);
                    fields.push_back(quoted.title);
                    fields.insert(fields.end(), quoted.rest.begin(), quoted.rest.end());
                }
            }
            AddRow(line, fields, lines.text[index]);
            // The lines that a run-on title took are consumed along with it.
            index += used;
        }
        // The note about the ending empty line comes only when some non-empty line follows it.
        if (lines.endLine > 0 && lines.unread > 0)
            Note(lines.endLine, QString("is empty: the list ends there, and the %1 line(s) after it are not read.")
                                    .arg(lines.unread),
                 false);
        return std::move(mReading);
    }

private:
    // "Line N: what" or, for a sentence about the line itself, "Line N what".
    void Note(int line, const QString& what, bool colon = true)
    {
        mReading.messages.append(QString("Line %1%2 ").arg(line).arg(colon ? ":" : "") + what);
    }

    void AddRow(int line, const std::vector<std::string>& fields, const std::string& text)
    {
        if (IsBlank(text, mSeparator)) {
            Note(line, "is blank; it is skipped.", false);
            return;
        }
        if (fields.size() < 2) {
            Note(line, "has no title (a bookmark needs a level and a title); it is skipped.", false);
            return;
        }
        if (fields[1].size() > static_cast<size_t>(kMaxDelimitedValueLength)) {
            Note(line, "the title is longer than 1 MB; the line is skipped.");
            return;
        }
        BookmarkListRow row;
        row.line = line;
        const NumberField level = ReadNumber(fields[0]);
        row.level = level.value;
        if (!level.whole)
            Note(line, QString("the level \"%1\" is not a whole number; it was read as %2.")
                           .arg(level.text, QString::number(level.value)));
        // The value read is what is checked, so a field that reads as -1 without being a whole
        // number is skipped too.
        if (row.level == -1) {
            Note(line, "has level -1; it is skipped.", false);
            return;
        }
        // Levels below -1 go to the top, and those past kDeepestListLevel go to that level. This
        // happens before the gap to the previous row is judged.
        if (row.level < -1) {
            Note(line, QString("level %1 is below 0; the bookmark was put at the top level.").arg(row.level));
            row.level = 0;
        } else if (row.level > kDeepestListLevel) {
            Note(line, QString("level %1 is deeper than the %2 levels an outline holds; the bookmark was put at "
                               "level %3.")
                           .arg(row.level)
                           .arg(kDeepestListLevel + 1)
                           .arg(kDeepestListLevel));
            row.level = kDeepestListLevel;
        }
        // A row more than one level below the previous row's gets a note saying how many levels
        // lie between. After level 1, a row at level 4 gives 2. Before any row mPreviousLevel is
        // -1, so a first row at level 2 also gives 2. Skipped rows never change mPreviousLevel.
        if (row.level > mPreviousLevel + 1) {
            const long filled = row.level - mPreviousLevel - 1;
            const QString above = QString("%1 empty-titled bookmark%2 %3 put above it.")
                                      .arg(filled)
                                      .arg(filled == 1 ? "" : "s")
                                      .arg(filled == 1 ? "was" : "were");
            if (mPreviousLevel < 0)
                Note(line, QString("the first bookmark is at level %1; ").arg(row.level) + above);
            else
                Note(line, QString("level %1 follows level %2; ").arg(row.level).arg(mPreviousLevel) + above);
        }
        mPreviousLevel = row.level;
        row.title = fields[1];

        long fitCode = 0;
        if (fields.size() > 2) {
            const NumberField fit = ReadNumber(fields[2]);
            // A fit that is not a whole number is still used when the value it reads lies from 0
            // to 7; otherwise fit 0 is used. A blank fit field gives 0 without a note.
            const bool inRange = fit.value >= 0 && fit.value <= kLargestFitCode;
            fitCode = inRange ? fit.value : 0;
            if (!fit.blank && !fit.whole)
                Note(line, QString("the fit \"%1\" is not a whole number; fit %2 was used.").arg(fit.text, QString::number(fitCode)));
            else if (!fit.blank && !inRange)
                Note(line, QString("fit %1 is not a code from 0 to 7; fit 0 (XYZ) was used.").arg(fit.text));
        }
        // fitIndex runs from 1 to 8; it is set to 0 below for an unusable zoom with fit code 0.
        row.fitIndex = fitCode + 1;

        long page = 1;
        if (fields.size() > 3) {
            const NumberField number = ReadNumber(fields[3]);
            // The page is at least 1. A page past a known page count is noted, but the row is kept
            // with that page.
            page = std::max(1L, number.value);
            if (number.blank)
                page = 1;
            else if (!number.whole)
                Note(line, QString("the page \"%1\" is not a whole number; the bookmark goes to page %2.")
                               .arg(number.text, QString::number(page)));
            else if (number.value < 1)
                Note(line, QString("page %1 is below 1; the bookmark goes to page 1.").arg(number.text));
            if (mPageCount >= 0 && page > mPageCount)
                Note(line, QString("page %1 is past the last page (%2); the bookmark has no destination.")
                               .arg(number.whole ? number.text : QString::number(page), QString::number(mPageCount)));
        }
        // pageIndex counts from 0, so a row with fewer than four fields points at index 0.
        row.pageIndex = page - 1;

        if (fields.size() > 4) {
            const NumberField zoom = ReadNumber(fields[4]);
            const bool usable = zoom.whole && zoom.value >= 1 && zoom.value <= kLargestZoom;
            // A zoom that is not a whole number is kept as -1. Its note comes only for fit code 0,
            // the only fit for which the zoom is reported.
            row.zoomPercent = zoom.whole ? zoom.value : -1;
            if (fitCode == 0 && !zoom.blank && !usable)
                Note(line, QString("the zoom \"%1\" is not a whole percentage from 1 to %2; the viewer's zoom is "
                                   "kept.")
                               .arg(zoom.text, QString::number(kLargestZoom)));
        }
        // Fit code 0 with a zoom outside 1 to kLargestZoom leaves fitIndex 0. A zoom of "150"
        // keeps fitIndex 1, while "abc" (zoom -1) does not.
        if (row.fitIndex == 1 && (row.zoomPercent < 1 || row.zoomPercent > kLargestZoom))
            row.fitIndex = 0;
        mReading.rows.push_back(std::move(row));
    }

    const char mSeparator;
    // A negative page count means none is known, and then no page is called past the end.
    const int mPageCount;
    // It is -1 before any row, so a first row at level 0 needs no filling.
    long mPreviousLevel = -1;
    BookmarkListReading mReading;
};

} // namespace

BookmarkListReading ReadBookmarkListBytes(const QByteArray& bytes, char separator, int pageCount)
{
    // Each call uses a fresh reader, since Read moves out its result.
    return ListReader(separator, pageCount).Read(bytes);
}

BookmarkListReading ReadBookmarkList(const QString& path, int pageCount)
{
    BookmarkListReading reading;
    const int type = GetFileType(path);
    // Only files that GetFileType places as tab or comma lists are read. The type also chooses the
    // separator below.
    if (type != kFileTypeTabList && type != kFileTypeCommaList) {
        reading.error = QString("%1 is not a bookmark list (*.csv or *.txt).").arg(path);
        return reading;
    }
    const std::string notAFile = host::whyNotARegularFile(host::ASPathName(path.toStdString()));
    if (!notAFile.empty()) {
        reading.error = QString("The bookmark list %1 %2.").arg(path, QString::fromStdString(notAFile));
        return reading;
    }
    QFile file(path);
    // The size is checked before the file is opened. The message gives the limit in MB by shifting
    // out 20 bits.
    if (file.size() > kMaxDelimitedFileBytes) {
        reading.error = QString("The bookmark list %1 is larger than %2 MB.").arg(path).arg(kMaxDelimitedFileBytes >> 20);
        return reading;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reading.error = QString("The bookmark list %1 cannot be read: %2.").arg(path, file.errorString());
        return reading;
    }
    QByteArray bytes = file.readAll();
    const host::UserText text =
        host::decodeUserText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // The raw bytes are let go once decoded, so they are not held while the list is read.
    bytes = QByteArray();
    // When decodeUserText cannot read the text, userTextRefusal words the error and no rows are
    // read.
    if (!text.read()) {
        reading.error = QString::fromStdString(host::userTextRefusal("The bookmark list " + path.toStdString(), text));
        return reading;
    }
    return ReadBookmarkListBytes(QByteArray::fromStdString(text.text), type == kFileTypeCommaList ? ',' : '\t',
                                 pageCount);
}
