#include "host/text_edit_contents.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace host {

namespace {

constexpr const char* kGivenProperty = "host.givenText";

// The text's lines and the break after each but the last, split where the
// document's plain text import ends a block: at CR LF, LF, CR, the paragraph
// separator and the two frame marks.
struct Lines {
    QStringList lines;
    QStringList breaks;
};

bool EndsABlock(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

Lines LinesOf(const QString& text)
{
    Lines split;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!EndsABlock(text[i]))
            continue;
        const qsizetype width = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        split.lines << text.mid(start, i - start);
        split.breaks << text.mid(i, width);
        i += width - 1;
        start = i + 1;
    }
    split.lines << text.mid(start);
    return split;
}

QStringList LinesOf(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

} // namespace

void rememberGivenText(QTextDocument& document, const QString& given)
{
    document.setProperty(kGivenProperty, given);
}

QString textAsGiven(const QTextDocument& document)
{
    const QString given = document.property(kGivenProperty).toString();
    const Lines before = LinesOf(given);
    const QStringList now = LinesOf(document);
    if (now == before.lines)
        return given;
    // The lines at the start that are as they were given keep the breaks
    // after them, and the lines at the end those before them, where that
    // break is not one the lines at the start kept already; the other
    // breaks are new, and line feeds.
    const qsizetype shorter = std::min(now.size(), before.lines.size());
    qsizetype head = 0;
    while (head < shorter && now[head] == before.lines[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && now[now.size() - 1 - tail] == before.lines[before.lines.size() - 1 - tail])
        ++tail;
    const qsizetype shift = now.size() - before.lines.size();
    QString text = now.front();
    for (qsizetype end = 0; end + 1 < now.size(); ++end) {
        if (end < head && end < before.breaks.size())
            text += before.breaks[end];
        else if (end + 1 >= now.size() - tail && end - shift >= head)
            text += before.breaks[end - shift];
        else
            text += u'\n';
        text += now[end + 1];
    }
    return text;
}

} // namespace host
