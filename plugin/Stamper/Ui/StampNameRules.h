// What the stamp dialogs and the profile manager accept as a stamp name, a
// profile name and a page-range text.
#pragma once

#include <QString>

namespace stampnames {

// The characters a stamp or profile name may not hold, as the message
// lists them.
inline constexpr const char* kForbiddenCharacters = "/\\?*|\"<>%:";
// Names every forbidden character, and only those.
QString ForbiddenCharactersMessage(const QString& what);
bool HasForbiddenCharacter(const QString& name);

// The page text of the "Pages" choice: pieces split at '-', ',' and ' ',
// each all digits or exactly "odd" or "even". An empty text passes.
bool PageTextMakesSense(const QString& text);
inline constexpr const char* kPageTextMessage =
    "What you have typed for the page numbers does not make sense. Type page numbers or page ranges separated by "
    "commas.  Use 'even' and 'odd' to modify. Examples: '1-20 odd' or '1-5,8,12-30 even, 40-45'";
// Why a page text of the "Pages" choice cannot be kept: the message naming
// the text when the page-range reader every stamping uses refuses it (an
// empty text among them) or its pieces make no sense, followed by
// kPageTextMessage; empty when the text is accepted.
QString PageTextRefusal(const QString& text);

} // namespace stampnames
