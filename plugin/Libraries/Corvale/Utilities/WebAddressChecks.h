// Checks of the addresses that link and bookmark actions name: whether an
// address is a relative file path, whether such a path names a file beside
// the document, and whether a web address answers.
//
// Nothing here runs unless a caller asks; callers ask only when the user's
// preference says to check web addresses. A relative path is resolved
// against the document's folder and never leaves the local file system.
#pragma once

#include <string>
#include <string_view>

namespace webcheck {

// How long one web request may take before it counts as failed.
inline constexpr int kDefaultTimeoutMs = 10000;

// Whether an address is a path relative to the document, so that a base
// address may be put before it. It is absolute when it begins with a scheme
// ("letters:", as in "http:", "mailto:", "file:", "javascript:") or with
// "//", or when it holds, anywhere and in any case, one of "http://",
// "https://", "ftp://", "www.", "www2.", "mailto:", "news://", "gopher://"
// or "callto://". An empty text is relative.
bool URLPathIsRelative(std::string_view address);

// Whether a relative address names a readable regular file in `folder`:
// the part before the first "#" and "?" is percent-decoded and joined to
// the folder with "/". Devices and pipes count as missing and are never
// opened.
bool RelativeFileExists(const std::string& folder, std::string_view address);

// The address as it is requested: cut before its first "#", and "http://"
// put in front of an address that names no scheme ("www.example.org").
std::string WebRequestAddress(std::string_view address);

// Asks the web address for its headers (HEAD, then GET cut after the
// headers when HEAD is refused). True when it answers with a status below
// 400; false on a network error, an error status or the timeout. Addresses
// of other schemes (mailto:, ftp:, news:, ...) cannot be checked this way
// and count as good. Blocks the caller, running the event loop, until the
// answer or the timeout.
bool CheckURLFile(std::string_view address, int timeoutMs = kDefaultTimeoutMs);

} // namespace webcheck
