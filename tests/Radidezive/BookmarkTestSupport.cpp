/*
 * These helpers write PDF fixtures, with the builder or by hand through qpdf, open them through
 * the host and read their outline back from a saved copy. OpenPdf holds a host document from
 * construction to destruction. Its save methods write a numbered copy beside the source, check it
 * with qpdf and parse the outline, and the shape variant turns any failure into text. WriteOutline
 * lays out pages first and then links outline items by depth. AnswerHostEditor queues itself on
 * the event loop so that it runs once the caller has gone modal.
 */
#include "BookmarkTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <cstdio>
#include <regex>

#include "DialogDriving.h"
#include "Radidezive/Ui/CAddBookmarksDlg.h"
#include "Radidezive/Ui/CBookmarkDlg.h"

namespace bmktest {

void AnswerHostEditor(std::function<void(QDialog*)> fill, bool ok)
{
    // A zero-time shot runs only when the event loop turns, after the caller has opened its
    // dialog. While no modal dialog is up, or the modal one is a bookmark dialog, the lambda
    // queues itself again, with no limit.
    QTimer::singleShot(0, [fill, ok] {
        auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!editor || qobject_cast<CBookmarkDlg*>(editor) || qobject_cast<CAddBookmarksDlg*>(editor))
            return AnswerHostEditor(fill, ok);
        fill(editor);
        testsupport::Child<QDialogButtonBox>(editor, "buttonBox")
            ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            ->click();
    });
}

// The builder writes the file before the host opens it; mPath becomes the stem for saved copies.
OpenPdf::OpenPdf(const testsupport::PdfBuilder& builder, const std::string& path) : mPath(path)
{
    builder.write(path);
    mDoc = host::openDocument(host::ASPathName(path));
}

OpenPdf::OpenPdf(const std::string& path) : mPath(path), mDoc(host::openDocument(host::ASPathName(path))) {}

OpenPdf::~OpenPdf() { host::closeDocument(mDoc); }

std::vector<outlinetest::Item> OpenPdf::SavedOutline()
{
    // The counter is shared by every OpenPdf in the process, so each save gets a fresh file, e.g.
    // "doc.pdf.saved3.pdf".
    static int saves = 0;
    const std::string saved = mPath + ".saved" + std::to_string(++saves) + ".pdf";
    mLastSaved = saved;
    std::string report;
    // A failed qpdf check throws. Otherwise the copy is reopened so each outline item's /Count can
    // be checked against its children.
    if (!outlinetest::SaveAndCheck(mDoc, saved, &report))
        throw std::runtime_error("qpdf: " + report);
    QPDF pdf;
    pdf.processFile(saved.c_str());
    const std::string wrong = outlinetest::WrongCount(pdf);
    if (!wrong.empty())
        throw std::runtime_error("count: " + wrong);
    return outlinetest::ReadOutline(pdf);
}

std::string OpenPdf::SavedShape()
{
    try {
        // Any throw from the save or the checks becomes the returned text. A test comparing shapes
        // then prints the failure instead of aborting.
        return outlinetest::Shape(SavedOutline());
    } catch (const std::exception& error) {
        return error.what();
    }
}

testsupport::PdfBuilder SmallOutline()
{
    testsupport::PdfBuilder builder;
    // Calls run in depth-first order: title, page, then depth for children. c2 comes before c1 and
    // y before x, so a sort has something to reorder.
    builder.pages(10)
        .bookmark("C", 0)
        .bookmark("c2", 1, 1)
        .bookmark("c1", 2, 1)
        .bookmark("a", 3)
        .bookmark("a2", 4, 1, true)
        .bookmark("y", 5, 2)
        .bookmark("x", 6, 2)
        .bookmark("a1", 7, 1)
        .bookmark("B", 8)
        .bookmark("b1", 9, 1);
    return builder;
}

using Handle = QPDFObjectHandle;

void WriteOutline(const std::string& path, int pages, const std::vector<Mark>& marks,
                  const std::function<void(QPDF&)>& more)
{
    // Pages come from the builder; qpdf then reopens the file to add the outline by hand.
    testsupport::PdfBuilder().pages(pages).write(path);
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<Handle> pageObjects = pdf.getAllPages();
    // Each "{page N}" is replaced with the page object's reference text until none is left. at()
    // throws when N is not a page.
    auto parse = [&](std::string text) {
        std::smatch m;
        while (std::regex_search(text, m, std::regex(R"(\{page (\d+)\})")))
            text = m.prefix().str() + pageObjects.at(std::stoi(m[1])).unparse() + m.suffix().str();
        return Handle::parse(&pdf, text);
    };
    Handle outlines = pdf.makeIndirectObject(Handle::parse("<< /Type /Outlines >>"));
    // parents[d] is the item that depth-d marks hang under; last[d] is the latest sibling at depth
    // d, or null before the first.
    std::vector<Handle> parents = {outlines};
    std::vector<Handle> last = {Handle::newNull()};
    for (const Mark& mark : marks) {
        // Cutting both vectors to depth+1 drops deeper entries. So marks at depths 0,1,0,1 put the
        // second depth-1 item under the second top item, not the first.
        parents.resize(mark.depth + 1);
        last.resize(mark.depth + 1);
        Handle item = pdf.makeIndirectObject(parse("<< " + mark.entries + " >>"));
        item.replaceKey("/Title", Handle::newUnicodeString(mark.title));
        item.replaceKey("/Parent", parents[mark.depth]);
        // The first child sets the parent's /First; later ones link /Next and /Prev with the
        // previous sibling.
        if (last[mark.depth].isNull()) {
            parents[mark.depth].replaceKey("/First", item);
        } else {
            last[mark.depth].replaceKey("/Next", item);
            item.replaceKey("/Prev", last[mark.depth]);
        }
        // /Last is rewritten on every child, so it ends on the final one.
        parents[mark.depth].replaceKey("/Last", item);
        last[mark.depth] = item;
        // The new item becomes the parent for depth+1, with no child yet.
        parents.push_back(item);
        last.push_back(Handle::newNull());
    }
    pdf.getRoot().replaceKey("/Outlines", outlines);
    if (more)
        more(pdf);
    // The writer keeps the name's pointer until write().
    const std::string temporary = path + ".tmp";
    // qpdf reads objects from the input file as it needs them, so the output goes to a separate
    // file that is renamed over the path afterwards.
    QPDFWriter writer(pdf, temporary.c_str());
    writer.write();
    std::rename(temporary.c_str(), path.c_str());
}


std::unique_ptr<host::ASCab> Cab() { return std::make_unique<host::ASCab>(); }

void PutText(host::ASCab& cab, const char* key, const std::string& text)
{
    cab.putText(key, host::ASText::fromUtf8(text));
}

} // namespace bmktest
