// The dead-link test over every kind of action it knows, on links planted in
// a small document beside the files they name, and the web-address check
// against a local server.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <qpdf/QPDFObjectHandle.hh>

#include "AppDataScope.h"
#include "Services/COrvindalePrefs.h"
#include "LocalHttpServer.h"
#include "PdfFixtures.h"
#include "PlantedLinks.h"
#include "TestPaths.h"
#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "Vezavi/Engine/DeadLinkTest/UPDFActionUtils.h"
#include "host/annotations.h"
#include "host/files.h"

using linktest::Planted;

namespace {

// Each test works in a fresh scratch folder beside files the planted links name: other.pdf, a text
// file named notpdf.pdf, launch.txt and beside.html. It also gets fresh preferences.
class DeadLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        smOrvindalePreferences = new COrvindalePrefs;
        // other.pdf has pages 0 to 2 and the named destination "there" on page 1, so a remote /D
        // of 2 is good and one of 3 is past the end.
        testsupport::PdfBuilder().pages(3).namedDestination("there", 1).write(folder.file("other.pdf"));
        std::ofstream(folder.file("notpdf.pdf")) << "plain text, not a PDF\n";
        std::ofstream(folder.file("launch.txt")) << "x\n";
        std::ofstream(folder.file("beside.html")) << "<html></html>\n";
        // base.pdf has four pages, so a local page 9 is past the end. It also has the thread
        // "Story" over pages 0 and 1 for the thread cases.
        testsupport::PdfBuilder().pages(4).thread("Story", {0, 1}).write(folder.file("base.pdf"));
    }
    void TearDown() override
    {
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }

    // Plants one link per case on page 0 and answers each link's verdict by
    // its name (kept in /Contents).
    std::map<std::string, bool> Verdicts(const std::map<std::string, std::string>& cases,
                                         const std::function<void(QPDF&)>& more = {})
    {
        // Each case becomes one link on page 0 whose /Contents holds its name. Because the cases
        // come as a map, the names are unique and every verdict can be keyed back to its case.
        std::vector<Planted> links;
        for (const auto& [name, entries] : cases)
            links.push_back({0, "/Contents (" + name + ") " + entries});
        // `more` edits the qpdf object tree before in.pdf is written, for structures the entry
        // strings cannot express.
        linktest::PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"), links, more);
        const host::PDDoc doc = host::openDocument(host::ASPathName(folder.file("in.pdf")));
        const host::PDPage page = host::acquirePage(doc, 0);
        std::map<std::string, bool> verdicts;
        for (int i = 0; i < host::annotCount(page); ++i) {
            const host::PDAnnot annot = host::annotAt(page, i);
            const std::string name = host::cosStringValue(host::cosDictGet(annot.cosObj(), "Contents"));
            // Each link's action is judged inside the open document, so local pages, names and
            // threads resolve against it.
            verdicts[name] = UPDFActionUtils::ActionIsGood(host::linkAction(annot), doc);
        }
        host::closeDocument(doc);
        return verdicts;
    }

    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
};

TEST_F(DeadLinks, EveryKindOfActionGetsItsVerdict)
{
    // Each case gives the entries of the link and the verdict it must get. An empty entry string
    // plants a link with no action, which counts as dead.
    const std::map<std::string, std::pair<std::string, bool>> cases = {
        {"GoTo", {"/A << /S /GoTo /D [{page 1} /Fit] >>", true}},
        {"DestEntry", {"/Dest [{page 2} /Fit]", true}},
        {"GoToPastTheEnd", {"/A << /S /GoTo /D [9 /Fit] >>", false}},
        {"GoToUnknownName", {"/A << /S /GoTo /D (nowhere) >>", false}},
        {"NoAction", {"", false}},
        {"Named", {"/A << /S /Named /N /NextPage >>", true}},
        {"JavaScript", {"/A << /S /JavaScript /JS (app.alert(1)) >>", true}},
        {"MissingFile", {"/A << /S /GoToR /F (missing.pdf) /D [0 /Fit] >>", false}},
        {"RemoteLastPage", {"/A << /S /GoToR /F (other.pdf) /D [2 /Fit] >>", true}},
        {"RemotePastTheEnd", {"/A << /S /GoToR /F (other.pdf) /D [3 /Fit] >>", false}},
        {"RemoteName", {"/A << /S /GoToR /F << /Type /Filespec /F (other.pdf) >> /D (there) >>", true}},
        {"RemoteNameMissing", {"/A << /S /GoToR /F (other.pdf) /D /gone >>", false}},
        {"RemoteNotPdf", {"/A << /S /GoToR /F (notpdf.pdf) /D [0 /Fit] >>", false}},
        {"LaunchThere", {"/A << /S /Launch /F (launch.txt) >>", true}},
        {"LaunchGone", {"/A << /S /Launch /F (gone.txt) >>", false}},
        {"SubmitToAddress", {"/A << /S /SubmitForm /F << /FS /URL /F (http://example.invalid/f) >> >>", true}},
        {"SubmitEmpty", {"/A << /S /SubmitForm /F << /FS /URL /F () >> >>", false}},
        {"SubmitOtherSystem", {"/A << /S /SubmitForm /F << /FS /Other /F (x) >> >>", false}},
        {"SubmitPlainString", {"/A << /S /SubmitForm /F (http://example.invalid/f) >>", false}},
        {"NextHoldsDead", {"/A << /S /URI /URI (gone.html) /Next [ << /S /Named /N /NextPage >> "
                           "<< /S /GoTo /D (nowhere) >> ] >>",
                           false}},
        {"NextAllGood", {"/A << /S /URI /URI (gone.html) /Next << /S /GoTo /D [{page 0} /Fit] >> >>", true}},
        {"ThreadByTitle", {"/A << /S /Thread /D (Story) >>", true}},
        {"ThreadByIndex", {"/A << /S /Thread /D 0 >>", true}},
        {"ThreadMissing", {"/A << /S /Thread /D (No such story) >>", false}},
        // Web links are not checked unless the preference asks.
        {"WebLinkUnchecked", {"/A << /S /URI /URI (gone.html) >>", true}},
    };
    std::map<std::string, std::string> entries;
    for (const auto& [name, c] : cases)
        entries[name] = c.first;
    const std::map<std::string, bool> verdicts = Verdicts(entries);
    // Every planted link must be read back, one verdict per case.
    ASSERT_EQ(verdicts.size(), cases.size());
    for (const auto& [name, c] : cases)
        EXPECT_EQ(verdicts.at(name), c.second) << name;
}

