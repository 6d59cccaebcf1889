// PDF files that actions name, kept open while a walk checks many actions
// against them, so that each file is opened and read once rather than once
// an action. Nothing is kept outside a scope; nested scopes share the
// outermost one's documents, which it closes when it ends. A few files are
// kept at a time, holding a bounded number of bytes in memory; the one
// used longest ago makes room.
#pragma once

#include <functional>
#include <string>

#include "host/pd.h"

class KeptDocuments {
public:
    KeptDocuments();
    ~KeptDocuments();
    KeptDocuments(const KeptDocuments&) = delete;
    KeptDocuments& operator=(const KeptDocuments&) = delete;

    // The document of `path`: the one kept under it, else what `open`
    // answers, kept (null included) while a scope lives. What `open`
    // throws is passed on, and kept too: while the scope lives the path
    // fails the same way without being opened again.
    static host::PDDoc Open(const std::string& path, const std::function<host::PDDoc(const std::string&)>& open);
    // Done with a document Open answered: closed when no scope lives.
    static void Release(const host::PDDoc& doc);

private:
    bool mOutermost;
};
