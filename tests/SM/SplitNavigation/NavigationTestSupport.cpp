/*
 * Shared helpers for the split-navigation tests: they edit source PDFs with qpdf, run the split
 * engine picked by the parameters, and read the outputs back. Parse turns "{page N}" placeholders
 * into references to the source's pages, and AddAnnotation and AddLink use it to attach
 * annotations in call order. Params and RunSplit wrap the engine, opening and closing the source
 * through the host document API around one Split call. Outputs keeps one parsed QPDF per path, and
 * Follow resolves a link, bookmark, action or destination to a file and page index. TextAt then
 * maps that index to the page's pdftotext text.
 */
#include "NavigationTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <unordered_set>

#include <gtest/gtest.h>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include "PdfFixtures.h"
#include "SM/Engine/Split/CSplitEngineBookmarks.h"
#include "SM/Engine/Split/CSplitEnginePageGroups.h"
#include "SM/Engine/Split/CSplitEnginePageMarks.h"
#include "SM/Engine/Split/CSplitEnginePageRange.h"
#include "SM/Engine/Split/SplitParams.h"
#include "host/pd.h"
#include "host/view_alerts.h"

namespace navtest {

// ---- Sources ------------------------------------------------------------------------

void EditPdf(const std::string& path, const std::function<void(QPDF&)>& edit)
{
    // The input stays open in pdf while it is written, so the result goes to a sibling file and
    // replaces the source only once written.
    QPDF pdf;
    pdf.processFile(path.c_str());
    edit(pdf);
    const std::string temporary = path + ".edited";
    QPDFWriter writer(pdf, temporary.c_str());
    // A static /ID keeps the written bytes the same from run to run.
    writer.setStaticID(true);
    writer.write();
    std::filesystem::rename(temporary, path);
}

Handle PageObject(QPDF& pdf, int index)
{
    // An index past the last page throws out_of_range from at().
    return QPDFPageDocumentHelper(pdf).getAllPages().at(static_cast<size_t>(index)).getObjectHandle();
}

Handle Parse(QPDF& pdf, const std::string& text)
{
    // Page placeholders become indirect references to the pages.
    std::string resolved;
    // Worked example: if page 6 is object 9, generation 0, "[{page 6} /Fit]" becomes "[9 0 R
    // /Fit]".
    const std::regex placeholder("\\{page (\\d+)\\}");
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
        // Copies the text between the previous match and this one unchanged.
        resolved.append(last, text.cbegin() + it->position());
        Handle page = PageObject(pdf, std::stoi((*it)[1]));
        resolved += std::to_string(page.getObjectID()) + " " + std::to_string(page.getGeneration()) + " R";
        last = text.cbegin() + it->position() + it->length();
    }
    resolved.append(last, text.cend());
    // Parsing against this document lets the indirect references resolve to its page objects.
    return Handle::parse(&pdf, resolved);
}

Handle AddAnnotation(QPDF& pdf, int page, const std::string& text)
{
    Handle pageObject = PageObject(pdf, page);
    // The annotation is made indirect, so /Annots holds a reference and callers can also list the
    // same object elsewhere, for example in /AcroForm /Fields.
    Handle annot = pdf.makeIndirectObject(Parse(pdf, text));
    annot.replaceKey("/P", pageObject);
    // Creates /Annots when the page has none or it is not an array.
    if (!pageObject.getKey("/Annots").isArray())
        pageObject.replaceKey("/Annots", Handle::newArray());
    pageObject.getKey("/Annots").appendItem(annot);
    return annot;
}

Handle AddLink(QPDF& pdf, int page, const std::string& actionEntry)
{
    const int count = PageObject(pdf, page).getKey("/Annots").isArray()
                          ? PageObject(pdf, page).getKey("/Annots").getArrayNItems()
                          : 0;
    // Each link sits 20 points below the page's existing annotations: the first at 600 to 615, the
    // second at 580 to 595. Their order in /Annots follows the order of the calls, which tests use
    // as indexes.
    const int top = 600 - 20 * count;
    return AddAnnotation(pdf, page,
                         "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [72 " + std::to_string(top) + " 200 " +
                             std::to_string(top + 15) + "] " + actionEntry + " >>");
}

Handle AddPageMark(QPDF& pdf, int page, const std::string& fileName, const std::string& title,
                   const std::string& subject, const std::string& author, const std::string& keywords)
{
    // The page-mark fields are stored as PDF strings under the QMPX_ keys.
    Handle mark = AddAnnotation(pdf, page, "<< /Type /Annot /Subtype /QMPX:ASM /Rect [0 682 288 792] >>");
    mark.replaceKey("/QMPX_FName", Handle::newString(fileName));
    mark.replaceKey("/QMPX_FTitle", Handle::newString(title));
    mark.replaceKey("/QMPX_FSubj", Handle::newString(subject));
    mark.replaceKey("/QMPX_FAuth", Handle::newString(author));
    mark.replaceKey("/QMPX_FKeywd", Handle::newString(keywords));
    return mark;
}

