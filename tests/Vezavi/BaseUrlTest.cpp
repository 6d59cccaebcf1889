// The document's base URL, read back with qpdf, and the relative web
// addresses prefixed with it.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include "AppDataScope.h"
#include "PdfFixtures.h"
#include "PlantedLinks.h"
#include "TestPaths.h"
#include "Vezavi/Engine/Properties/CSetBaseUrl.h"
#include "host/files.h"

namespace {

// Each test gets its own scratch folder and its own app data scope, so the files and preferences
// of one test never reach another.
class BaseUrl : public ::testing::Test {
protected:
    // Writes a two-page base.pdf, plants the given links into a copy named in.pdf, and opens that
    // copy; the caller must close the document it gets back.
    host::PDDoc Open(const std::vector<linktest::Planted>& links = {})
    {
        testsupport::PdfBuilder().pages(2).write(folder.file("base.pdf"));
        linktest::PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), links);
        return host::openDocument(host::ASPathName(folder.file("in.pdf")));
    }
    // The saved catalog's /URI, unparsed with indirect objects shown as such.
    std::string SavedUri(const host::PDDoc& doc)
    {
        // Saves the whole document to out.pdf and reads that file with qpdf, so the check sees
        // what was written to disk rather than what the open document holds.
        host::saveDocument(doc, host::ASPathName(folder.file("out.pdf")), host::saveflags::Full);
        QPDF pdf;
        pdf.processFile(folder.file("out.pdf").c_str());
        QPDFObjectHandle uri = pdf.getRoot().getKey("/URI");
        // A missing /URI key comes back from qpdf as a null handle, and any /URI that is not a
        // dictionary is returned unparsed as it is.
        if (!uri.isDictionary())
            return uri.unparse();
        QPDFObjectHandle base = uri.getKey("/Base");
        // Three forms result: "<< >>" when the dictionary has no /Base, and otherwise "indirect
        // (...)" or "direct (...)" followed by the resolved value, so a test can tell how the base
        // was stored.
        return base.isNull() ? "<< >>" : std::string(base.isIndirect() ? "indirect " : "direct ") + base.unparseResolved();
    }
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
};

TEST_F(BaseUrl, SetReadAndRemove)
{
    const host::PDDoc doc = Open();
    // The variable starts out non-empty so the test can prove that GetBaseURL clears it when there
    // is no base.
    std::string url = "left over";
    EXPECT_FALSE(CSetBaseUrl::GetBaseURL(doc, url));
    EXPECT_EQ(url, "");
    CSetBaseUrl::SetBaseURL(doc, "http://example.org/docs/");
    EXPECT_TRUE(CSetBaseUrl::GetBaseURL(doc, url));
    EXPECT_EQ(url, "http://example.org/docs/");
    // SetBaseURL stores the base as an indirect string object.
    EXPECT_EQ(SavedUri(doc), "indirect (http://example.org/docs/)");
    // Setting an empty base removes /Base, and after that GetBaseURL reports that there is none.
    CSetBaseUrl::SetBaseURL(doc, "");
    EXPECT_FALSE(CSetBaseUrl::GetBaseURL(doc, url));
    EXPECT_EQ(SavedUri(doc), "<< >>") << "the URI dictionary stays";
    host::closeDocument(doc);
}

TEST_F(BaseUrl, ABaseThatIsNotAStringIsNone)
{
    const host::PDDoc doc = Open();
    // A /URI dictionary built by hand whose /Base is the integer 5. GetBaseURL treats it as no
    // base at all, and SetBaseURL then replaces it with an indirect string.
    host::CosObj uri = host::cosNewDict(host::cosDocOf(doc), false);
    host::cosDictPut(uri, "Base", host::cosNewInteger(host::cosDocOf(doc), false, 5));
    host::cosDictPut(host::documentCatalog(doc), "URI", uri);
    std::string url;
    EXPECT_FALSE(CSetBaseUrl::GetBaseURL(doc, url));
    CSetBaseUrl::SetBaseURL(doc, "site/");
    EXPECT_EQ(SavedUri(doc), "indirect (site/)");
    host::closeDocument(doc);
}

TEST_F(BaseUrl, OnlyRelativeAddressesArePrefixed)
{
    auto uri = [](const std::string& address) { return "/A << /S /URI /URI (" + address + ") >>"; };
    // Page 0 holds four URI links: relative, rooted, mail and absolute. Page 1 holds a URL submit
    // and an internal GoTo.
    const host::PDDoc doc = Open({{0, uri("a.html")},
                                  {0, uri("/b.html")},
                                  {0, uri("MAILTO:someone@example.org")},
                                  {0, uri("http://example.org/c.html")},
                                  {1, "/A << /S /SubmitForm /F << /FS /URL /F (submit) >> >>"},
                                  {1, "/A << /S /GoTo /D [{page 0} /Fit] >>"}});
    // The base has no trailing slash. The expectations show one slash between base and address:
    // "a.html" becomes "site/docs/a.html", and "/b.html" becomes "site/docs/b.html" without a
    // doubled slash.
    CSetBaseUrl::AppendURLToWebLinksInDoc(doc, "site/docs");
    host::saveDocument(doc, host::ASPathName(folder.file("out.pdf")), host::saveflags::Full);
    host::closeDocument(doc);
    // The saved actions come back as text, grouped page by page and then link by link in their
    // planted order.
    const auto actions = linktest::LinkActions(folder.file("out.pdf"));
    auto has = [&](int page, int link, const std::string& text) {
        return actions.at(page).at(link).find(text) != std::string::npos;
    };
    EXPECT_TRUE(has(0, 0, "(site/docs/a.html)")) << actions[0][0];
    EXPECT_TRUE(has(0, 1, "(site/docs/b.html)")) << actions[0][1];
    // A mail address and an absolute http address stay as written.
    EXPECT_TRUE(has(0, 2, "(MAILTO:someone@example.org)")) << actions[0][2];
    EXPECT_TRUE(has(0, 3, "(http://example.org/c.html)")) << actions[0][3];
    // The URL of a submit action counts as relative and gets the prefix too, while the GoTo action
    // is left alone.
    EXPECT_TRUE(has(1, 0, "(site/docs/submit)")) << actions[1][0];
    EXPECT_TRUE(has(1, 1, "/GoTo")) << actions[1][1];
}

} // namespace
