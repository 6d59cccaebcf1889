// The action resolver over one fixture PDF holding one link per case: the
// verdict and the reason each of the three policies (bookmarks, the
// dead-link test, the reports) gives, where they agree and where they
// differ, what the reports are told an action leads to, and how each policy
// asks a web address.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "LocalHttpServer.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "Libraries/Pdf/Actions/ActionResolver.h"
#include "host/annotations.h"
#include "host/core.h"
#include "host/files.h"

namespace {

using actionresolver::ActionFault;
using actionresolver::ActionPolicy;
using actionresolver::ActionVerdict;
using actionresolver::ResolveAction;

// Two thread titles built from these 299 bytes differ only after them. base.pdf holds the one
// ending in "one", and ThreadLongTitle asks for the one ending in "two".
const std::string kLongTitle(299, 'T');

// One verdict: good, or dead for a reason.
struct Outcome {
    // A verdict reduced to good or dead and its fault, so that the table rows can be compared with
    // a single equality.
    bool good;
    ActionFault fault;
    bool operator==(const Outcome&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    // Printed by gtest when an expectation fails: good or dead, then the fault's number.
    return out << (o.good ? "good" : "dead") << "/" << static_cast<unsigned long>(o.fault);
}
// A good verdict always carries Broken as its fault, so any two good verdicts compare equal
// whatever fault the resolver left in them.
const Outcome kGood{true, ActionFault::Broken};
Outcome Dead(ActionFault fault) { return {false, fault}; }
Outcome Of(const ActionVerdict& v) { return v.good ? kGood : Dead(v.fault); }

class ActionResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every file goes into the scratch folder that also holds in.pdf, and the cases name them
        // by bare file name. other.pdf has 3 pages with "there" on page 1. elsewhere.pdf has the
        // thread "Aside". locked.pdf needs a password. notpdf.pdf and launch.txt are plain text.
        testsupport::PdfBuilder().pages(3).namedDestination("there", 1).write(folder.file("other.pdf"));
        testsupport::PdfBuilder().pages(2).thread("Aside", {1}).write(folder.file("elsewhere.pdf"));
        testsupport::PdfBuilder().pages(2).encryptWithoutModify("secret", "owner").write(folder.file("locked.pdf"));
        std::ofstream(folder.file("notpdf.pdf")) << "plain text, not a PDF\n";
        std::ofstream(folder.file("launch.txt")) << "x\n";
        // The base has 4 pages, the thread "Story" over pages 0 and 1 as index 0, and the
        // long-titled thread on page 2 as index 1.
        testsupport::PdfBuilder()
            .pages(4)
            .thread("Story", {0, 1})
            .thread(kLongTitle + "one", {2})
            .write(folder.file("base.pdf"));
    }
    void TearDown() override
    {
        // Closes the document Plant opened, if any. A test that calls Plant more than once closes
        // the earlier document itself.
        if (!doc.isNull())
            host::closeDocument(doc);
    }

