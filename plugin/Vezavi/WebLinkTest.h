// The one place the link reports ask whether a web address answers.
#pragma once

#include <string_view>

// True when the address answers (or cannot be tested this way, as for
// mailto:); false on a network error, an error status or the timeout.
bool WebLinkAnswers(std::string_view address);
