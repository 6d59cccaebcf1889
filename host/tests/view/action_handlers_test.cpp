// The registry of action handlers: which kinds the host handles, in which
// order it lists them, how a plug-in's handler takes over and goes again,
// what the host's fill procedure puts in, and that without an editor
// presenter (the headless runner) a properties call changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/action_handlers.h"
#include "host/plugin_registrations.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

using namespace host;

namespace {

// Collects "Type=name" for each handler in the order the enumeration gives them. The callback
// returns true to go on and reaches the vector through its data pointer.
std::vector<std::string> listed()
{
    std::vector<std::string> kinds;
    enumActionHandlers(
        [](ASAtom type, const char* name, void* data) {
            static_cast<std::vector<std::string>*>(data)->push_back(std::string(atomToString(type)) + "=" + name);
            return true;
        },
        &kinds);
    return kinds;
}

class ActionHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With no editor presenter, properties calls run as in the headless runner. Each test then
        // opens a fresh one-page document.
        setActionEditorPresenter(nullptr);
        testsupport::PdfBuilder().pages(1).write(folder.file("in.pdf"));
        doc = openDocument(pathFromText(folder.file("in.pdf")));
    }
    // Forgetting plug-in registrations keeps one test's handlers out of the next test.
    void TearDown() override { forgetPluginRegistrations(); }

    testsupport::ScratchFolder folder;
    PDDoc doc;
};

TEST_F(ActionHandlers, TheHostListsItsKindsInOrderAndHasNoneForMedia)
{
    const std::vector<std::string> expected = {
        "GoTo=Go to a page view",         "GoToR=Go to a page in another PDF file",
        "GoToE=Go to a page in another document", "Launch=Open a file",
        "Thread=Read an article",         "Named=Execute a menu item",
        "SetOCGState=Set layer visibility", "ImportData=Import form data",
        "ResetForm=Reset a form",         "SubmitForm=Submit a form",
        "JavaScript=Run a JavaScript",    "URI=Open a web link",
    };
    EXPECT_EQ(listed(), expected);
    // The media kinds have no handler at all, so the lookup gives nullptr.
    for (const char* media : {"GoTo3DView", "RichMediaExecute", "Movie", "Sound", "Rendition", "Trans"})
        EXPECT_EQ(actionHandlerByType(atomFromString(media)), nullptr) << media;
    // The go-to kinds are known but edited by the plug-ins themselves.
    EXPECT_NE(actionHandlerByType(atomFromString("GoTo")), nullptr);
    EXPECT_FALSE(actionHandlerCanEdit(actionHandlerByType(atomFromString("GoTo")), doc));
    EXPECT_TRUE(actionHandlerCanEdit(actionHandlerByType(atomFromString("URI")), doc));

    // Stopping the enumeration stops it.
    int seen = 0;
    // The callback returns false on its third call. The enumeration stops there and itself returns
    // false, with seen at 3.
    EXPECT_FALSE(enumActionHandlers([](ASAtom, const char*, void* data) { return ++*static_cast<int*>(data) < 3; },
                                    &seen));
    EXPECT_EQ(seen, 3);
}

TEST_F(ActionHandlers, LayersAreEditableOnlyInADocumentThatHasThem)
{
    AVActionHandler layers = actionHandlerByType(atomFromString("SetOCGState"));
    clearRecordedAlerts();
    // A document without "OCProperties", and a null document, both give false and raise no alert.
    EXPECT_FALSE(actionHandlerCanEdit(layers, doc));
    EXPECT_FALSE(actionHandlerCanEdit(layers, PDDoc()));
    EXPECT_TRUE(recordedAlerts().empty()) << "a document without layers is no error";
    const CosDoc cos = cosDocOf(doc);
    CosObj group = cosNewDict(cos, true);
    cosDictPut(group, "Type", cosNewName(cos, false, atomFromString("OCG")));
    CosObj groups = cosNewArray(cos, false);
    cosArrayPut(groups, 0, group);
    CosObj properties = cosNewDict(cos, false);
    cosDictPut(properties, "OCGs", groups);
    // Putting an "OCProperties" dictionary into the catalog, with an "OCGs" array holding one OCG
    // dictionary, is enough to make the layers handler editable.
    cosDictPut(documentCatalog(doc), "OCProperties", properties);
    EXPECT_TRUE(actionHandlerCanEdit(layers, doc));
}

bool gPluginEditorRan = false;
// Serves as doProperties for the plug-in's registrations: it records that it ran and reports
// success.
bool pluginEditor(void*, const PDAction&, AVDoc*)
{
    gPluginEditorRan = true;
    return true;
}

