// A document above the memory read limit reads its objects from its file
// for as long as it is open. A file shortened or rewritten meanwhile (a copy
// still being written, say) would give pages whose content is gone: what is
// made from the document is checked against the file as it was opened
// before it is kept.
#pragma once

#include "cos/doc_state.h"

namespace host::detail {

// Holds the file at `path`, which `state`'s document reads from, open, and
// notes its size and time of change.
void holdSourceFile(DocState& state, const std::string& path);

// Raises PDDocSave when the file the document reads from is no longer as it
// was when opened, naming it, the first page whose objects lay past its new
// end and how many such pages there are (counted up to a bound, reading
// nothing that lay past the end); nothing when the document reads from no
// file.
void requireSourceFileUnchanged(DocState& state);

} // namespace host::detail