// ---- Splits ---------------------------------------------------------------------------

std::unique_ptr<host::ASCab> Params(int method, const std::string& folder, const std::string& base)
{
    using namespace SplitParams;
    // Starts from the created defaults, then fixes the base name, the folder, numbering from 1 and
    // fast web view off.
    auto params = std::make_unique<host::ASCab>();
    PutCreatedDefaults(*params);
    params->putInteger(kSplitOperation, method);
    params->putBoolean(kUseFileNameAsBase, false);
    params->putString(kBaseFileName, base);
    params->putString(kTargetFolderName, folder);
    params->putInteger(kFirstFileNumber, 1);
    params->putBoolean(kFastWebView, false);
    return params;
}

CSplitEngine::Outcome RunSplit(const std::string& source, const host::ASCab& params, bool* splitResult)
{
    std::unique_ptr<CSplitEngine> engine;
    // Any method value other than the three listed runs the page-groups engine.
    switch (SplitParams::GetInteger(params, SplitParams::kSplitOperation)) {
    case SplitParams::kMethodPageMarks:
        engine = std::make_unique<CSplitEnginePageMarks>();
        break;
    case SplitParams::kMethodBookmarks:
        engine = std::make_unique<CSplitEngineBookmarks>();
        break;
    case SplitParams::kMethodPageRange:
        engine = std::make_unique<CSplitEnginePageRange>();
        break;
    default:
        engine = std::make_unique<CSplitEnginePageGroups>();
    }
    const host::PDDoc document = host::openDocument(host::ASPathName(source));
    engine->InitParams(params, document, nullptr);
    const bool result = engine->Split();
    // The Split return value is handed back only when the caller passes somewhere to store it.
    if (splitResult)
        *splitResult = result;
    const CSplitEngine::Outcome outcome = engine->GetOutcome();
    // The engine is destroyed before the document it was given is closed.
    engine.reset();
    host::closeDocument(document);
    return outcome;
}

void SplitFolderTest::SetUp()
{
    std::filesystem::create_directories(OutFolder());
    host::clearRecordedAlerts();
}

void SplitFolderTest::ClearOutputs() const
{
    // Leaves the output folder empty.
    std::filesystem::remove_all(OutFolder());
    std::filesystem::create_directories(OutFolder());
}

