// Whether the page object and the content of pages can be read from the
// file: a damaged file may leave them unreadable, and a copy of such a page
// would show nothing.
#include <qpdf/Pl_Discard.hh>

#include <set>

#include "cos/cos_helpers.h"

namespace host {
namespace {

using detail::openState;

// A reference that leads to nothing readable: the object is not in the file
// or could not be parsed.
bool isLost(QPDFObjectHandle value)
{
    return value.isIndirect() && value.isNull();
}

bool contentStreamReads(QPDFObjectHandle stream)
{
    if (isLost(stream))
        return false;
    if (!stream.isStream())
        return stream.isNull() && !stream.isIndirect();
    try {
        Pl_Discard discard;
        return stream.pipeStreamData(&discard, 0, qpdf_dl_generalized, true, false);
    } catch (const std::exception&) {
        return false;
    }
}

bool pageReads(QPDF& qpdf, QPDFObjectHandle page)
{
    const size_t warningsBefore = qpdf.numWarnings();
    if (!page.isDictionary())
        return false;
    QPDFObjectHandle contents = page.getKey("/Contents");
    bool reads = true;
    if (contents.isArray()) {
        for (const QPDFObjectHandle& part : contents.getArrayAsVector())
            reads = reads && contentStreamReads(part);
    } else {
        reads = contentStreamReads(contents);
    }
    return reads && qpdf.numWarnings() == warningsBefore;
}

} // namespace

std::vector<int> unreadablePages(const PDDoc& doc, const std::vector<int>& pages)
{
    detail::DocState& state = openState(doc);
    const int count = static_cast<int>(state.pages().size());
    std::set<int> checked;
    std::vector<int> unreadable;
    for (int index : pages) {
        if (index < 0 || index >= count)
            raise(errors::PDPageRange, "page " + std::to_string(index) + " of " + std::to_string(count));
        if (!checked.insert(index).second)
            continue;
        if (!pageReads(state.document(), state.pages()[static_cast<size_t>(index)]))
            unreadable.push_back(index);
    }
    return unreadable;
}

} // namespace host
