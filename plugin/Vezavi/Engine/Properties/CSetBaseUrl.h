// A document's base URL (the "Base" string of the catalog's "URI"
// dictionary), against which relative web addresses are resolved, and the
// rewriting of every relative web address of a document to begin with it.
#pragma once

#include <string>

#include "Libraries/Corvale/Run/KeyTable.h"
#include "host/pd.h"

// Keys of the Set Base URL dialog's settings.
inline constexpr const char* kPILBaseURL = "kPILBaseURL";
inline constexpr const char* kPILBaseURLDoc = "kPILBaseURLDoc";
inline constexpr const char* kPILBaseURLAppend = "kPILBaseURLAppend";

// Those keys, their kinds and defaults.
const run::KeyTable& BaseUrlKeys();

class CSetBaseUrl {
public:
    // True when the document has a base URL, then in `url`; otherwise false
    // with `url` empty.
    static bool GetBaseURL(const host::PDDoc& doc, std::string& url);
    // Stores `url` as the base URL (an indirect string); an empty text
    // removes it and keeps the "URI" dictionary.
    static bool SetBaseURL(const host::PDDoc& doc, const char* url);
    // Puts `base` in front of the relative address of every web-link and
    // submit-form action of the document's annotations, with progress and
    // the user's cancel.
    static bool AppendURLToWebLinksInDoc(const host::PDDoc& doc, const char* base);
    static bool AppendURLToWebLinksOnPage(const host::PDDoc& doc, const host::PDPage& page, const char* base);
};