TEST_F(DeadLinks, ALoopInTheNextChainIsDeadAndEnds)
{
    // "/A 900 0 R" only holds the place; the callback replaces /A with two Named actions whose
    // /Next entries point at each other. The verdict must be dead, and the call must return at
    // all.
    const auto verdicts = Verdicts({{"Loop", "/A 900 0 R"}}, [](QPDF& pdf) {
        QPDFObjectHandle first = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /S /Named /N /NextPage >>"));
        QPDFObjectHandle second = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /S /Named /N /PrevPage >>"));
        first.replaceKey("/Next", second);
        second.replaceKey("/Next", QPDFObjectHandle::newArray({first}));
        QPDFObjectHandle annot = QPDFObjectHandle(pdf.getAllPages().at(0)).getKey("/Annots").getArrayItem(0);
        annot.replaceKey("/A", first);
    });
    EXPECT_FALSE(verdicts.at("Loop"));
}

TEST_F(DeadLinks, ABrokenFirstBeadMakesTheThreadDead)
{
    const auto verdicts = Verdicts({{"Thread", "/A << /S /Thread /D (Story) >>"}}, [](QPDF& pdf) {
        // The first bead's /R gets five numbers instead of a rectangle, which is enough to make
        // the whole thread dead.
        QPDFObjectHandle first = pdf.getRoot().getKey("/Threads").getArrayItem(0).getKey("/F");
        first.replaceKey("/R", QPDFObjectHandle::parse("[0 0 10 10 5]"));
    });
    EXPECT_FALSE(verdicts.at("Thread"));
}

TEST_F(DeadLinks, WebLinksAreAskedOnlyWhenThePreferenceSays)
{
    // Web checks are aimed at a server on this machine. The fixture's preferences turn web
    // checking on just for this test.
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    smOrvindalePreferences->LnkSetCheckWebLinks(true);
    // The timeout is shared and static. A short one lets "Silent" fail quickly, and it is reset to
    // the default at once once the verdicts are in.
    UPDFActionUtils::smWebTimeoutMs = 500;
    auto uri = [](const std::string& address) { return "/A << /S /URI /URI (" + address + ") >>"; };
    const std::string root = server.Url("");
    const auto verdicts = Verdicts({
        {"Answers", uri(root + "/ok/MixedCase?page=2#top")},
        {"NotFound", uri(root + "/missing")},
        {"RedirectToGood", uri(root + "/redirect/ok")},
        {"RedirectToMissing", uri(root + "/redirect/missing")},
        {"Silent", uri(root + "/silent")},
        {"SecureUnchecked", uri("https://example.invalid/")},
        {"MailUnchecked", uri("MAILTO:someone@example.invalid")},
        {"FileBeside", uri("beside.html#part")},
        {"FileMissing", uri("gone.html")},
    });
    UPDFActionUtils::smWebTimeoutMs = webcheck::kDefaultTimeoutMs;
    // https and mail addresses stay unchecked and pass. Relative addresses are looked up as files
    // beside the document, with the "#part" fragment dropped. A redirect gets the verdict of its
    // target.
    const std::map<std::string, bool> expected = {
        {"Answers", true},          {"NotFound", false},       {"RedirectToGood", true},
        {"RedirectToMissing", false}, {"Silent", false},       {"SecureUnchecked", true},
        {"MailUnchecked", true},    {"FileBeside", true},      {"FileMissing", false},
    };
    EXPECT_EQ(verdicts, expected);
    // Asked as written, without its query and fragment.
    EXPECT_TRUE(server.requests.contains("HEAD /ok/MixedCase HTTP/1.1")) << server.requests.join("; ").toStdString();
}

} // namespace
