// The merge's typed, read-only view of the data-merge settings cabinet, and
// the cleaning of output file names.
#pragma once

#include <string>

namespace host {
class ASCab;
}

// The name cleaner every output name goes through (Services/OutputNames.h)
// with the merge's rules: of ASCII only letters, digits and , ^ & ' @ { }
// [ ] $ = ! - # ( ) % . + ~ _ stay, and blanks of every script become "_"
// too; beyond ASCII every character a file system takes stays (letters,
// marks, emoji, joiners), but no control or bidirectional control.
std::string CleanOutputName(const std::string& utf8);

class CDPProSettings {
public:
    // The cabinet must outlive the view. The output path pattern is built
    // now; every getter but GetSaveToFileSpec reads the cabinet when called.
    explicit CDPProSettings(const host::ASCab& cabinet);

    // The output folder, "/", then the file name: per record a pattern whose
    // last "%s" stands for the record's name.
    const std::string& GetSaveToFileSpec() const { return mSaveToFileSpec; }
    std::string GetOutputFolder() const;
    // True: files named by a column of the data; false: by the custom name.
    bool GetFilenameSettings() const;
    int GetFormFieldNameIndex() const;
    bool GetHighlightOn() const;
    std::string GetHighlightString() const;
    bool GetHighlightBlankFields() const;
    int GetHighlightColor() const;
    // The colour picker's entry; 0 is "(none)".
    int GetHighlightColorIndex() const;
    bool GetReadOnly() const;
    bool GetCreateSeparateFiles() const;
    std::string GetRecordRange() const;
    bool GetPrintAllRecords() const;
    bool GetFlattenPages() const;
    std::string GetPageRange() const;
    bool GetPrintAllPages() const;
    int GetPrintEvenOdd() const;

    const host::ASCab& Cabinet() const { return mCabinet; }

private:
    std::string String(const char* key) const;

    const host::ASCab& mCabinet;
    std::string mSaveToFileSpec;
};
