// The file end of saving, shared by the document saver and the page-file
// writer: a temporary file made exclusively beside the target, and a
// descriptor written through a large buffer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

#include <qpdf/Pipeline.hh>

namespace host::detail {

// Renames the finished `temporary` to `target` unless a file of that name
// exists; answers whether it was placed. A temporary not placed is removed;
// a failure to rename raises PDDocSave.
bool placeWithoutReplacing(const std::string& temporary, const std::string& target);
// The same, but a temporary not placed for a name taken stays, so that
// another name may be tried (a failure to rename still removes it).
bool tryPlacingWithoutReplacing(const std::string& temporary, const std::string& target);

// The pattern of the temporary file written beside `target` before it takes
// the target's name: "." + the target's name + ".saving-XXXXXX", the name
// cut (whole characters) so that the temporary's name is no longer than
// the target's may be.
std::string temporaryPatternBeside(const std::string& target);

// Creates a file of a new name made from `pattern` (its last six characters
// are replaced) with `mode` less the umask; answers its descriptor and sets
// `pattern` to its name.
int createTemporary(std::string& pattern, mode_t mode);

// The end of the writer's pipeline: bytes gathered into large writes to a
// descriptor. qpdf hands over a few hundred bytes at a time and finishes its
// pipeline after every stream, which would flush a stdio file each time; here
// only flush() writes out what is left. A failed write raises
// std::runtime_error. With `stopped`, each large write first asks it: once
// it answers true the writing ends by raising ViewCancelled, so that a stop
// is heard while a long file is written (the caller removes the file).
class FileOutput : public Pipeline {
public:
    static constexpr size_t Size = size_t(1) << 20;

    explicit FileOutput(int descriptor, std::function<bool()> stopped = {});

    void write(unsigned char const* data, size_t length) override;
    void finish() override {}
    void flush();

private:
    void writeOut(unsigned char const* data, size_t length);

    int m_descriptor;
    std::function<bool()> m_stopped;
    std::unique_ptr<unsigned char[]> m_buffer;
    size_t m_used = 0;
};

} // namespace host::detail
