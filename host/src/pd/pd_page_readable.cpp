// Whether the page object and the content of pages can be read from the
// file: a damaged file may leave them unreadable, and a copy of such a page
// would show nothing. What qpdf recovers (it says so with a warning) is
// read as recovered, as qpdf itself and other readers read it.
#include "host/page_readable.h"

#include <qpdf/Pipeline.hh>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "cos/cos_helpers.h"

namespace host {
namespace {

using detail::openState;

// Counts what passes and stops once more than the limit has: a few
// kilobytes in the file can inflate to gigabytes.
class Measuring : public Pipeline {
public:
    explicit Measuring(size_t limit) : Pipeline("page content check", nullptr), m_limit(limit) {}
    void write(unsigned char const*, size_t length) override
    {
        m_seen += length;
        if (m_seen > m_limit) {
            m_overflowed = true;
            throw std::length_error("content too large");
        }
    }
    void finish() override {}
    bool overflowed() const { return m_overflowed; }
    void restart()
    {
        m_seen = 0;
        m_overflowed = false;
    }

private:
    size_t m_limit;
    size_t m_seen = 0;
    bool m_overflowed = false;
};

std::string megabytes(size_t bytes)
{
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

// Objects a file names but that could not be read from it (qpdf warned
// while resolving them and made them null), per open document: a second
// look finds them null without a word, like a deleted object.
detail::ObjGenSet& lostObjectsOf(detail::DocState& state)
{
    static std::vector<std::pair<std::weak_ptr<detail::DocState>, detail::ObjGenSet>> lost;
    std::erase_if(lost, [](const auto& entry) { return entry.first.expired(); });
    for (auto& [document, objects] : lost)
        if (document.lock().get() == &state)
            return objects;
    return lost.emplace_back(state.shared_from_this(), detail::ObjGenSet{}).second;
}

class PageCheck {
public:
    PageCheck(detail::DocState& state, size_t limit)
        : m_state(state), m_lost(lostObjectsOf(state)), m_measure(limit), m_limit(limit)
    {
    }

    // Why the page cannot be read; empty when it can.
    std::string why(QPDFObjectHandle page)
    {
        if (lost(page) || !page.isDictionary())
            return "its page object is damaged";
        QPDFObjectHandle contents = page.getKey("/Contents");
        if (lost(contents))
            return "its content is missing from the file";
        m_measure.restart();
        if (!contents.isArray())
            return partWhy(contents);
        for (const QPDFObjectHandle& part : contents.getArrayAsVector())
            if (std::string reason = partWhy(part); !reason.empty())
                return reason;
        return {};
    }

private:
    // Whether the object is one the file names but that could not be read:
    // it resolved to null, and qpdf warned while resolving it (or did so
    // before). A deleted object, or one the file never had, is null
    // without a word: the page then simply has nothing there.
    bool lost(QPDFObjectHandle object)
    {
        if (!object.isIndirect())
            return false;
        const QPDFObjGen id = object.getObjGen();
        if (m_lost.count(id))
            return true;
        QPDF& qpdf = m_state.document();
        const size_t warningsBefore = qpdf.numWarnings();
        if (!object.isNull() || qpdf.numWarnings() == warningsBefore)
            return false;
        m_lost.insert(id);
        return true;
    }

    std::string partWhy(QPDFObjectHandle part)
    {
        if (lost(part))
            return "its content is missing from the file";
        if (part.isNull())
            return {};
        if (!part.isStream())
            return "its content is not a content stream";
        bool attempted = false;
        bool decoded = false;
        std::string error;
        try {
            decoded = part.pipeStreamData(&m_measure, &attempted, 0, qpdf_dl_generalized, true, false);
        } catch (const std::exception& exception) {
            error = exceptionMessage(exception);
        }
        if (m_measure.overflowed())
            return "its content inflates to more than " + megabytes(m_limit);
        if (!decoded || !attempted)
            return "its content could not be decoded" + (error.empty() ? "" : " (" + error + ")");
        return {};
    }

    detail::DocState& m_state;
    detail::ObjGenSet& m_lost;
    Measuring m_measure;
    size_t m_limit;
};

} // namespace

std::vector<UnreadablePage> unreadablePageReasons(const PDDoc& doc, const std::vector<int>& pages,
                                                  size_t mostContentBytes)
{
    detail::DocState& state = openState(doc);
    const int count = static_cast<int>(state.pages().size());
    std::set<int> checked;
    std::vector<UnreadablePage> unreadable;
    PageCheck check(state, mostContentBytes);
    for (int index : pages) {
        if (index < 0 || index >= count)
            raise(errors::PDPageRange, "page " + std::to_string(index) + " of " + std::to_string(count));
        if (!checked.insert(index).second)
            continue;
        if (std::string reason = check.why(state.pages()[static_cast<size_t>(index)]); !reason.empty())
            unreadable.push_back({index, std::move(reason)});
    }
    return unreadable;
}

std::vector<int> unreadablePages(const PDDoc& doc, const std::vector<int>& pages)
{
    std::vector<int> indexes;
    for (const UnreadablePage& page : unreadablePageReasons(doc, pages))
        indexes.push_back(page.index);
    return indexes;
}

} // namespace host
