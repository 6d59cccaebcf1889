/*
 * Checks and normalises web addresses for the link and submit editors: webAddressProblem says why
 * text cannot be kept, and storedWebAddress turns kept text into stored bytes.
 */
#include "WebAddressRule.h"

#include <QUrl>

QString webAddressProblem(const QString& address)
{
    if (address.isEmpty())
        return QStringLiteral("Enter a web address.");
    for (const QChar c : address)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return QStringLiteral("A web address holds no blanks or control characters.");
    if (address.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
        return QStringLiteral("A web address cannot run a script.");
    return {};
}

QByteArray storedWebAddress(const QString& address)
{
    QString full = address;
    if (full.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        full.prepend(QStringLiteral("http://"));
    // '%' stays unencoded so existing escapes are not encoded twice. "é" becomes %C3%A9.
    return QUrl::toPercentEncoding(full, "!#$&'()*+,/:;=?@[]~%");
}
