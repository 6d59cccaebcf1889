// The host's action editors, driven through their widgets on the real
// manual: each kind's dialog edits a new action that a link then carries,
// and the saved file is read back with qpdf. Cancel leaves the dictionary
// as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <functional>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "TestPaths.h"
#include "host/action_editors.h"
#include "host/action_handlers.h"
#include "host/annotations.h"
#include "host/text.h"
#include "host/threads.h"
#include "host/view_documents.h"
#include "host/view_modal.h"

using namespace host;

namespace {

// Looks up a descendant of the dialog by type and object name. It throws instead of returning
// null, so a renamed or missing widget fails the test at this lookup rather than crashing later.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no widget named ") + name);
    return found;
}

using Answer = std::function<void(QDialog*)>;

// Answers the next modal dialog as soon as it is up.
void whenModal(Answer answer)
{
    // The zero-delay timer fires only once the event loop runs, which happens inside the dialog's
    // own loop. If no modal QDialog is active yet, the lambda schedules another try. For this to
    // work, whenModal must be called before the blocking call that opens the dialog.
    QTimer::singleShot(0, [answer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            answer(dialog);
        else
            whenModal(answer);
    });
}

QPushButton* okButton(QDialog* dialog)
{
    // The Ok button's enabled state is how the URI, Launch and SubmitForm cases see their editor
    // refuse an input.
    return child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
}

void clickOk(QDialog* dialog) { okButton(dialog)->click(); }

// The handler's calling order: defaults, then the extended editor.
bool editWithHandler(const char* kind, PDAction& action, AVDoc* view)
{
    AVActionHandlerProcs procs = actionHandlerProcs(actionHandlerByType(atomFromString(kind)));
    // A kind with no handler gives no procs, and that counts as a refused edit rather than a
    // crash.
    if (!procs)
        return false;
    // The kind's defaults go into the action's dictionary first, so the editor opens on a complete
    // action.
    procs->fillActionDict(nullptr, action.cosObj(), view);
    // This call blocks while the editor is up. It returns true when the dialog is accepted with Ok
    // and false on Cancel, as each test below expects.
    return procs->doPropertiesEx(nullptr, view, &action, true);
}