TEST_F(ActionHandlers, APluginHandlerReplacesTheHostsUntilItGoes)
{
    const ASAtom uri = atomFromString("URI");
    const ASAtom sound = atomFromString("Sound");
    AVActionHandlerProcsRec procs;
    procs.size = ActionHandlerProcsBasicSize;
    procs.doProperties = pluginEditor;
    // A registration under NullAtom is refused.
    EXPECT_FALSE(registerActionHandler(NullAtom, "Nothing", &procs));
    ASSERT_TRUE(registerActionHandler(uri, "Visit", &procs));
    ASSERT_TRUE(registerActionHandler(sound, "Hear", &procs));
    EXPECT_EQ(actionHandlerProcs(actionHandlerByType(uri)), &procs);
    const std::vector<std::string> kinds = listed();
    // The replaced URI handler keeps the host's slot at index 11 but is listed under the plug-in's
    // name. Sound, which the host lacks, is appended at the end.
    EXPECT_EQ(kinds[11], "URI=Visit") << "the host's place, the plug-in's name";
    EXPECT_EQ(kinds.back(), "Sound=Hear");
    EXPECT_TRUE(actionHandlerCanEdit(actionHandlerByType(sound), doc));

    AVActionHandlerProcsRec other;
    // Unregistering with a different procs record leaves the registration in place; only the
    // record that was registered removes it, and then the host's own URI handler returns.
    unregisterActionHandler(uri, &other);
    EXPECT_EQ(actionHandlerProcs(actionHandlerByType(uri)), &procs) << "only its own registration goes";
    unregisterActionHandler(uri, &procs);
    EXPECT_NE(actionHandlerProcs(actionHandlerByType(uri)), &procs);
    EXPECT_NE(actionHandlerByType(uri), nullptr) << "the host's handler is back";
    // The plug-in's Sound handler goes completely, since the host has none to fall back to.
    forgetPluginRegistrations();
    EXPECT_EQ(actionHandlerByType(sound), nullptr);
}

TEST_F(ActionHandlers, FillingKeepsWhatIsThereAndHeadlessEditingChangesNothing)
{
    struct Case {
        const char* type;
        const char* key;
        CosType filled;
    };
    const std::vector<Case> cases = {
        {"URI", "URI", CosType::String},        {"Named", "N", CosType::Name},
        {"JavaScript", "JS", CosType::String},  {"SubmitForm", "F", CosType::Dictionary},
        {"ResetForm", "Flags", CosType::Integer}, {"ImportData", "F", CosType::String},
        {"GoToE", "D", CosType::Array},         {"Thread", "D", CosType::Integer},
        {"SetOCGState", "State", CosType::Array},
    };
    for (const Case& c : cases) {
        const ASAtom type = atomFromString(c.type);
        // Each kind's host procs are the extended size, so doPropertiesEx can be called alongside
        // fillActionDict.
        AVActionHandlerProcs procs = actionHandlerProcs(actionHandlerByType(type));
        ASSERT_NE(procs, nullptr) << c.type;
        ASSERT_EQ(procs->size, ActionHandlerProcsExtendedSize);
        PDAction action = newAction(doc, type);
        // Filling an empty action puts a default entry of the listed Cos type under the kind's
        // key, for example a name under "N" for Named.
        procs->fillActionDict(nullptr, action.cosObj(), nullptr);
        EXPECT_EQ(cosType(cosDictGet(action.cosObj(), c.key)), c.filled) << c.type;

        // An entry already there stays.
        const CosObj mine = cosNewString(cosDocOf(doc), false, "mine");
        // The filled entry is overwritten with a string. A second fill must leave it as it stands,
        // whatever type the default would have been.
        cosDictPut(action.cosObj(), c.key, mine);
        procs->fillActionDict(nullptr, action.cosObj(), nullptr);
        EXPECT_EQ(cosStringValue(cosDictGet(action.cosObj(), c.key)), "mine") << c.type;

        // No presenter: no editor shows, nothing changes.
        EXPECT_FALSE(procs->doProperties(nullptr, action, nullptr)) << c.type;
        EXPECT_FALSE(procs->doPropertiesEx(nullptr, nullptr, &action, true)) << c.type;
        EXPECT_EQ(cosStringValue(cosDictGet(action.cosObj(), c.key)), "mine") << c.type;
    }
}

TEST_F(ActionHandlers, NamedActionsOfferThePageMovesFirst)
{
    // The first four named actions must be the page moves, in this order; more may follow.
    const std::vector<std::string> names = namedActionNames();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"NextPage", "PrevPage", "FirstPage", "LastPage"}));
}

} // namespace
