#include "pagereader/page_reader.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "host/core.h"
#include "host/load_failures.h"

namespace host::pagereader {

namespace {

// The folder of the host library as it was loaded, with its final slash;
// empty when the loader cannot say.
std::string hostLibraryFolder()
{
    Dl_info info{};
    // A function of this file's own: its address lies in the host library.
    if (dladdr(reinterpret_cast<const void*>(&hostLibraryFolder), &info) == 0 || !info.dli_fname)
        return std::string();
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

struct Opened {
    const Table* table = nullptr;
    std::string failure; // why it could not be opened
    bool outOfMemory = false; // the system had no memory to map it
};

Opened open()
{
    // Beside the host library: the build and the installed set keep them
    // together. A host library found without a folder (the loader's search
    // path) lets the loader search the reader the same way.
    const std::string path = hostLibraryFolder() + LibraryFileName;
    // Kept open for the life of the process: documents, images and
    // poppler's global state made by it live until the end.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return {nullptr, why ? why : path + " cannot be opened", why && loadingRanOutOfMemory(why)};
    }
    const auto entry = reinterpret_cast<Entry>(dlsym(library, EntryName));
    if (!entry)
        return {nullptr, path + " has no " + EntryName};
    const Table* table = entry(ORVINDALE_VERSION);
    if (!table)
        return {nullptr, path + " belongs to another version than the host's " ORVINDALE_VERSION};
    return {table, std::string()};
}

} // namespace

const Table& reader()
{
    static std::atomic<const Table*> loaded{nullptr};
    if (const Table* table = loaded.load(std::memory_order_acquire))
        return *table;
    static std::mutex opening;
    static Opened opened;
    const std::lock_guard<std::mutex> held(opening);
    // Loading is tried again while it failed for memory only: the memory
    // may be there by the next call, a missing or wrong library never is.
    if (opened.failure.empty() || opened.outOfMemory)
        opened = open();
    if (opened.outOfMemory)
        raise(errors::OutOfMemory, "the page reader cannot be loaded: " + opened.failure);
    if (!opened.table)
        raise(errors::General, "the page reader cannot be loaded, so pages cannot be drawn nor their text read: "
                                   + opened.failure);
    loaded.store(opened.table, std::memory_order_release);
    return *opened.table;
}

} // namespace host::pagereader