// Each test gets its own scratch copy of the manual, open in a view. The copy also gets one text
// field, one layer and one article, so the form, layer and article editors each have something to
// list.
class ActionEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The editors are installed before any handler is looked up.
        installActionEditors();
        // The manual is copied into the scratch folder and opened from there, so saving and
        // editing never touch the checked-in file.
        std::filesystem::copy_file(testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf",
                                   folder.file("manual.pdf"));
        view = openDocFromFile(pathFromText(folder.file("manual.pdf")));
        // A fatal failure here keeps the test body from running on a null view.
        ASSERT_NE(view, nullptr);
        doc = view->pdDoc();
        addFieldLayerAndArticle();
    }
    void TearDown() override
    {
        // Documents are closed first, then the presenter is cleared so nothing set by one test
        // reaches the next.
        closeAllDocs();
        setActionEditorPresenter(nullptr);
    }

    // The manual has no form, layer or article: one of each, as a writer
    // would add them.
    void addFieldLayerAndArticle()
    {
        const CosDoc cos = cosDocOf(doc);
        PDPage page = acquirePage(doc, 0);
        // A 100 by 20 text widget named "customer", listed in AcroForm's Fields. This is the one
        // item that the SubmitForm and ResetForm field lists show.
        PDAnnot widget = createAnnot(page, atomFromString("Widget"), {0, 0, fixedFromInt(100), fixedFromInt(20)});
        cosDictPut(widget.cosObj(), "FT", cosNewName(cos, false, atomFromString("Tx")));
        cosDictPut(widget.cosObj(), "T", cosNewString(cos, false, "customer"));
        addAnnot(page, AfterLastPage, widget);
        CosObj fields = cosNewArray(cos, false);
        cosArrayPut(fields, 0, widget.cosObj());
        CosObj form = cosNewDict(cos, false);
        cosDictPut(form, "Fields", fields);
        cosDictPut(documentCatalog(doc), "AcroForm", form);

        layer = cosNewDict(cos, true);
        cosDictPut(layer, "Type", cosNewName(cos, false, atomFromString("OCG")));
        cosDictPut(layer, "Name", cosNewString(cos, false, "Notes"));
        CosObj groups = cosNewArray(cos, false);
        cosArrayPut(groups, 0, layer);
        CosObj properties = cosNewDict(cos, false);
        cosDictPut(properties, "OCGs", groups);
        cosDictPut(documentCatalog(doc), "OCProperties", properties);

        // A thread titled "Overview" with one 200 by 200 bead on the first page; the Thread editor
        // lists it and the saved action names it as /D 0.
        PDThread thread = createThread(doc);
        setThreadInfoText(thread, "Title", "Overview");
        addBead(thread, PDBead(), page, {0, 0, fixedFromInt(200), fixedFromInt(200)});
    }

    // A link on the first page named `name` that carries `action`.
    void putOnLink(const std::string& name, const PDAction& action)
    {
        PDPage page = acquirePage(doc, 0);
        // The link's NM is the action kind, which savedActions uses as its key, and /A is the
        // action's own dictionary.
        PDAnnot link = createAnnot(page, atomFromString("Link"), {0, 0, fixedFromInt(10), fixedFromInt(10)});
        cosDictPut(link.cosObj(), "NM", cosNewString(cosDocOf(doc), false, name));
        cosDictPut(link.cosObj(), "A", action.cosObj());
        addAnnot(page, AfterLastPage, link);
    }

    // The saved /A of each named link, unparsed.
    std::map<std::string, QPDFObjectHandle> savedActions()
    {
        const std::string path = folder.file("out.pdf");
        // The document is saved to a separate file and read back with qpdf, so the checks see what
        // the written file holds rather than objects in memory.
        saveDocument(doc, pathFromText(path), saveflags::Full, SaveMode::WriteCopy);
        pdf.processFile(path.c_str());
        std::map<std::string, QPDFObjectHandle> actions;
        QPDFObjectHandle page = pdf.getAllPages().at(0);
        QPDFObjectHandle annots = page.getKey("/Annots");
        // Only the first page's annotations are read; the widget has no string NM and is skipped,
        // and a repeated name keeps the last link.
        for (int i = 0; i < annots.getArrayNItems(); ++i) {
            QPDFObjectHandle annot = annots.getArrayItem(i);
            if (annot.getKey("/NM").isString())
                actions[annot.getKey("/NM").getUTF8Value()] = annot.getKey("/A");
        }
        return actions;
    }

    testsupport::ScratchFolder folder;
    AVDoc* view = nullptr;
    PDDoc doc;
    CosObj layer;
    // The QPDF is a fixture member so that the handles savedActions returns still have their
    // owning document for the rest of the test.
    QPDF pdf;
};

