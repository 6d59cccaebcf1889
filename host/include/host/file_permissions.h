// What the user may write, and what happens when a write goes past the
// process's file-size limit. The output rule (checkOutput in host/files.h)
// and every save that replaces a file apply whyNotWritable.
#pragma once

#include <string>

namespace host {

// Why the user may not replace the regular file at `path`; empty when they
// may or nothing is there. Its write permission is read from its mode, for
// the class the user falls in (its owner, a member of its group, anyone
// else), and the system is asked as well (a read-only mount): a file made
// read-only, or another's file not shared for writing, stays as it is even
// for the superuser, and even though the folder would let it be renamed
// over.
std::string whyNotWritable(const std::string& path);

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG, as a
// full disk fails, instead of ending the process with SIGXFSZ and leaving
// its partial file behind: writers then fail with the reason and remove
// what they began. Programs call it once at start.
void failWritesPastFileSizeLimit();

} // namespace host
