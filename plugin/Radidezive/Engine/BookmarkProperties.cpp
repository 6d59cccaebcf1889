/*
 * Changes bookmark titles, colours, styles and action views in one walk. changePropertiesOnLevel
 * reads the run's settings from the cabinet once. ChangeBelow then applies setAppearance, setCase
 * and setActions to each bookmark of the chosen level, or to every bookmark. Case changes are made
 * on Qt strings. When a title holds an exclude entry, they are made word by word, so those words
 * keep their letters.
 */
#include "Radidezive/Engine/BookmarkProperties.h"

#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Engine/BookmarkWalk.h"

namespace {

// Combining marks count as word characters, so an accent after a letter never starts a new word.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }

// The character at `i` as the first letter of a word: upper case, except
// that a character whose upper case is several letters (the ligature "ﬁ"
// becomes "FI", "ß" becomes "SS") keeps only the first of them in upper
// case ("Fi", "Ss").
void CapitalizeAt(QString& text, qsizetype i)
{
    // A surrogate pair is handled as one character; a high surrogate at the very end is taken
    // alone.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QString upper = text.mid(i, length).toUpper();
    const qsizetype first = upper.size() > 1 && upper[0].isHighSurrogate() ? 2 : 1;
    if (upper.size() > first)
        upper = upper.left(first) + upper.mid(first).toLower();
    text.replace(i, length, upper);
}

// Lowers everything, then capitalises the first character and each word character that follows a
// non-word one: "hello-world o'neil" gives "Hello-World O'Neil". The size is read on each pass
// because a capital can be longer than its letter.
QString TitleCased(const QString& text)
{
    QString result = text.toLower();
    for (qsizetype i = 0; i < result.size(); ++i)
        if (i == 0 || (IsWordChar(result[i]) && !IsWordChar(result[i - 1])))
            CapitalizeAt(result, i);
    return result;
}

QString Changed(const QString& text, int caseIndex)
{
    switch (caseIndex) {
    case kLowerCase:
        return text.toLower();
    case kUpperCase:
        return text.toUpper();
    case kTitleCase:
        return TitleCased(text);
    // Only the first character is capitalised: "HELLO World" gives "Hello world".
    case kSentenceCase: {
        QString result = text.toLower();
        if (!result.isEmpty())
            CapitalizeAt(result, 0);
        return result;
    }
    default:
        return text;
    }
}

// Entries are matched as substrings, not as whole words.
bool HoldsExcluded(const QString& text, const QStringList& exclude, Qt::CaseSensitivity cs)
{
    for (const QString& entry : exclude)
        if (text.contains(entry, cs))
            return true;
    return false;
}

} // namespace

QString ChangeTitleCase(const QString& title, int caseIndex, const QStringList& exclude, bool caseSensitive)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!HoldsExcluded(title, exclude, cs))
        return Changed(title, caseIndex);
    // Empty parts are kept so that runs of spaces come back unchanged after the join. Each word is
    // changed alone, so sentence case then capitalises every word: with exclude {"PDF"}, "the PDF
    // guide" in title or sentence case gives "The PDF Guide".
    QStringList words = title.split(u' ', Qt::KeepEmptyParts);
    for (QString& word : words)
        if (!HoldsExcluded(word, exclude, cs))
            word = Changed(word, caseIndex);
    return words.join(u' ');
}

void setCase(const host::PDBookmark& bookmark, host::ASCabinet cabinet, const host::PDDoc&, const QStringList& exclude)
{
    // Without these keys the title is lowered, and exclude entries match regardless of case.
    const int caseIndex = cabinet->getInteger(kCaseIndex, 0);
    const bool caseSensitive = cabinet->getBoolean(kCaseSensitive, false);
    const std::string utf8 = host::bookmarkTitle(bookmark);
    const QString title = QString::fromStdString(utf8);
    const QString changed = ChangeTitleCase(title, caseIndex, exclude, caseSensitive);
    if (changed != title)
        host::setBookmarkTitle(bookmark, changed.toStdString());
}

namespace {

// What one run changes, read from the cabinet once.
struct PropertiesRun {
    // True changes every bookmark below the starting one; false changes only those at `level`.
    bool all;
    // Compared with the walk's depth, which counts from the `depth` given to ChangeBelow.
    int level;
    bool appearance;
    bool titleCase;
    bool actions;
};

// The starting bookmark itself is never changed. With depth 0 and level 2, bookmarks at depth 1
// are only passed through, those at depth 2 are changed, and the ones below them are skipped.
void ChangeBelow(const host::PDBookmark& bookmark, const host::PDDoc& doc, host::ASCabinet cabinet,
                 const QStringList& exclude, int depth, const PropertiesRun& run)
{
    bookmarkwalk::ParentsFirst(bookmark, depth, [&](const host::PDBookmark& item, int itemDepth) {
        if (itemDepth == depth)
            return bookmarkwalk::Below::Visit;
        if (run.all || itemDepth == run.level) {
            if (run.appearance)
                setAppearance(item, cabinet);
            if (run.titleCase)
                setCase(item, cabinet, doc, exclude);
            if (run.actions)
                setActions(item, doc, cabinet);
        }
        // Below the one level asked for nothing changes.
        return run.all || itemDepth < run.level ? bookmarkwalk::Below::Visit : bookmarkwalk::Below::Skip;
    });
}

} // namespace

void changePropertiesOnLevel(const host::PDBookmark& bookmark, const host::PDDoc& doc, host::ASCabinet cabinet,
                             const QStringList& exclude, int depth)
{
    // With a cabinet holding none of the keys, all defaults to true but no change is selected, so
    // nothing changes.
    if (!cabinet)
        return;
    const PropertiesRun run{cabinet->getBoolean(kPropertiesBmkAll, true), cabinet->getInteger(kPropertiesBmkLevel, 0),
                            cabinet->getBoolean(kAppearenceChecked, false), cabinet->getBoolean(kCaseChecked, false),
                            cabinet->getBoolean(kActionChecked, false)};
    ChangeBelow(bookmark, doc, cabinet, exclude, depth, run);
}
