// Feeds arbitrary page-mark text files to the import's reader. The first
// byte gives the document's page count, the rest is the file.
#include <cstdint>
#include <string>

#include "FuzzRequire.h"
#include "SM/Engine/PageMarks/PageMarkFileName.h"
#include "SM/Engine/PageMarks/PageMarkTextFile.h"
#include "host/text_controls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int pageCount = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<pagemark::ImportLine> lines;
    int badLine = 0;
    std::string reason;
    if (!pagemark::ParseText(text, pageCount, lines, badLine, reason)) {
        Require(badLine >= 1 && !reason.empty());
        return 0;
    }
    for (const pagemark::ImportLine& line : lines) {
        const pagemark::Record& record = line.record;
        Require(record.page >= 1 && record.page <= pageCount);
        const std::string& name = record.values[pagemark::FileName];
        Require(!name.empty() && name != "." && name != "..");
        // A name is a plain name, or an absolute path without steps up.
        Require(name.front() == '/' || name.find_first_of("/\\") == std::string::npos);
        Require(name.find("/../") == std::string::npos);
        for (const std::string& value : record.values)
            Require(value.find_first_of("\t\n") == std::string::npos);
        std::string cleaned = name;
        Require(pagemark::CleanFileName(cleaned) && cleaned == name);
        // What the export writes of it is one line that reads back as the
        // same mark: a value without control characters as it was, one with
        // them (a lone carriage return) without any.
        const std::string written = pagemark::FormatRecord(record);
        Require(written.find('\n') == written.size() - 3);
        const pagemark::Record read = pagemark::ParseLine(written.substr(0, written.find('\n')));
        Require(read.page == record.page);
        for (int k = 0; k < pagemark::kValueCount; ++k) {
            const std::string& value = record.values[k];
            const std::string& back = read.values[k];
            Require(host::quoteControls(back) == back);
            Require(host::quoteControls(value) != value || back == value);
            Require(back.size() <= value.size());
        }
    }
    return 0;
}
