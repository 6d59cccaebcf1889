/*
 * Forwards the address to the shared web-address check, answering its result unchanged.
 */
#include "Vezavi/WebLinkTest.h"

#include "Libraries/Corvale/Utilities/WebAddressChecks.h"

bool WebLinkAnswers(std::string_view address) { return webcheck::CheckURLFile(address); }