TEST_F(ActionEditors, EachKindsDialogWritesItsActionIntoTheDocument)
{
    // other.pdf lies in a folder beside the manual, so its absolute path is saved relative to the
    // document: folder/docs/other.pdf becomes (docs/other.pdf).
    std::filesystem::create_directory(folder.file("docs"));
    const QString other = QString::fromStdString(folder.file("docs/other.pdf"));
    struct Case {
        const char* kind;
        Answer answer;
        std::vector<std::string> saved; // pieces of the saved /A
    };
    const std::vector<Case> cases = {
        {"URI",
         [](QDialog* d) {
             child<QLineEdit>(d, "uriLineEdit")->setText("javascript:alert(1)");
             EXPECT_FALSE(okButton(d)->isEnabled()) << "a link runs no script";
             child<QLineEdit>(d, "uriLineEdit")->setText("www.example.org/a b");
             EXPECT_FALSE(okButton(d)->isEnabled()) << "no blanks in an address";
             child<QLineEdit>(d, "uriLineEdit")->setText(QString::fromUtf8("www.example.org/\xc3\xbc"));
             clickOk(d);
         },
         {"/S /URI", "/URI (http://www.example.org/%C3%BC)"}},
        {"Launch",
         [other](QDialog* d) {
             EXPECT_FALSE(okButton(d)->isEnabled()) << "no file yet";
             child<QLineEdit>(d, "fileLineEdit")->setText(other);
             clickOk(d);
         },
         {"/S /Launch", "/F (docs/other.pdf)", "/Type /Filespec"}},
        {"ImportData",
         [](QDialog* d) {
             // A bare relative name is saved as it was typed.
             child<QLineEdit>(d, "fileLineEdit")->setText("answers.fdf");
             clickOk(d);
         },
         {"/S /ImportData", "/F (answers.fdf)"}},
        {"Named",
         [](QDialog* d) {
             child<QComboBox>(d, "nameComboBox")->setCurrentText("LastPage");
             clickOk(d);
         },
         {"/S /Named", "/N /LastPage"}},
        {"JavaScript",
         [](QDialog* d) {
             // The parentheses of the script are escaped in the saved PDF string, as
             // (app.beep\(0\);).
             child<QPlainTextEdit>(d, "scriptTextEdit")->setPlainText("app.beep(0);");
             clickOk(d);
         },
         {"/S /JavaScript", "/JS (app.beep\\(0\\);)"}},
        {"SubmitForm",
         [](QDialog* d) {
             EXPECT_FALSE(okButton(d)->isEnabled()) << "no address yet";
             child<QLineEdit>(d, "urlLineEdit")->setText("https://forms.example.org/in");
             QListWidget* fields = child<QListWidget>(d, "fieldsListWidget");
             ASSERT_EQ(fields->count(), 1);
             EXPECT_EQ(fields->item(0)->text(), "customer");
             // Under the PDF standard, HTML export is flag bit 3 (value 4) and the GET method is
             // bit 4 (value 8), so the two together give /Flags 12.
             fields->item(0)->setCheckState(Qt::Checked);
             child<QComboBox>(d, "formatComboBox")->setCurrentText("HTML");
             child<QCheckBox>(d, "getMethodCheckBox")->setChecked(true);
             clickOk(d);
         },
         {"/S /SubmitForm", "/FS /URL", "(https://forms.example.org/in)", "/Fields [ (customer) ]", "/Flags 12"}},
        {"ResetForm",
         [](QDialog* d) {
             child<QListWidget>(d, "fieldsListWidget")->item(0)->setCheckState(Qt::Checked);
             // Excluding the checked fields sets the Include/Exclude bit, which is bit 1, so the
             // action is saved with /Flags 1.
             child<QCheckBox>(d, "excludeCheckBox")->setChecked(true);
             clickOk(d);
         },
         {"/S /ResetForm", "/Fields [ (customer) ]", "/Flags 1"}},
        {"GoToE",
         [other](QDialog* d) {
             child<QLineEdit>(d, "fileLineEdit")->setText(other);
             // The spin box counts pages from 1 and the saved destination counts from 0, so page 3
             // is saved as [ 2 /Fit ].
             child<QSpinBox>(d, "pageSpinBox")->setValue(3);
             clickOk(d);
         },
         {"/S /GoToE", "/F (docs/other.pdf)", "/D [ 2 /Fit ]"}},
        {"Thread",
         [](QDialog* d) {
             EXPECT_EQ(child<QComboBox>(d, "articleComboBox")->currentText(), "Overview");
             clickOk(d);
         },
         {"/S /Thread", "/D 0"}},
        {"SetOCGState",
         [](QDialog* d) {
             // The table has one row per layer of the document; column 1 holds a combo box with
             // that layer's state, and "Off" saves /OFF followed by the layer in /State.
             auto* table = child<QTableWidget>(d, "layersTableWidget");
             ASSERT_EQ(table->rowCount(), 1);
             EXPECT_EQ(table->item(0, 0)->text(), "Notes");
             static_cast<QComboBox*>(table->cellWidget(0, 1))->setCurrentText("Off");
             clickOk(d);
         },
         {"/S /SetOCGState", "/State [ /OFF ", "/PreserveRB true"}},
    };
    for (const Case& c : cases) {
        PDAction action = newAction(doc, atomFromString(c.kind));
        // The answer must be queued before editWithHandler, which blocks until the dialog closes.
        whenModal(c.answer);
        EXPECT_TRUE(editWithHandler(c.kind, action, view)) << c.kind;
        // After each edit returns, no modal dialog may be left open.
        EXPECT_EQ(modalDepth(), 0) << c.kind;
        putOnLink(c.kind, action);
    }
    auto saved = savedActions();
    for (const Case& c : cases) {
        ASSERT_TRUE(saved.count(c.kind)) << c.kind;
        // unparseResolved writes indirect objects in place, so the Filespec dictionary and the
        // layer dictionary appear in the text that the pieces are looked for in.
        const std::string text = QPDFObjectHandle(saved.at(c.kind)).unparseResolved();
        for (const std::string& piece : c.saved)
            EXPECT_NE(text.find(piece), std::string::npos) << c.kind << ": " << text;
    }
    // The layer named is the document's own.
    EXPECT_EQ(saved.at("SetOCGState").getKey("/State").getArrayItem(1).getKey("/Name").getUTF8Value(), "Notes");
}

