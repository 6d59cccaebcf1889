#include "pd/source_file.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/QPDFXRefEntry.hh>

namespace host::detail {
namespace {

// "page 3", "pages 3-5, 9"
std::string pageList(const std::vector<int>& pages)
{
    std::string text;
    for (size_t at = 0; at < pages.size();) {
        size_t end = at;
        while (end + 1 < pages.size() && pages[end + 1] == pages[end] + 1)
            ++end;
        text += (text.empty() ? "" : ", ") + std::to_string(pages[at] + 1);
        if (end > at)
            text += "-" + std::to_string(pages[end] + 1);
        at = end + 1;
    }
    return (pages.size() == 1 ? "page " : "pages ") + text;
}

// The pages whose page object or content streams stood at or past `end`
// in the file.
std::vector<int> pagesPast(DocState& state, int64_t end)
{
    std::vector<int> past;
    // qpdf may have rebuilt its table from what is left of the file: where
    // the objects stood is what was noted when it was opened.
    const std::vector<std::pair<int, int64_t>>& offsets = state.sourceFile.objectOffsets;
    try {
        const auto offset = [&](const QPDFObjGen& object) -> int64_t {
            const auto found = std::lower_bound(offsets.begin(), offsets.end(), std::make_pair(object.getObj(), int64_t(-1)));
            return found != offsets.end() && found->first == object.getObj() ? found->second : -1;
        };
        const std::vector<QPDFObjectHandle>& pages = state.pages();
        for (size_t index = 0; index < pages.size(); ++index) {
            QPDFObjectHandle page = pages[index];
            std::vector<QPDFObjGen> objects{page.getObjGen()};
            QPDFObjectHandle contents = page.getKey("/Contents");
            if (contents.isIndirect())
                objects.push_back(contents.getObjGen());
            if (contents.isArray())
                for (int item = 0; item < contents.getArrayNItems(); ++item)
                    if (contents.getArrayItem(item).isIndirect())
                        objects.push_back(contents.getArrayItem(item).getObjGen());
            if (std::any_of(objects.begin(), objects.end(), [&](const QPDFObjGen& object) { return offset(object) >= end; }))
                past.push_back(static_cast<int>(index));
        }
    } catch (const std::exception&) {
        // The file is named all the same.
    }
    return past;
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
        const std::vector<int> pages = pagesPast(state, now.st_size);
        if (!pages.empty())
            what += ": the content of " + pageList(pages) + " cannot be read";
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
