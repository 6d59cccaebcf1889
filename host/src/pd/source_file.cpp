#include "pd/source_file.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/QPDFXRefEntry.hh>

namespace host::detail {
namespace {

// How many pages whose content lay past the new end are counted: enough to
// say how much is lost, few enough that a cut file of many pages is not
// gone through page by page.
constexpr size_t kMostPagesCounted = 100;

// The pages whose page object or content streams stood at or past the new
// end of the file: the first one, and how many (at least, when `more`).
struct PagesPast {
    int first = -1;
    size_t count = 0;
    bool more = false;
};

// Reads no object that stood past `end`: qpdf would look for it in what is
// left of the file, at a cost for each. Pages after the bound is reached
// are not looked at.
PagesPast pagesPast(DocState& state, int64_t end)
{
    PagesPast past;
    // qpdf may have rebuilt its table from what is left of the file: where
    // the objects stood is what was noted when it was opened.
    const std::vector<std::pair<int, int64_t>>& offsets = state.sourceFile.objectOffsets;
    try {
        const auto gone = [&](const QPDFObjectHandle& object) {
            if (!object.isIndirect())
                return false;
            const auto found = std::lower_bound(offsets.begin(), offsets.end(),
                                                std::make_pair(object.getObjGen().getObj(), int64_t(-1)));
            return found != offsets.end() && found->first == object.getObjGen().getObj() && found->second >= end;
        };
        const auto pageGone = [&](QPDFObjectHandle page) {
            if (gone(page))
                return true;
            QPDFObjectHandle contents = page.getKey("/Contents");
            if (gone(contents))
                return true;
            if (contents.isArray())
                for (int item = 0; item < contents.getArrayNItems(); ++item)
                    if (gone(contents.getArrayItem(item)))
                        return true;
            return false;
        };
        const std::vector<QPDFObjectHandle>& pages = state.pages();
        for (size_t index = 0; index < pages.size(); ++index) {
            if (!pageGone(pages[index]))
                continue;
            if (past.first < 0)
                past.first = static_cast<int>(index);
            if (++past.count == kMostPagesCounted) {
                past.more = index + 1 < pages.size();
                break;
            }
        }
    } catch (const std::exception&) {
        // The file is named all the same.
    }
    return past;
}

// "the content of page 3 cannot be read", "the content of 20 pages cannot
// be read, the first page 21", "... of at least 100 pages ...".
std::string pagesPastText(const PagesPast& past)
{
    if (past.count == 1)
        return "the content of page " + std::to_string(past.first + 1) + " cannot be read";
    return "the content of " + std::string(past.more ? "at least " : "") + std::to_string(past.count)
           + " pages cannot be read, the first page " + std::to_string(past.first + 1);
}

} // namespace

void holdSourceFile(DocState& state, const std::string& path)
{
    state.forgetSourceFile();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0)
        return;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return;
    }
    state.sourceFile = {descriptor, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec, {}};
    try {
        const std::map<QPDFObjGen, QPDFXRefEntry> table = state.qpdf->getXRefTable();
        std::map<int, int64_t> placed;
        for (const auto& [object, entry] : table)
            if (entry.getType() == 1)
                placed[object.getObj()] = entry.getOffset();
        std::vector<std::pair<int, int64_t>>& offsets = state.sourceFile.objectOffsets;
        for (const auto& [object, entry] : table) {
            if (entry.getType() == 1) {
                offsets.emplace_back(object.getObj(), entry.getOffset());
            } else if (entry.getType() == 2) {
                const auto stream = placed.find(entry.getObjStreamNumber());
                if (stream != placed.end())
                    offsets.emplace_back(object.getObj(), stream->second);
            }
        }
        // The table is in number order, one generation kept per number.
        offsets.erase(std::unique(offsets.begin(), offsets.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      offsets.end());
    } catch (const std::exception&) {
        // The pages are not named then, the file is.
    }
}

namespace {

void requireUnchanged(DocState& state)
{
    const DocState::SourceFile& held = state.sourceFile;
    struct stat now {};
    if (held.descriptor < 0 || ::fstat(held.descriptor, &now) != 0)
        return;
    if (now.st_size == held.size && now.st_mtim.tv_sec == held.changedSeconds
        && now.st_mtim.tv_nsec == held.changedNanoseconds)
        return;
    std::string what = state.path + " changed while it was being read";
    if (now.st_size < held.size) {
        what += " (shortened from " + std::to_string(held.size) + " to " + std::to_string(now.st_size) + " bytes)";
        const PagesPast past = pagesPast(state, now.st_size);
        if (past.count > 0)
            what += ": " + pagesPastText(past);
    }
    raise(errors::PDDocSave, what + "; nothing made from it is kept");
}

} // namespace

void requireSourceFileUnchanged(DocState& state)
{
    requireUnchanged(state);
    // Each source is listed once, however many streams came from it.
    for (const std::weak_ptr<DocState>& weak : state.readsFromFilesOf)
        if (const std::shared_ptr<DocState> source = weak.lock(); source && source->qpdf)
            requireUnchanged(*source);
}

} // namespace host::detail
