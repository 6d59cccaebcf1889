// Path names, files and streams.
//
// Paths are UTF-8. A file opened for writing is created when missing and
// truncated when present.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace host {

// A path name handle: an absolute (or caller-relative) UTF-8 path.
class ASPathName {
public:
    ASPathName() = default;
    explicit ASPathName(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }
    bool isNull() const { return m_path.empty(); }
    // The file name without its folder.
    std::string fileName() const;
    // The folder that holds the file.
    ASPathName folder() const;
    bool operator==(const ASPathName&) const = default;

private:
    std::string m_path;
};

// The path-specification types a caller may name when making a path.
enum class PathSpecType { CString, FileUrl };
// Makes a path from text; a "file://" URL is turned into its path.
ASPathName pathFromText(std::string_view text, PathSpecType type = PathSpecType::CString);
// The path relative to `base`'s folder with "/" separators (no "./").
std::string relativePath(const ASPathName& base, const ASPathName& target);

enum class FileMode { Read = 1, Write = 6, ReadWrite = 7 };

// Writes all `length` bytes of `data` to `descriptor`, writing on where a
// signal or a short write stopped it; answers 0, or the error (errno) that
// stopped it, ENOSPC where nothing more would go in.
int writeAll(int descriptor, const void* data, size_t length);

// An open file. Closing happens on destruction; errors raise host errors.
class ASFile {
public:
    static std::unique_ptr<ASFile> open(const ASPathName& path, FileMode mode);
    ~ASFile();
    ASFile(const ASFile&) = delete;
    ASFile& operator=(const ASFile&) = delete;

    int64_t size() const;
    // Answers the count of bytes read (0 at the end).
    size_t read(void* buffer, size_t count);
    size_t write(const void* buffer, size_t count);
    void seek(int64_t position);
    int64_t position() const;
    const ASPathName& path() const { return m_path; }
    void flush();

private:
    ASFile(std::FILE* handle, ASPathName path) : m_handle(handle), m_path(std::move(path)) {}
    std::FILE* m_handle;
    ASPathName m_path;
};

bool fileExists(const ASPathName& path);
// Why a path is not a regular file, in words that follow its name ("does
// not exist", "is a folder", "is not a regular file but a device, a pipe or
// a socket"); empty for a regular file.
std::string whyNotARegularFile(const ASPathName& path);
// The same of the entry `status` describes (as stat, lstat or fstat give
// it), which exists: "is a folder", "is not a regular file but ...".
std::string whyNotARegularFile(const struct stat& status);
// Whether a regular file begins as PDF files do: "%PDF-" within its first
// 1024 bytes, where readers look for it.
bool startsLikePdf(const ASPathName& path);
// Size in bytes; raises FileNotFound when the file is missing.
int64_t fileSize(const ASPathName& path);
// Whole-file helpers.
std::string readWholeFile(const ASPathName& path);
// Writes through a temporary file in the same folder, then renames it into
// place: the old file stays intact when writing fails.
void writeFileAtomically(const ASPathName& path, std::string_view bytes);

// The folder temporary files go into: the one TMPDIR names when it is a
// folder that can take files, otherwise /tmp, as most programs do (Qt takes
// TMPDIR as it stands, even when nothing is there). Raises FileOpen, saying
// that the temporary folder is missing (or what else is wrong with it), when
// neither can take files.
std::string temporaryFolder();

namespace detail {
// The same choice between `named` (TMPDIR; null or empty when unset) and
// `fallback`; tests name a fallback that cannot take files.
std::string temporaryFolder(const char* named, const std::string& fallback);
} // namespace detail

// The file that writing at `path` replaces: `path` itself, or the file a
// symbolic link there leads to. Empty, with `problem` saying why, when that
// is a folder, a link to nothing or anything else that is neither a regular
// file nor a free name: such entries are never written over.
std::string replaceableFile(const std::string& path, std::string& problem);

// The one rule every output the programs write follows (a saved document,
// a split or merged file, a report, a bound book): nothing is written into a
// folder that is missing, and a folder, a device, a pipe, a socket or a link
// to nothing at the name is never written over (a link to a file leads to
// that file). What happens to a file already there is the writer's choice:
enum class ExistingOutput {
    // It stays: the writer takes the next free name beside it (and puts
    // its output in place with renameWithoutReplacing or the like).
    Keep,
    // A PDF document there is replaced (the user named it as the output);
    // any other file is refused.
    ReplacePdf,
    // It is replaced whatever it holds (the user chose it in a save dialog
    // that asked before replacing).
    Replace,
};

struct OutputCheck {
    // Why nothing may be written at the name; empty when it may.
    std::string refusal;
    // The file written: the name itself, or the file a link there leads to.
    std::string target;
    // Whether a file is there already.
    bool taken = false;
};

// Checks `path` against the rule before anything is written. The refusal
// names the path or folder at fault ("/out is not a folder", "/out/r.csv
// is not a regular file; not writing over it").
OutputCheck checkOutput(const std::string& path, ExistingOutput existing);

// Gives the file `from` the name `to` (in the same file system) only while
// no entry has that name, so that nothing is ever replaced, not even an
// entry that appears meanwhile: a rename that refuses to replace; where the
// file system has none, a hard link and then `from` removed; where it has
// no hard links either, `to` created exclusively and `from` renamed over
// it. Answers false, leaving `from` as it was, when the name is taken;
// raises FileWrite on any other failure.
bool renameWithoutReplacing(const ASPathName& from, const ASPathName& to);

namespace detail {
// The ways renameWithoutReplacing tries, in order; tests start at a later
// one to check the fallbacks that their own file system never needs.
enum class NoReplaceWay { Rename, Link, ExclusiveCreate };
bool renameWithoutReplacing(const ASPathName& from, const ASPathName& to, NoReplaceWay first);
} // namespace detail

// A stream: read or write, byte oriented.
class ASStream {
public:
    virtual ~ASStream() = default;
    // Reads `count` items of `itemSize` bytes; answers the whole items read.
    size_t read(void* buffer, size_t itemSize, size_t count);
    size_t write(const void* buffer, size_t itemSize, size_t count);
    virtual size_t readBytes(void* buffer, size_t count) = 0;
    virtual size_t writeBytes(const void* buffer, size_t count) = 0;
    virtual bool atEnd() const = 0;
};

// Reads the given bytes from their start. `keepCopy` false means the source
// must outlive the stream.
std::unique_ptr<ASStream> memoryReadStream(std::string_view bytes, bool keepCopy = true);
// Collects what is written into `target`.
std::unique_ptr<ASStream> memoryWriteStream(std::string& target);
std::unique_ptr<ASStream> fileReadStream(const ASPathName& path);
std::unique_ptr<ASStream> fileWriteStream(const ASPathName& path);

} // namespace host
