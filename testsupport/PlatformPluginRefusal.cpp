// A library put before every other in a program (LD_PRELOAD) that refuses
// to load a window platform's plug-in (a libq*.so in a platforms/ folder)
// as the loader refuses a module it has no memory to map: dlopen answers
// nothing with errno ENOMEM, and dlerror then gives the loader's own words
// for it, "<path>: failed to map segment from shared object". Every other
// module, and every other question to dlerror, goes to the loader itself.
// Tests run a program with it to meet that failure on every machine, where
// a limit on the address space meets it only in a band of limits that
// differs from one machine to another, if at all.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string_view>

namespace {

using DlopenProc = void* (*)(const char*, int);
using DlerrorProc = char* (*)();

// The refusal dlerror has yet to give, per thread, as the loader keeps its
// own; given once, as the loader's is.
thread_local char tRefusal[4096];
thread_local bool tRefusalPending = false;

bool isPlatformPlugin(const char* path)
{
    if (!path)
        return false;
    const std::string_view whole(path);
    const std::size_t slash = whole.rfind('/');
    if (slash == std::string_view::npos)
        return false;
    const std::string_view name = whole.substr(slash + 1);
    const std::string_view folder = whole.substr(0, slash);
    const std::string_view folderName = folder.substr(folder.rfind('/') + 1);
    return folderName == "platforms" && name.size() > 7 && name.substr(0, 4) == "libq"
           && name.substr(name.size() - 3) == ".so";
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void* dlopen(const char* path, int flags)
{
    static const auto loaderOpen = reinterpret_cast<DlopenProc>(dlsym(RTLD_NEXT, "dlopen"));
    // A question whether a module is loaded already maps nothing.
    if (!(flags & RTLD_NOLOAD) && isPlatformPlugin(path)) {
        std::snprintf(tRefusal, sizeof tRefusal, "%s: failed to map segment from shared object", path);
        tRefusalPending = true;
        errno = ENOMEM;
        return nullptr;
    }
    tRefusalPending = false;
    return loaderOpen(path, flags);
}

__attribute__((visibility("default"))) char* dlerror()
{
    static const auto loaderError = reinterpret_cast<DlerrorProc>(dlsym(RTLD_NEXT, "dlerror"));
    if (tRefusalPending) {
        tRefusalPending = false;
        // The loader's own pending error, if any, is older: it goes.
        loaderError();
        return tRefusal;
    }
    return loaderError();
}

} // extern "C"