// An editor starts from the values already in the action, and Cancel writes nothing back even
// after a field was changed.
TEST_F(ActionEditors, AnEditorOpensOnTheActionAndCancelLeavesItAsItWas)
{
    PDAction action = newAction(doc, atomFromString("URI"));
    cosDictPut(action.cosObj(), "URI", cosNewString(cosDocOf(doc), false, "https://keep.example.org/"));
    QString shown;
    whenModal([&shown](QDialog* d) {
        shown = child<QLineEdit>(d, "uriLineEdit")->text();
        child<QLineEdit>(d, "uriLineEdit")->setText("https://other.example.org/");
        child<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
    });
    // The field was changed before Cancel, yet the dictionary below still holds the old address.
    EXPECT_FALSE(editWithHandler("URI", action, view));
    EXPECT_EQ(shown, "https://keep.example.org/");
    EXPECT_EQ(cosStringValue(cosDictGet(action.cosObj(), "URI")), "https://keep.example.org/");

    // A script of a stream is shown as text; editing it writes a string.
    PDAction script = newAction(doc, atomFromString("JavaScript"));
    // Here /JS is a stream; the editor shows its data as text, and Ok replaces it with a string
    // object.
    cosDictPut(script.cosObj(), "JS", cosNewStream(cosDocOf(doc), "this.print();", cosNewDict(cosDocOf(doc), false)));
    whenModal([&shown](QDialog* d) {
        shown = child<QPlainTextEdit>(d, "scriptTextEdit")->toPlainText();
        clickOk(d);
    });
    EXPECT_TRUE(editWithHandler("JavaScript", script, view));
    EXPECT_EQ(shown, "this.print();");
    EXPECT_EQ(cosType(cosDictGet(script.cosObj(), "JS")), CosType::String);
    EXPECT_EQ(modalDepth(), 0);
}

// What a person sees: each editor grabbed to a PNG (left in the build
// folder), not blank, with every field inside the window and a title.
TEST_F(ActionEditors, EachEditorShowsItsFieldsInsideItsWindow)
{
    for (const char* kind :
         {"URI", "Launch", "ImportData", "Named", "JavaScript", "SubmitForm", "ResetForm", "GoToE", "Thread",
          "SetOCGState"}) {
        PDAction action = newAction(doc, atomFromString(kind));
        whenModal([kind](QDialog* d) {
            EXPECT_FALSE(d->windowTitle().isEmpty()) << kind;
            // The grab is saved to the build folder under the kind's name before any check, so a
            // failing dialog can still be looked at.
            const QImage shot = d->grab().toImage();
            shot.save(QString::fromStdString(testsupport::binDir() + "/action-editor-" + kind + ".png"));
            EXPECT_GT(shot.width(), 200) << kind;
            // Every third pixel in each direction is compared with the top-left one, stopping at
            // the first difference; a dialog whose sampled pixels all match that corner counts as
            // blank.
            bool varied = false;
            for (int y = 0; y < shot.height() && !varied; y += 3)
                for (int x = 0; x < shot.width() && !varied; x += 3)
                    varied = shot.pixel(x, y) != shot.pixel(0, 0);
            EXPECT_TRUE(varied) << kind << " looks blank";
            for (QWidget* field : d->findChildren<QWidget*>()) {
                // Only visible, named, direct children of the dialog are checked; each one's
                // rectangle, mapped into dialog coordinates, must lie inside the dialog.
                if (!field->isVisible() || field->objectName().isEmpty() || field->parentWidget() != d)
                    continue;
                const QRect inside(field->mapTo(d, QPoint(0, 0)), field->size());
                EXPECT_TRUE(d->rect().contains(inside)) << kind << ": " << field->objectName().toStdString();
            }
            // Cancel closes each dialog, which is why each edit here returns false.
            child<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        });
        EXPECT_FALSE(editWithHandler(kind, action, view)) << kind;
    }
}

} // namespace
