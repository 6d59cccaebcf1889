// Where qpdf reads an opened document from.
#pragma once

#include <memory>
#include <string>

#include <qpdf/InputSource.hh>

namespace host::detail {

// The input of the regular file at `path`: its bytes read whole into memory
// when it is no larger than memoryReadLimit(), the file itself otherwise
// (read through a megabyte of its last read blocks, so that going from
// object to object does not read the same bytes again).
// Raises FileNotFound, or PDDocOpen for anything that is not a regular file
// or cannot be read.
std::shared_ptr<InputSource> openDocumentInput(const std::string& path);

// Whether `input` (from openDocumentInput) holds the file's bytes in memory.
bool inputInMemory(const InputSource& input);

// The input of bytes held in memory, which it keeps for as long as anything
// reads from it: streams copied into other documents take their bytes along,
// but one whose bytes could not be read then still reads them from the
// input of the document it came from, after that document is gone.
std::shared_ptr<InputSource> memoryDocumentInput(const std::string& name, std::shared_ptr<const std::string> bytes);

} // namespace host::detail
