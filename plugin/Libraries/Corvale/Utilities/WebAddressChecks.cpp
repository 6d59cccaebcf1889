/*
 * Sorts link addresses and checks them. URLPathIsRelative decides whether an address is a path
 * relative to the document, and RelativeFileExists looks such a path up on disk. CheckURLFile
 * first normalises a web address with WebRequestAddress, then asks the network through
 * webrequests::Answers. Schemes are matched against a lower-cased copy, so they match in any case.
 */
#include "Libraries/Corvale/Utilities/WebAddressChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QUrl>
#include <algorithm>
#include <cctype>

#include "Libraries/WebRequests/WebRequests.h"

namespace webcheck {

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // tolower gets each byte as an unsigned char, because a negative char value other than EOF is
    // not allowed there.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "letters:" at the start: a letter, then letters, digits, "+", "-" or ".".
bool StartsWithScheme(std::string_view text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ':')
            return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    // A text with no colon, such as "docs/a.html", has no scheme.
    return false;
}

} // namespace

bool URLPathIsRelative(std::string_view address)
{
    static constexpr std::string_view kSchemes[] = {"http://", "https://", "ftp://",    "www.",     "www2.",
                                                    "mailto:", "news://",  "gopher://", "callto://"};
    const std::string lower = Lower(address);
    // A single letter followed by a colon also counts as a scheme, so "c:/file" is taken as
    // absolute.
    if (StartsWithScheme(lower) || lower.starts_with("//"))
        return false;
    for (std::string_view scheme : kSchemes)
        if (lower.find(scheme) != std::string::npos)
            return false;
    return true;
}

bool RelativeFileExists(const std::string& folder, std::string_view address)
{
    std::string_view path = address.substr(0, address.find('#'));
    // The fragment is cut first and then the query, so "a.html?x#y" becomes "a.html".
    path = path.substr(0, path.find('?'));
    const std::string decoded = QByteArray::fromPercentEncoding(QByteArray(path.data(), qsizetype(path.size()))).toStdString();
    // An embedded NUL would cut short the path that stat sees, so such an address counts as
    // missing.
    if (decoded.empty() || decoded.find('\0') != std::string::npos)
        return false;
    // A decoded path starting with "/" is used as it stands; any other path is joined to the
    // folder.
    const std::string full = decoded.front() == '/' ? decoded : folder + "/" + decoded;
    struct stat info {};
    return ::stat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(full.c_str(), R_OK) == 0;
}

std::string WebRequestAddress(std::string_view address)
{
    std::string cut(address.substr(0, address.find('#')));
    const std::string lower = Lower(cut);
    if (!StartsWith(lower, "http://") && !StartsWith(lower, "https://") && lower.find("://") == std::string::npos
        && !StartsWith(lower, "mailto:"))
        cut = "http://" + cut;
    return cut;
}

bool CheckURLFile(std::string_view address, int timeoutMs)
{
    const std::string wanted = WebRequestAddress(address);
    const std::string lower = Lower(wanted);
    if (!StartsWith(lower, "http://") && !StartsWith(lower, "https://"))
        return true;
    const QUrl url(QString::fromStdString(wanted), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    return webrequests::Answers(url, timeoutMs);
}

} // namespace webcheck
