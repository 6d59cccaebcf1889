#include "DelimitedRecords.h"

#include <QFile>
#include <QStringDecoder>

#include "DelimitedLine.h"

namespace {

constexpr qsizetype kMaxValueLength = 1 << 20;

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Past one line break at `i` (CRLF counts as one).
qsizetype SkipLineBreak(const QString& text, qsizetype i)
{
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        return i + 2;
    return i + 1;
}

QString LineError(int line, const QString& what)
{
    return QStringLiteral("Line %1: %2").arg(line).arg(what);
}

} // namespace

QString DecodeDelimitedText(std::string_view bytes)
{
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    if (data.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(data.mid(2));
    if (data.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(data.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Windows-1252: Latin-1 with the printable characters of 0x80 to 0x9F.
    static const char16_t k80to9F[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                         0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    text = QString::fromLatin1(data);
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(k80to9F[c.unicode() - 0x80]);
    return text;
}

DelimitedRecords ReadDelimitedRecords(const QString& text, QChar separator, QChar qualifier)
{
    DelimitedRecords result;
    const bool qualified = !qualifier.isNull() && qualifier != separator;
    qsizetype i = 0;
    int line = 1;
    const qsizetype size = text.size();
    auto fail = [&](int at, const QString& what) {
        result.error = LineError(at, what);
        result.errorLine = at;
    };
    while (i < size) {
        if (IsLineBreak(text[i]))
            break; // an empty line ends the data
        DelimitedRecord record;
        record.line = line;
        // One record: values up to an unquoted line break or the end.
        for (;;) {
            QString value;
            const int valueLine = line;
            bool quoted = qualified && i < size && text[i] == qualifier;
            if (quoted)
                ++i;
            for (; i < size; ++i) {
                const QChar c = text[i];
                if (quoted && c == qualifier) {
                    if (i + 1 < size && text[i + 1] == qualifier) {
                        value += qualifier;
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else if (quoted && IsLineBreak(c)) {
                    value += u'\n';
                    i = SkipLineBreak(text, i) - 1;
                    ++line;
                } else if (!quoted && (c == separator || IsLineBreak(c))) {
                    break;
                } else if (!qualified || c != qualifier) {
                    value += c;
                }
                if (value.size() > kMaxValueLength) {
                    fail(valueLine, QStringLiteral("a value is longer than 1 MB."));
                    return result;
                }
            }
            if (quoted) {
                fail(valueLine, QStringLiteral("a quoted value is not closed."));
                return result;
            }
            record.values.append(value);
            if (record.values.size() > static_cast<qsizetype>(kMaxDelimitedTokens)) {
                fail(record.line, QStringLiteral("more than %1 values.").arg(kMaxDelimitedTokens));
                return result;
            }
            if (i < size && text[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        if (!result.records.empty() && record.values.size() != result.records.front().values.size()) {
            const qsizetype columns = result.records.front().values.size();
            fail(record.line, QStringLiteral("%1 values where the first line names %2 columns.")
                                  .arg(record.values.size())
                                  .arg(columns));
            return result;
        }
        result.records.push_back(std::move(record));
        if (i < size) {
            i = SkipLineBreak(text, i);
            ++line;
        }
    }
    return result;
}

DelimitedRecords ReadDelimitedRecordsFile(const QString& path, QChar separator, QChar qualifier)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DelimitedRecords result;
        result.error = QStringLiteral("The data file %1 cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    DelimitedRecords read = ReadDelimitedRecords(DecodeDelimitedText(std::string_view(bytes.constData(), bytes.size())),
                                                 separator, qualifier);
    // Text holds no NUL bytes, but UTF-16 text holds them in every other
    // byte of its ASCII characters: without its byte-order mark it reads
    // as text with NULs in it, and fails some lines further on.
    if (!read.error.isEmpty() && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")
        && bytes.contains('\0'))
        read.error += QStringLiteral(" The file holds NUL bytes: it may be UTF-16 text without its byte-order mark;"
                                     " save it as UTF-8 or as UTF-16 with the mark.");
    return read;
}
