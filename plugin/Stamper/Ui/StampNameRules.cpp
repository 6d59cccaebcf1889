/*
 * Applies the naming and page-text rules the dialogs share. A name is checked against the
 * forbidden-character list. A page text passes only if CPageRange's parser accepts it and its
 * pieces are all digits or "odd"/"even". Each refusal becomes the message the dialogs show.
 */
#include "Stamper/Ui/StampNameRules.h"

#include <QRegularExpression>
#include <QStringList>

#include "Services/CPageRange.h"
#include "host/quoted_value.h"

QString stampnames::ForbiddenCharactersMessage(const QString& what)
{
    QStringList listed;
    // Each forbidden character becomes its own item, so the message lists them joined by commas
    // with no spaces.
    for (const QChar c : QString::fromLatin1(kForbiddenCharacters))
        listed << QString(c);
    return QStringLiteral("The %1 you specified is not valid, please avoid using these characters: %2")
        .arg(what, listed.join(QLatin1Char(',')));
}

bool stampnames::HasForbiddenCharacter(const QString& name)
{
    for (const QChar c : QString::fromLatin1(kForbiddenCharacters))
        if (name.contains(c))
            return true;
    return false;
}

bool stampnames::PageTextMakesSense(const QString& text)
{
    // Empty pieces are skipped, so "1-5,,8" passes this check. For example, "1-20 odd" splits into
    // 1, 20 and odd, while "odd1" fails because it is neither a word nor all digits.
    for (const QString& piece : text.split(QRegularExpression(QStringLiteral("[-, ]")), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("odd") || piece == QLatin1String("even"))
            continue;
        for (const QChar c : piece)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
    }
    return true;
}

QString stampnames::PageTextRefusal(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    CString error;
    // The parser's own error leads the message; the piece check below runs only on text the parser
    // accepted.
    if (!CPageRange::CheckText(utf8.constData(), &error))
        return QString::fromUtf8(static_cast<const char*>(error)) + QStringLiteral("\n\n") +
               QString::fromLatin1(kPageTextMessage);
    if (!PageTextMakesSense(text))
        return QStringLiteral("The page range %1 must be well defined.\n\n")
                   .arg(QString::fromStdString(host::quotedExcerpt(utf8.toStdString()))) +
               QString::fromLatin1(kPageTextMessage);
    return QString();
}
