// What a walk that checks many actions needs from the PDF files they name,
// taken from each file once while the walk lasts: the file is opened, read
// for what the checks can ask of it, and closed, and every later action
// that names it is answered from that record. A record holds no document
// and none of the file's bytes, so the walk's memory does not grow with the
// files' sizes, and however many files there are and in whatever order the
// actions name them, each is read once. Nothing is kept outside a scope;
// nested scopes share the outermost one's records, dropped when it ends.
//
// Such a walk is a run (run::Span): the settings it judges by are read once,
// at its first question, and hold for every action it judges.
#pragma once

#include <memory>
#include <string>

#include "Libraries/Corvale/Run/RunSpan.h"

class KeptDocuments {
public:
    KeptDocuments();
    ~KeptDocuments();
    KeptDocuments(const KeptDocuments&) = delete;
    KeptDocuments& operator=(const KeptDocuments&) = delete;

    // The record kept under `key`, else what `read` answers, kept while a
    // scope lives (outside one it is read every time). A key names one
    // kind of record: the same key always holds the same type.
    template <typename Record, typename Read>
    static std::shared_ptr<const Record> Take(const std::string& key, Read read)
    {
        if (std::shared_ptr<const void> kept = Find(key))
            return std::static_pointer_cast<const Record>(kept);
        auto record = std::make_shared<const Record>(read());
        Keep(key, record);
        return record;
    }

private:
    static std::shared_ptr<const void> Find(const std::string& key);
    static void Keep(const std::string& key, std::shared_ptr<const void> record);

    run::Span mRun;
    bool mOutermost;
};