std::vector<std::string> SplitFolderTest::OutputNames() const
{
    std::vector<std::string> names;
    // Lists only the folder's top level, sorted so tests can compare whole lists.
    for (const auto& entry : std::filesystem::directory_iterator(OutFolder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SplitFolderTest::Files() const
{
    std::vector<std::string> names;
    // Walks the whole test folder recursively and reports paths relative to it, leaving out the
    // source.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (entry.is_regular_file() && entry.path() != source)
            names.push_back(std::filesystem::relative(entry.path(), folder.path()).string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string SplitFolderTest::LastAlert() const
{
    // Empty when no alert was recorded since SetUp cleared them.
    return host::recordedAlerts().empty() ? std::string() : host::recordedAlerts().back().request.message;
}

// ---- Outputs read back ------------------------------------------------------------------

QPDF& Outputs::Open(const std::string& file)
{
    // operator[] makes an empty slot on first use; the file is parsed once and reused. A file
    // changed after its first Open is not read again.
    std::unique_ptr<QPDF>& pdf = mFiles[file];
    if (!pdf) {
        pdf = std::make_unique<QPDF>();
        pdf->processFile(file.c_str());
    }
    return *pdf;
}

int Outputs::PageIndex(QPDF& pdf, Handle page)
{
    // Integers, nulls and other non-dictionaries are not pages, and give -1.
    if (!page.isDictionary())
        return -1;
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (size_t index = 0; index < pages.size(); ++index)
        if (pages[index].getObjectHandle().getObjGen() == page.getObjGen())
            return static_cast<int>(index);
    return -1;
}

Handle Outputs::LookUpName(QPDF& pdf, Handle name)
{
    // Worked example: the name /two and the string (two) both give the key "two".
    const std::string key = name.isName() ? name.getName().substr(1) : name.getUTF8Value();
    Handle value = Handle::newNull();
    Handle names = pdf.getRoot().getKey("/Names");
    if (names.isDictionary() && names.getKey("/Dests").isDictionary()) {
        QPDFNameTreeObjectHelper tree(names.getKey("/Dests"), pdf);
        tree.findObject(key, value);
    }
    // The catalog /Dests dictionary is consulted only when the name tree has no match.
    if (value.isNull() && pdf.getRoot().getKey("/Dests").isDictionary())
        value = pdf.getRoot().getKey("/Dests").getKey("/" + key);
    // Dictionary values wrap the destination array in /D.
    if (value.isDictionary())
        value = value.getKey("/D");
    return value;
}

Landing Outputs::Follow(const std::string& file, Handle item)
{
    // A dictionary without /S is taken as a link or bookmark; one with /S is already an action.
    if (item.isDictionary() && !item.hasKey("/S")) {
        // A link or bookmark: its action, else its destination.
        item = item.hasKey("/A") ? item.getKey("/A") : item.getKey("/Dest");
    }
    QPDF& pdf = Open(file);
    std::string target = file;
    Handle destination = item;
    if (item.isDictionary()) {
        const std::string subtype = item.getKey("/S").isName() ? item.getKey("/S").getName() : "";
        destination = item.getKey("/D");
        // /F may be a file-spec dictionary whose own /F holds the file name; it resolves against
        // the linking file's folder, and a missing file gives an empty Landing.
        if (subtype == "/GoToR") {
            Handle spec = item.getKey("/F");
            if (spec.isDictionary())
                spec = spec.getKey("/F");
            if (!spec.isString())
                return {};
            target = (std::filesystem::path(file).parent_path() / spec.getUTF8Value()).lexically_normal().string();
            if (!std::filesystem::exists(target))
                return {};
        } else if (subtype != "/GoTo") {
            return {};
        }
    }
    QPDF& targetPdf = Open(target);
    // Names are looked up in the target file, so a remote go-to by name uses the other output's
    // tree.
    if (destination.isName() || destination.isString())
        destination = LookUpName(targetPdf, destination);
    // A destination needs at least a page and a fit type.
    if (!destination.isArray() || destination.getArrayNItems() < 2)
        return {};
    Handle page = destination.getArrayItem(0);
    const int count = static_cast<int>(QPDFPageDocumentHelper(targetPdf).getAllPages().size());
    int index = -1;
    // A bare page number counts only when the target is another file; Open's cache makes the
    // pointers differ exactly when the paths differ. Worked example: a /GoToR to report_2.pdf with
    // /D [1 /Fit] gives index 1.
    if (page.isInteger() && &targetPdf != &pdf)
        index = page.getIntValueAsInt();
    else if (page.isDictionary())
        index = PageIndex(targetPdf, page);
    // Indexes outside the target's page count give an empty Landing.
    if (index < 0 || index >= count)
        return {};
    return {target, index};
}

std::string Outputs::TextAt(const Landing& landing)
{
    // An empty Landing gives empty text. Texts are extracted once per file, and an index past the
    // last page also gives empty text.
    if (landing.file.empty())
        return {};
    auto texts = mTexts.find(landing.file);
    if (texts == mTexts.end())
        texts = mTexts.emplace(landing.file, PageTexts(landing.file)).first;
    return landing.page < static_cast<int>(texts->second.size()) ? texts->second[static_cast<size_t>(landing.page)]
                                                                 : std::string();
}

std::vector<Handle> Outputs::Annotations(const std::string& file, int page)
{
    Handle annots = PageObject(Open(file), page).getKey("/Annots");
    // Pages without an /Annots array give an empty list.
    return annots.isArray() ? annots.getArrayAsVector() : std::vector<Handle>{};
}

std::vector<std::pair<Handle, int>> Outputs::Bookmarks(const std::string& file)
{
    std::vector<std::pair<Handle, int>> found;
    std::unordered_set<std::string> seen;
    std::function<void(Handle, int)> walk = [&](Handle item, int depth) {
        // For indirect items unparse() is their reference text, so each outline object is listed
        // once and a /Next or /First loop ends. Items come depth-first, each before its children
        // and those before its later siblings.
        for (; item.isDictionary() && seen.insert(item.unparse()).second; item = item.getKey("/Next")) {
            found.emplace_back(item, depth);
            walk(item.getKey("/First"), depth + 1);
        }
    };
    Handle outlines = Open(file).getRoot().getKey("/Outlines");
    if (outlines.isDictionary())
        walk(outlines.getKey("/First"), 0);
    return found;
}

std::string Outputs::Title(Handle bookmark) { return bookmark.getKey("/Title").getUTF8Value(); }

// Converts the 0-based index to pdftotext's 1-based first and last page.
std::string PageText(const std::string& file, int page) { return testsupport::pdfText(file, page + 1, page + 1); }

std::vector<std::string> PageTexts(const std::string& file)
{
    std::string output;
    // Quiet mode, with the text sent to standard output; the path is wrapped in single quotes for
    // the shell.
    testsupport::runCommand("pdftotext -q '" + file + "' -", output);
    std::vector<std::string> pages(1);
    bool space = false;
    for (char c : output) {
        if (c == '\f') {
            pages.emplace_back();
            space = false;
        } else if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            // A run of whitespace becomes one space, and only before a following character, so
            // leading and trailing whitespace are dropped. Worked example: "\n Page 1 \n\f" gives
            // "Page 1".
            space = !pages.back().empty();
        } else {
            if (space)
                pages.back() += ' ';
            space = false;
            pages.back() += c;
        }
    }
    // pdftotext ends every page, the last included, with a form feed.
    pages.pop_back();
    return pages;
}

} // namespace navtest