    // Writes the fixture with one link on page 0 per case (named by its
    // /Contents; "{page N}" is a reference to page N), opens it and answers
    // each link's action by name.
    std::map<std::string, host::PDAction> Plant(const std::map<std::string, std::string>& cases,
                                                const std::function<void(QPDF&)>& more = {})
    {
        // Starts from base.pdf again on each call, so cases from an earlier call never reach the
        // new file.
        QPDF pdf;
        pdf.processFile(folder.file("base.pdf").c_str());
        std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        for (const auto& [name, entries] : cases) {
            std::string text = entries;
            std::smatch m;
            // Each "{page N}" becomes page N's unparsed indirect reference, and the loop runs
            // until none is left. An N past the last page throws from at().
            while (std::regex_search(text, m, std::regex(R"(\{page (\d+)\})")))
                text = m.prefix().str() + pages.at(std::stoi(m[1])).unparse() + m.suffix().str();
            // The case name goes into /Contents, so the action can be found again after the host
            // opens the file.
            annots.appendItem(pdf.makeIndirectObject(QPDFObjectHandle::parse(
                &pdf, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Contents (" + name + ") " + text + " >>")));
        }
        // The new array replaces page 0's /Annots. `more` runs after that, so it can reach the
        // links by index.
        pages.at(0).replaceKey("/Annots", annots);
        if (more)
            more(pdf);
        // The writer keeps the name's pointer until it writes.
        const std::string path = folder.file("in.pdf");
        QPDFWriter writer(pdf, path.c_str());
        writer.write();

        // doc is kept in the fixture so that TearDown closes it.
        doc = host::openDocument(host::ASPathName(folder.file("in.pdf")));
        const host::PDPage page = host::acquirePage(doc, 0);
        std::map<std::string, host::PDAction> actions;
        for (int i = 0; i < host::annotCount(page); ++i) {
            const host::PDAnnot annot = host::annotAt(page, i);
            // Actions are keyed by each link's /Contents text, so two cases with the same name
            // would leave only the later link's action.
            actions[host::cosStringValue(host::cosDictGet(annot.cosObj(), "Contents"))] = host::linkAction(annot);
        }
        return actions;
    }

    testsupport::ScratchFolder folder;
    host::PDDoc doc;
};

TEST_F(ActionResolverTest, EachPolicyJudgesEachKindOfAction)
{
    struct Case {
        std::string entries;
        Outcome bookmarks;
        Outcome deadLinks;
        Outcome reports;
    };
    // Every local GoTo fault in the table comes out as PageOutOfRange, whether the page number is
    // past the end or the name is unknown.
    const Outcome same16 = Dead(ActionFault::PageOutOfRange);
    // Each row gives a link's entries and the outcome each policy must give: bookmarks, then the
    // dead-link test, then the reports. The columns differ only in NoKind, RemotePageOnly,
    // RemoteNotPdf, RemoteLocked, ThreadLongTitle and SubmitNowhere.
    const std::map<std::string, Case> cases = {
        {"GoTo", {"/A << /S /GoTo /D [{page 1} /Fit] >>", kGood, kGood, kGood}},
        {"GoToPastTheEnd", {"/A << /S /GoTo /D [9 /Fit] >>", same16, same16, same16}},
        {"GoToUnknownName", {"/A << /S /GoTo /D (nowhere) >>", same16, same16, same16}},
        {"Named", {"/A << /S /Named /N /NextPage >>", kGood, kGood, kGood}},
        // Without /S: dead to the walks that need a kind, unchecked to the reports.
        {"NoKind", {"/A << /D [{page 1} /Fit] >>", Dead(ActionFault::Broken), Dead(ActionFault::Broken), kGood}},
        {"RemoteLastPage", {"/A << /S /GoToR /F (other.pdf) /D [2 /Fit] >>", kGood, kGood, kGood}},
        {"RemotePastTheEnd",
         {"/A << /S /GoToR /F (other.pdf) /D [3 /Fit] >>", Dead(ActionFault::RemotePageOutOfRange),
          Dead(ActionFault::RemotePageOutOfRange), Dead(ActionFault::RemotePageOutOfRange)}},
        // A page number without a fit: only the reports take it.
        {"RemotePageOnly",
         {"/A << /S /GoToR /F (other.pdf) /D [1] >>", Dead(ActionFault::BadDestination),
          Dead(ActionFault::BadDestination), kGood}},
        {"RemoteName", {"/A << /S /GoToR /F << /Type /Filespec /F (other.pdf) >> /D (there) >>", kGood, kGood, kGood}},
        {"RemoteNameMissing",
         {"/A << /S /GoToR /F (other.pdf) /D /gone >>", Dead(ActionFault::NamedDestinationMissing),
          Dead(ActionFault::NamedDestinationMissing), Dead(ActionFault::NamedDestinationMissing)}},
        {"RemoteMissing",
         {"/A << /S /GoToR /F (missing.pdf) /D [0 /Fit] >>", Dead(ActionFault::FileMissing),
          Dead(ActionFault::FileMissing), Dead(ActionFault::FileMissing)}},
        {"RemoteNotPdf",
         {"/A << /S /GoToR /F (notpdf.pdf) /D [0 /Fit] >>", Dead(ActionFault::FileUnopenable),
          Dead(ActionFault::FileUnopenable), Dead(ActionFault::FileNotPdf)}},
        // A file that asks for a password is there for bookmarks only.
        {"RemoteLocked",
         {"/A << /S /GoToR /F (locked.pdf) /D [0 /Fit] >>", kGood, Dead(ActionFault::FileUnopenable),
          Dead(ActionFault::FileUnopenable)}},
        {"RemoteWithoutDestination",
         {"/A << /S /GoToR /F (other.pdf) >>", Dead(ActionFault::NoDestination), Dead(ActionFault::NoDestination),
          Dead(ActionFault::NoDestination)}},
        {"LaunchThere", {"/A << /S /Launch /F (launch.txt) >>", kGood, kGood, kGood}},
        {"LaunchGone",
         {"/A << /S /Launch /F (gone.txt) >>", Dead(ActionFault::LaunchFileMissing),
          Dead(ActionFault::LaunchFileMissing), Dead(ActionFault::LaunchFileMissing)}},
        {"LaunchWithoutFile",
         {"/A << /S /Launch >>", Dead(ActionFault::LaunchBad), Dead(ActionFault::LaunchBad),
          Dead(ActionFault::LaunchBad)}},
        // Web addresses are not asked unless the policy says.
        {"WebUnchecked", {"/A << /S /URI /URI (gone.html) >>", kGood, kGood, kGood}},
        {"WebWithoutAddress",
         {"/A << /S /URI >>", Dead(ActionFault::NotADictionary), Dead(ActionFault::NotADictionary),
          Dead(ActionFault::NotADictionary)}},
        {"ThreadByTitle", {"/A << /S /Thread /D (Story) >>", kGood, kGood, kGood}},
        {"ThreadByIndex", {"/A << /S /Thread /D 0 >>", kGood, kGood, kGood}},
        // Every policy looks the thread up, in the file named if any.
        {"ThreadMissing",
         {"/A << /S /Thread /D (No such story) >>", Dead(ActionFault::ThreadNotFound),
          Dead(ActionFault::ThreadNotFound), Dead(ActionFault::ThreadNotFound)}},
        {"ThreadPastTheLast",
         {"/A << /S /Thread /D 2 >>", Dead(ActionFault::ThreadInvalid), Dead(ActionFault::ThreadInvalid),
          Dead(ActionFault::ThreadInvalid)}},
        {"ThreadNegativeIndex",
         {"/A << /S /Thread /D -1 >>", Dead(ActionFault::ThreadInvalid), Dead(ActionFault::ThreadInvalid),
          Dead(ActionFault::ThreadInvalid)}},
        {"ThreadInOtherFile",
         {"/A << /S /Thread /F (other.pdf) /D 0 >>", Dead(ActionFault::ThreadInvalid),
          Dead(ActionFault::ThreadInvalid), Dead(ActionFault::ThreadInvalid)}},
        {"ThreadTitleInOtherFile",
         {"/A << /S /Thread /F (other.pdf) /D (Story) >>", Dead(ActionFault::ThreadNotFound),
          Dead(ActionFault::ThreadNotFound), Dead(ActionFault::ThreadNotFound)}},
        {"ThreadFoundInOtherFile", {"/A << /S /Thread /F (elsewhere.pdf) /D (Aside) >>", kGood, kGood, kGood}},
        // A file that cannot be searched for the thread, whatever the cause.
        {"ThreadFileMissing",
         {"/A << /S /Thread /F (missing.pdf) /D (Story) >>", Dead(ActionFault::ThreadFileUnopenable),
          Dead(ActionFault::ThreadFileUnopenable), Dead(ActionFault::ThreadFileUnopenable)}},
        {"ThreadFileNotPdf",
         {"/A << /S /Thread /F (notpdf.pdf) /D 0 >>", Dead(ActionFault::ThreadFileUnopenable),
          Dead(ActionFault::ThreadFileUnopenable), Dead(ActionFault::ThreadFileUnopenable)}},
        {"ThreadFileLocked",
         {"/A << /S /Thread /F (locked.pdf) /D 0 >>", Dead(ActionFault::ThreadFileUnopenable),
          Dead(ActionFault::ThreadFileUnopenable), Dead(ActionFault::ThreadFileUnopenable)}},
        {"ThreadWithoutD",
         {"/A << /S /Thread >>", Dead(ActionFault::ThreadWithoutDestination),
          Dead(ActionFault::ThreadWithoutDestination), Dead(ActionFault::ThreadWithoutDestination)}},
        // Bookmarks and the reports compare titles on their first 299 bytes.
        {"ThreadLongTitle",
         {"/A << /S /Thread /D (" + kLongTitle + "two) >>", kGood, Dead(ActionFault::ThreadNotFound), kGood}},
        {"ThreadDictionaryWithFile",
         {"/A << /S /Thread /D << /F 1 >> /F (other.pdf) >>", Dead(ActionFault::ThreadDictionaryWithFile),
          Dead(ActionFault::ThreadDictionaryWithFile), Dead(ActionFault::ThreadDictionaryWithFile)}},
        {"ThreadDestinationOfNoUse",
         {"/A << /S /Thread /D /Story >>", Dead(ActionFault::ThreadDestinationType),
          Dead(ActionFault::ThreadDestinationType), Dead(ActionFault::ThreadDestinationType)}},
        // Only the dead-link test asks where a form goes.
        {"SubmitNowhere", {"/A << /S /SubmitForm /F << /FS /URL /F () >> >>", kGood,
                           Dead(ActionFault::FormTargetMissing), kGood}},
        {"SubmitToAddress", {"/A << /S /SubmitForm /F << /FS /URL /F (http://example.invalid/f) >> >>", kGood,
                             kGood, kGood}},
        // A dead action on the /Next chain gives the verdict.
        {"NextHoldsDead",
         {"/A << /S /Named /N /NextPage /Next [ << /S /Named /N /PrevPage >> << /S /GoTo /D (nowhere) >> ] >>",
          same16, same16, same16}},
        {"NextHoldsNoAction",
         {"/A << /S /Named /N /NextPage /Next [ 5 ] >>", Dead(ActionFault::ActionNull),
          Dead(ActionFault::ActionNull), Dead(ActionFault::ActionNull)}},
        {"NextAllGood", {"/A << /S /Named /N /NextPage /Next << /S /GoTo /D [{page 0} /Fit] >> >>", kGood, kGood,
                         kGood}},
    };
    std::map<std::string, std::string> entries;
    for (const auto& [name, c] : cases)
        entries[name] = c.entries;
    const auto actions = Plant(entries);
    // Makes sure every case got a link of its own before any verdict is compared.
    ASSERT_EQ(actions.size(), cases.size());

    // As the tests below show, the first Bookmarks and Reports flag lets a missing first action
    // pass, the second looks named destinations up, and the third asks web addresses. The first
    // DeadLinkTest flag asks web addresses. All three policies here leave web addresses unasked.
    const ActionPolicy bookmarks = ActionPolicy::Bookmarks(false, true, false);
    const ActionPolicy deadLinks = ActionPolicy::DeadLinkTest(false, 1000);
    const ActionPolicy reports = ActionPolicy::Reports(false, true, false);
    for (const auto& [name, c] : cases) {
        const host::PDAction& action = actions.at(name);
        EXPECT_EQ(Of(ResolveAction(action, doc, bookmarks)), c.bookmarks) << name << " (bookmarks)";
        EXPECT_EQ(Of(ResolveAction(action, doc, deadLinks)), c.deadLinks) << name << " (dead-link test)";
        EXPECT_EQ(Of(ResolveAction(action, doc, reports)), c.reports) << name << " (reports)";
    }
}

// A thread that is found is judged by its first bead, for every policy.
TEST_F(ActionResolverTest, AFoundThreadIsJudgedByItsFirstBead)
{
    // Three threads are added to base.pdf by title, each with a first bead that is wrong in its
    // own way, and each title maps to the fault every policy must give.
    const std::map<std::string, ActionFault> cases = {
        {"NoBead", ActionFault::BeadNotDictionary},
        {"DirectBead", ActionFault::FirstBeadNotIndirect},
        {"BeadWithoutRectangle", ActionFault::BeadInvalid},
    };
    std::map<std::string, std::string> entries;
    for (const auto& [title, fault] : cases)
        entries[title] = "/A << /S /Thread /D (" + title + ") >>";
    const auto actions = Plant(entries, [](QPDF& pdf) {
        // Appends to the /Threads array base.pdf already holds, so thread indexes 0 and 1 keep
        // their meaning.
        QPDFObjectHandle threads = pdf.getRoot().getKey("/Threads");
        QPDFObjectHandle page = pdf.getAllPages().at(0);
        auto add = [&](const std::string& title) {
            QPDFObjectHandle thread = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Thread /I << /Title (" + title + ") >> >>"));
            threads.appendItem(thread);
            return thread;
        };
        // NoBead: the thread has no /F at all.
        add("NoBead");
        QPDFObjectHandle direct = add("DirectBead");
        // DirectBead: the first bead is written inline in the thread's /F and is not an object of
        // its own.
        QPDFObjectHandle bead = QPDFObjectHandle::parse("<< /Type /Bead /R [0 0 9 9] >>");
        bead.replaceKey("/T", direct);
        bead.replaceKey("/P", page);
        direct.replaceKey("/F", bead);
        QPDFObjectHandle noRect = add("BeadWithoutRectangle");
        // BeadWithoutRectangle: an indirect bead whose /N and /V point back to itself, a ring of
        // one, with no /R.
        QPDFObjectHandle indirect = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Bead >>"));
        for (const char* key : {"/N", "/V"})
            indirect.replaceKey(key, indirect);
        indirect.replaceKey("/T", noRect);
        indirect.replaceKey("/P", page);
        noRect.replaceKey("/F", indirect);
    });
    for (const ActionPolicy& policy : {ActionPolicy::Bookmarks(false, true, false),
                                       ActionPolicy::DeadLinkTest(false, 1000), ActionPolicy::Reports(false, true, false)})
        for (const auto& [title, fault] : cases)
            EXPECT_EQ(Of(ResolveAction(actions.at(title), doc, policy)), Dead(fault)) << title;
}

TEST_F(ActionResolverTest, NamedDestinationsAreLookedUpOnlyWhenAsked)
{
    // Only the reports policy with its second flag set looks the name up in other.pdf and finds
    // "gone" missing. With the flag clear, both policies pass the action.
    const auto actions = Plant({{"Missing", "/A << /S /GoToR /F (other.pdf) /D (gone) >>"}});
    EXPECT_TRUE(ResolveAction(actions.at("Missing"), doc, ActionPolicy::Bookmarks(false, false, false)).good);
    EXPECT_TRUE(ResolveAction(actions.at("Missing"), doc, ActionPolicy::Reports(false, false, false)).good);
    EXPECT_FALSE(ResolveAction(actions.at("Missing"), doc, ActionPolicy::Reports(false, true, false)).good);
}

TEST_F(ActionResolverTest, AMissingFirstActionIsGoodOnlyWhereAccepted)
{
    // Plant with no cases still writes and opens base.pdf, so doc is a real document.
    Plant({});
    const host::PDAction none;
    // Only the reports policy with its first flag set takes a null action, and it marks the
    // verdict unchecked. Every other policy answers ActionNull.
    const ActionVerdict accepted = ResolveAction(none, doc, ActionPolicy::Reports(true, false, false));
    EXPECT_TRUE(accepted.good);
    EXPECT_TRUE(accepted.unchecked);
    EXPECT_EQ(Of(ResolveAction(none, doc, ActionPolicy::Reports(false, false, false))), Dead(ActionFault::ActionNull));
    EXPECT_EQ(Of(ResolveAction(none, doc, ActionPolicy::DeadLinkTest(false, 1000))), Dead(ActionFault::ActionNull));
    EXPECT_EQ(Of(ResolveAction(none, doc, ActionPolicy::Bookmarks(false, false, false))), Dead(ActionFault::ActionNull));
}

TEST_F(ActionResolverTest, AChainThatComesBackIsBrokenForEveryPolicy)
{
    // `more` sets /A to the first of two actions whose /Next entries point at each other, the
    // second through an array. Every policy must notice that the walk comes back and answer
    // Broken.
    const auto actions = Plant({{"Loop", "/A 900 0 R"}}, [](QPDF& pdf) {
        QPDFObjectHandle first = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /S /Named /N /NextPage >>"));
        QPDFObjectHandle second = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /S /Named /N /PrevPage >>"));
        first.replaceKey("/Next", second);
        second.replaceKey("/Next", QPDFObjectHandle::newArray({first}));
        QPDFObjectHandle(pdf.getAllPages().at(0)).getKey("/Annots").getArrayItem(0).replaceKey("/A", first);
    });
    for (const ActionPolicy& policy : {ActionPolicy::Bookmarks(false, true, false),
                                       ActionPolicy::DeadLinkTest(false, 1000), ActionPolicy::Reports(false, true, false)})
        EXPECT_EQ(Of(ResolveAction(actions.at("Loop"), doc, policy)), Dead(ActionFault::Broken));
}

// A /Next chain 20,000 actions long, as a hostile file makes it: judged to
// its end, where the one dead action gives the verdict, and a good chain
// is good.
TEST_F(ActionResolverTest, AChainOfTwentyThousandActionsIsJudgedToItsEnd)
{
    // Builds the chain back to front. `last` is made first, and each of the 20,000 Named actions
    // points its /Next at the one made before it, so /A reaches `last` only after 20,000 steps.
    const auto chain = [](const char* last) {
        return [last](QPDF& pdf) {
            QPDFObjectHandle next = pdf.makeIndirectObject(QPDFObjectHandle::parse(last));
            for (int i = 0; i < 20000; ++i) {
                QPDFObjectHandle action = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /S /Named /N /NextPage >>"));
                action.replaceKey("/Next", next);
                next = action;
            }
            QPDFObjectHandle(pdf.getAllPages().at(0)).getKey("/Annots").getArrayItem(0).replaceKey("/A", next);
        };
    };
    for (const bool dead : {true, false}) {
        SCOPED_TRACE(dead ? "dead at the end" : "good to the end");
        // doc holds one document, so the first round's document is closed before Plant opens the
        // next file.
        if (!doc.isNull())
            host::closeDocument(doc);
        const auto actions = Plant({{"Long", "/A 1 0 R"}}, chain(dead ? "<< /S /GoToR /F (missing.pdf) /D [0 /Fit] >>"
                                                                        : "<< /S /GoTo /D [0 /Fit] >>"));
        for (const ActionPolicy& policy : {ActionPolicy::Bookmarks(false, true, false),
                                           ActionPolicy::DeadLinkTest(false, 1000), ActionPolicy::Reports(false, true, false)})
            EXPECT_EQ(Of(ResolveAction(actions.at("Long"), doc, policy)), dead ? Dead(ActionFault::FileMissing) : kGood);
    }
}

TEST_F(ActionResolverTest, TheVerdictSaysWhereTheActionLeads)
{
    struct Case {
        std::string entries;
        std::string kind;
        int page;
        std::string file;
        std::string leadsTo;
        bool webAddressMet;
    };
    std::string longTitle, longTitleHex;
    // Builds the same 200 characters twice: longTitle as the text the verdict must give,
    // longTitleHex as the 4-digit UTF-16 units written into the action after the FEFF mark.
    for (int i = 0; i < 200; ++i) {
        longTitle += "\xC3\xA9";
        longTitleHex += "00E9";
    }
    // page is -1 for kinds without a local page, and file is the /F text. leadsTo is what the
    // reports show: the file for a found remote name, the address for a URI, the title or a fixed
    // text for a thread, and nothing for a dead target.
    const std::map<std::string, Case> cases = {
        {"GoTo", {"/A << /S /GoTo /D [{page 2} /Fit] >>", "GoTo", 2, "", "", false}},
        {"RemoteName", {"/A << /S /GoToR /F (other.pdf) /D (there) >>", "GoToR", -1, "other.pdf", "other.pdf", false}},
        // A page out of range names the file but shows nothing it leads to.
        {"RemotePastTheEnd", {"/A << /S /GoToR /F (other.pdf) /D [7 /Fit] >>", "GoToR", -1, "other.pdf", "", false}},
        {"LaunchGone", {"/A << /S /Launch /F (gone.txt) >>", "Launch", -1, "gone.txt", "", false}},
        {"Web", {"/A << /S /URI /URI (http://example.invalid/a) >>", "URI", -1, "", "http://example.invalid/a", true}},
        {"ThreadByIndex", {"/A << /S /Thread /D 0 >>", "Thread", -1, "", "Unresolved name of an article.", false}},
        // A title as text and whole: 200 "é" in UTF-16, 402 bytes as written.
        {"ThreadByLongTitle",
         {"/A << /S /Thread /D <FEFF" + longTitleHex + "> >>", "Thread", -1, "", longTitle, false}},
        // A web address met on the /Next chain is remembered for the whole walk.
        {"WebOnTheChain",
         {"/A << /S /GoTo /D [{page 1} /Fit] /Next << /S /URI /URI (x.html) >> >>", "GoTo", 1, "", "", true}},
    };
    std::map<std::string, std::string> entries;
    for (const auto& [name, c] : cases)
        entries[name] = c.entries;
    const auto actions = Plant(entries);
    for (const auto& [name, c] : cases) {
        const ActionVerdict v = ResolveAction(actions.at(name), doc, ActionPolicy::Reports(false, true, false));
        EXPECT_EQ(v.kind, c.kind) << name;
        EXPECT_EQ(v.page, c.page) << name;
        EXPECT_EQ(v.file, c.file) << name;
        EXPECT_EQ(v.leadsTo, c.leadsTo) << name;
        EXPECT_EQ(v.webAddressMet, c.webAddressMet) << name;
    }
}

TEST_F(ActionResolverTest, EachPolicyAsksAWebAddressItsOwnWay)
{
    // A local HTTP server records each request line it gets. The Answers address carries a query
    // and a fragment, and the NotFound address must come back as WebAddressBad.
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    const auto actions = Plant({{"Answers", "/A << /S /URI /URI (" + server.Url("/ok/Page") + "?part=2#top) >>"},
                                {"NotFound", "/A << /S /URI /URI (" + server.Url("/missing") + ") >>"}});
    struct Case {
        const char* name;
        ActionPolicy policy;
        const char* request;
    };
    // Every policy sends HEAD and drops the fragment #top. Bookmarks and the reports keep the
    // query ?part=2, and the dead-link test drops it too.
    const std::vector<Case> cases = {
        {"bookmarks", ActionPolicy::Bookmarks(false, false, true), "HEAD /ok/Page?part=2 HTTP/1.1"},
        {"dead-link test", ActionPolicy::DeadLinkTest(true, 2000), "HEAD /ok/Page HTTP/1.1"},
        {"reports", ActionPolicy::Reports(false, false, true), "HEAD /ok/Page?part=2 HTTP/1.1"},
    };
    // Each case is a copy, so setting webTimeoutMs changes only this round's policy. The request
    // log is cleared so that each check sees only its own policy's requests.
    for (Case c : cases) {
        c.policy.webTimeoutMs = 2000;
        server.requests.clear();
        EXPECT_TRUE(ResolveAction(actions.at("Answers"), doc, c.policy).good) << c.name;
        EXPECT_TRUE(server.requests.contains(c.request)) << c.name << ": " << server.requests.join("; ").toStdString();
        EXPECT_EQ(Of(ResolveAction(actions.at("NotFound"), doc, c.policy)), Dead(ActionFault::WebAddressBad)) << c.name;
    }
}

} // namespace
