/*
 * Turns a test builder's PDF into an open host document, either straight from its bytes or after
 * qpdf has edited it in memory. It also puts actions on link annotations from either side: as raw
 * PDF objects through qpdf before the host opens the file, or as host actions on a new
 * CPDFLinkAnnot in an open document. LinkAction reads an action back the way the link class reads
 * it, so tests can compare what was written with what is loaded.
 */
#include "ActionTestDocs.h"

#include <stdexcept>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "host/annotations.h"

namespace actiontest {

host::PDDoc OpenBuilt(const testsupport::PdfBuilder& builder)
{
    return host::openDocumentFromMemory(builder.bytes(), "built.pdf");
}

host::PDDoc OpenEdited(const testsupport::PdfBuilder& builder, const std::function<void(QPDF&)>& edit)
{
    // qpdf parses the builder's bytes, `edit` changes the object graph, and QPDFWriter writes the
    // result to a memory buffer. That buffer is copied into a string, and the host opens it under
    // a second name.
    const std::string original = builder.bytes();
    QPDF qpdf;
    qpdf.processMemoryFile("built.pdf", original.data(), original.size());
    edit(qpdf);
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    writer.write();
    auto written = writer.getBufferSharedPointer();
    return host::openDocumentFromMemory(
        std::string(reinterpret_cast<const char*>(written->getBuffer()), written->getSize()), "edited.pdf");
}

QPDFObjectHandle AddLinkWithAction(QPDF& qpdf, int page, const std::string& action)
{
    return AddLinkWithAction(qpdf, page, QPDFObjectHandle::parse(action));
}

QPDFObjectHandle AddLinkWithAction(QPDF& qpdf, int page, QPDFObjectHandle action)
{
    // at() throws std::out_of_range for an index past the last page, so a bad page number stops
    // the test instead of editing some other page.
    QPDFObjectHandle pageDict = QPDFPageDocumentHelper(qpdf).getAllPages().at(static_cast<size_t>(page)).getObjectHandle();
    // The caller gets back this same handle, so making it indirect first lets a test keep editing
    // it, or share it with another object, after the link holds it.
    if (!action.isIndirect())
        action = qpdf.makeIndirectObject(action);
    QPDFObjectHandle link = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Rect [10 10 50 30] >>");
    link.replaceKey("/A", action);
    link.replaceKey("/P", pageDict);
    // A page with no /Annots, or whose /Annots is not an array, gets a new empty array. An
    // existing array is appended to, so earlier links keep their indexes.
    if (!pageDict.getKey("/Annots").isArray())
        pageDict.replaceKey("/Annots", QPDFObjectHandle::newArray());
    pageDict.getKey("/Annots").appendItem(qpdf.makeIndirectObject(link));
    return action;
}

int AttachToNewLink(const host::PDDoc& doc, int page, const host::PDAction& action)
{
    host::PDPage target = host::acquirePage(doc, page);
    CPDFLinkAnnot link(target);
    // The rectangle is given as left 10, top 40, right 90, bottom 20, in the host's fixed-point
    // units.
    link.SetBBox(host::ASFixedRect{host::fixedFromInt(10), host::fixedFromInt(40), host::fixedFromInt(90),
                                   host::fixedFromInt(20)});
    host::addAnnot(target, host::AfterLastPage, link);
    // The link is on the page before it takes the action. A false answer becomes an exception, so
    // no test can go on with a link that lacks its action.
    if (!link.SetAction(action))
        throw std::runtime_error("the link did not take the action");
    // The link was appended last, so its index is the count less one.
    return host::annotCount(target) - 1;
}

host::PDAction LinkAction(const host::PDDoc& doc, int page, int index)
{
    return CPDFLinkAnnot(host::annotAt(host::acquirePage(doc, page), index)).GetAction();
}

} // namespace actiontest
