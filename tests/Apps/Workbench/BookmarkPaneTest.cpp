// The bookmarks pane and link following in the window, on a LaTeX manual
// with bookmarks and cross-reference links: the pane shows the outline, a
// click on a bookmark or a link lands on the page its section starts on
// (found independently with pdftotext and qpdf), selections travel between
// the pane and the host, and files dropped on the window open.
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include "BookmarkPane.h"
#include "WorkbenchFixture.h"
#include "host/outlines.h"
#include "host/view_actions.h"
#include "host/view_bookmark_pane.h"

using namespace workbenchtest;

namespace {

// The text of each page, by pdftotext.
std::vector<std::string> pageTexts(const std::string& path)
{
    std::string output;
    EXPECT_EQ(testsupport::runCommand("pdftotext " + testsupport::shellQuoted(path) + " -", output), 0);
    std::vector<std::string> pages;
    size_t start = 0;
    for (size_t end; (end = output.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(output.substr(start, end - start));
    return pages;
}

// The first page after the contents page that has `heading` as a line of
// its own: where that section starts.
int pageOfHeading(const std::vector<std::string>& pages, const std::string& heading)
{
    for (size_t page = 1; page < pages.size(); ++page)
        if (("\n" + pages[page] + "\n").find("\n" + heading + "\n") != std::string::npos)
            return int(page);
    return -1;
}

// The links of a page (0-based) as qpdf reads them: the named destination
// of each GoTo action and the rectangle.
struct LinkOnPage {
    std::string destination, uri;
    double left, bottom, right, top;
};
std::vector<LinkOnPage> linksOfPage(const std::string& path, int page)
{
    std::string output;
    EXPECT_EQ(testsupport::runCommand("qpdf --json --json-key=pages --json-key=qpdf " + testsupport::shellQuoted(path), output), 0);
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
    const QJsonObject objects = json["qpdf"].toArray()[1].toObject();
    const auto value = [&](const QString& reference) { return objects["obj:" + reference].toObject()["value"]; };
    const QString pageRef = json["pages"].toArray()[page].toObject()["object"].toString();
    std::vector<LinkOnPage> links;
    for (const QJsonValue annotRef : value(pageRef).toObject()["/Annots"].toArray()) {
        const QJsonObject annot = value(annotRef.toString()).toObject();
        const QJsonArray rect = annot["/Rect"].toArray();
        // qpdf writes strings as "u:" and their text.
        const QString dest = annot["/A"].toObject()["/D"].toString().mid(2);
        const QString uri = annot["/A"].toObject()["/URI"].toString().mid(2);
        links.push_back({dest.toStdString(), uri.toStdString(), rect[0].toDouble(), rect[1].toDouble(), rect[2].toDouble(),
                         rect[3].toDouble()});
    }
    return links;
}

class BookmarkPaneTest : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        host::setWebAddressOpener(nullptr);
    }
    workbench::BookmarkPane& pane() { return window->bookmarkPane(); }
    QTreeWidgetItem* topItem(const QString& title)
    {
        const QList<QTreeWidgetItem*> found = pane().tree()->findItems(title, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    void clickLink(const LinkOnPage& link)
    {
        const host::AVDevRect onScreen = frontView()->pageRectToDevice(
            {host::fixedFromDouble(link.left), host::fixedFromDouble(link.top), host::fixedFromDouble(link.right),
             host::fixedFromDouble(link.bottom)});
        const QPoint centre((onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2);
        QTest::mouseClick(front()->pageView()->viewport(), Qt::LeftButton, {}, centre);
        settle();
    }
    void clickItem(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = pane().tree();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        settle();
    }
};

TEST_F(BookmarkPaneTest, AClickOnABookmarkLandsOnThePageItsSectionStartsOn)
{
    ASSERT_TRUE(window->openFile(QString::fromStdString(testsupport::latexManual())));
    settle();
    EXPECT_TRUE(pane().isVisible()) << "a document with bookmarks shows them";
    QTreeWidget* tree = pane().tree();
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "3 Printing");
    EXPECT_EQ(tree->topLevelItem(2)->childCount(), 2);
    EXPECT_TRUE(tree->topLevelItem(2)->isExpanded()) << "the manual stores its bookmarks open";

    const std::vector<std::string> pages = pageTexts(testsupport::latexManual());
    struct Case {
        QString item;
        std::string heading;
    };
    for (const Case& c : {Case{"3 Printing", "Printing"}, Case{"1 Getting started", "Getting started"}, Case{"5 Care", "Care"}}) {
        clickItem(topItem(c.item));
        const int expected = pageOfHeading(pages, c.heading);
        ASSERT_GT(expected, 0) << c.heading;
        EXPECT_EQ(frontView()->pageNumber(), expected) << c.item.toStdString();
        EXPECT_EQ(host::bookmarkTitle(host::selectedBookmark(front()->doc())), c.item.toStdString())
            << "the pane's selection is the host's";
    }

    // A child: the subsection's heading.
    QTreeWidgetItem* guides = topItem("2 The feeder")->child(1);
    ASSERT_EQ(guides->text(0), "2.2 Guides");
    clickItem(guides);
    EXPECT_EQ(frontView()->pageNumber(), pageOfHeading(pages, "Guides"));
}

TEST_F(BookmarkPaneTest, SelectionsAndRefreshesFromTheHostShowInThePane)
{
    ASSERT_TRUE(window->openFile(QString::fromStdString(testsupport::latexManual())));
    settle();
    host::AVDoc* doc = front()->doc();
    const host::PDBookmark root = host::outlineRoot(doc->pdDoc());
    const host::PDBookmark delivery = host::bookmarkChildren(root)[3];

    host::setSelectedBookmark(doc, delivery);
    ASSERT_NE(pane().tree()->currentItem(), nullptr);
    EXPECT_EQ(pane().tree()->currentItem()->text(0), "4 Delivery");

    // An extension changes the outline without asking for a refresh (as
    // a build of bookmarks does): once the change is over the new item
    // shows, closed items show closed, the selection stays, and colours and
    // styles show.
    const host::PDBookmark index = host::addNewChild(root, "Index");
    host::setBookmarkOpen(delivery, false);
    host::setBookmarkColor(index, {host::PDColorSpace::RGB, {host::FixedOne, 0, 0, 0}});
    host::setBookmarkStyle(index, host::bookmarkstyle::Bold | host::bookmarkstyle::Italic);
    settle();
    ASSERT_EQ(pane().tree()->topLevelItemCount(), 6);
    QTreeWidgetItem* shown = pane().tree()->topLevelItem(5);
    EXPECT_EQ(shown->text(0), "Index");
    EXPECT_EQ(shown->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(shown->font(0).bold());
    EXPECT_TRUE(shown->font(0).italic());
    EXPECT_FALSE(pane().tree()->topLevelItem(3)->isExpanded());
    EXPECT_EQ(pane().tree()->currentItem()->text(0), "4 Delivery");

    // Asked for, a refresh reads the outline at once.
    host::setBookmarkTitle(index, "Register");
    host::refreshBookmarkPane(doc);
    EXPECT_EQ(pane().tree()->topLevelItem(5)->text(0), "Register");

    // Keys move the selection without going anywhere.
    const int page = frontView()->pageNumber();
    pane().tree()->setFocus();
    QTest::keyClick(pane().tree(), Qt::Key_Down);
    EXPECT_EQ(host::bookmarkTitle(host::selectedBookmark(doc)), "5 Care");
    EXPECT_EQ(frontView()->pageNumber(), page);
}

TEST_F(BookmarkPaneTest, TheHandToolFollowsALinkOfTheManual)
{
    ASSERT_TRUE(window->openFile(QString::fromStdString(testsupport::latexManual())));
    settle();
    // Page 2 says "the feeder is described in Section 2": its link goes to
    // the feeder's section.
    const std::vector<LinkOnPage> links = linksOfPage(testsupport::latexManual(), 1);
    const auto toFeeder = std::find_if(links.begin(), links.end(), [](const LinkOnPage& link) { return link.destination == "section.2"; });
    ASSERT_NE(toFeeder, links.end());
    window->goToPageOfFront(1);
    clickLink(*toFeeder);
    const std::vector<std::string> pages = pageTexts(testsupport::latexManual());
    EXPECT_EQ(frontView()->pageNumber(), pageOfHeading(pages, "The feeder"));

    // The web address of the care section is handed on once the person
    // says yes.
    const int care = pageOfHeading(pages, "Care");
    const std::vector<LinkOnPage> careLinks = linksOfPage(testsupport::latexManual(), care);
    const auto web = std::find_if(careLinks.begin(), careLinks.end(), [](const LinkOnPage& link) { return !link.uri.empty(); });
    ASSERT_NE(web, careLinks.end());
    window->goToPageOfFront(care);
    host::clearOpenedWebAddresses();
    host::queueAlertAnswer(2);
    clickLink(*web);
    EXPECT_TRUE(host::openedWebAddresses().empty()) << "No keeps it";
    host::queueAlertAnswer(1);
    clickLink(*web);
    EXPECT_EQ(host::openedWebAddresses(), std::vector<std::string>{"https://example.com/press/"});
    EXPECT_EQ(frontView()->pageNumber(), care);
}

TEST_F(BookmarkPaneTest, TheDocumentsWithoutBookmarksHideThePaneUntilThePersonShowsIt)
{
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("letter-1.pdf"))));
    settle();
    EXPECT_FALSE(pane().isVisible());
    EXPECT_EQ(pane().tree()->topLevelItemCount(), 0);
    ASSERT_TRUE(window->openFile(QString::fromStdString(testsupport::latexManual())));
    settle();
    EXPECT_TRUE(pane().isVisible());

    pane().toggleViewAction()->trigger(); // the person hides it
    host::setActiveDoc(window->documents().documents().front()->doc());
    settle();
    host::setActiveDoc(window->documents().documents().back()->doc());
    settle();
    EXPECT_FALSE(pane().isVisible()) << "the person's choice holds";
}

TEST_F(BookmarkPaneTest, FilesDroppedOnTheWindowOpen)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(testsupport::latexManual())),
                  QUrl::fromLocalFile(QString::fromStdString(sample("letter-2.pdf"))), QUrl("https://example.com/x.pdf")});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    settle();
    ASSERT_EQ(window->documents().documents().size(), 2u);
    EXPECT_EQ(front()->doc()->title(), "letter-2.pdf");

    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
