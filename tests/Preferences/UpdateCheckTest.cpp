// The update check: which answers name a newer version, which addresses it
// may ask, and whole checks against a local server the test starts (newer,
// same, malformed, missing, silent, refused, unknown host), each ending in
// the update dialog or in one of the two alerts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "Services/COrvindalePrefs.h"
#include "LocalHttpServer.h"
#include "Preferences/Ui/COrvindaleAboutDlg.h"
#include "Preferences/Ui/CUpdatesDlg.h"
#include "Preferences/Engine/UpdateVersion.h"
#include "RecordedAlerts.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/view_alerts.h"
#include "host/view_modal.h"

using testsupport::Child;

namespace {

const QString kNewer =
    QStringLiteral("Version 11.2.1.36 is available. Do you wish to download the latest version now?");
const QString kLatest =
    QStringLiteral("You are using the latest version (11.2.1.35). There are no new updates currently available.");
const std::string kNoConnection =
    "There was an issue connecting to the updates server. Tolvek PDF Orvindale could not find an Internet "
    "connection. Check to make sure you are connected to the Internet and try again.";
// kServerTrouble stops mid-sentence, so the tests match it only as the start of an alert.
const std::string kServerTrouble = "There was an issue communicating with the updates server. Try again in a few "
                                   "minutes and if issue persists contact ";

// Records the addresses handed to the desktop instead of opening them.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    // setUrlHandler sends every https address given to QDesktopServices::openUrl to this object's
    // open slot while it lives, and the destructor removes the handler; the slot is found by name,
    // so the class needs Q_OBJECT and the moc include at the file's end.
    OpenedAddresses() { QDesktopServices::setUrlHandler("https", this, "open"); }
    ~OpenedAddresses() override { QDesktopServices::unsetUrlHandler("https"); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& address) { opened << address; }
};

TEST(UpdateVersion, OnlyAWellFormedLaterVersionIsNewer)
{
    // A trailing \n or \r\n is allowed; shorter versions compare part by part, so "12" and
    // "11.2.2" are newer while "11.2.1" is not; five parts, letters, markup, a trailing dot and a
    // run of twenty nines are all refused.
    const std::pair<const char*, bool> cases[] = {
        {"11.2.1.36", true},   {"11.2.1.36\n", true},  {"11.2.1.36\r\n", true}, {"12.0.0.0", true},
        {"11.3.0.0", true},    {"12", true},           {"11.2.2", true},        {"11.2.1.35", false},
        {"11.2.1.35\n", false}, {"11.1.9.99", false},  {"10.9.9.99", false},    {"10", false},
        {"11.2.1", false},     {"11.2.1.35.7", false}, {"", false},             {"\n", false},
        {"12.0.0.0<img src=x>", false}, {"<html><body>12.0</body></html>", false}, {"v12", false},
        {"12.", false},        {"1.2.3.4.5", false},   {"99999999999999999999", false},
    };
    for (const auto& [served, newer] : cases)
        EXPECT_EQ(updatecheck::IsNewer(QString::fromLatin1(served)), newer) << '"' << served << '"';
    // The explicit length 17 keeps the bytes after the NUL in the array; ServedText stops at the
    // NUL and yields only the version.
    EXPECT_EQ(updatecheck::ServedText(QByteArray("11.2.1.36\0garbage", 17)), "11.2.1.36");
}

TEST(UpdateVersion, OnlySecureOrLocalAddressesAreAsked)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://updates.tolvek.example/latest.txt", true},
        {"http://127.0.0.1:8080/latest.txt", true},
        {"http://localhost/latest.txt", true},
        {"http://[::1]:99/latest.txt", true},
        {"http://updates.tolvek.example/latest.txt", false},
        {"http://192.0.2.7/latest.txt", false},
        {"ftp://updates.tolvek.example/latest.txt", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& [address, asked] : cases)
        EXPECT_EQ(updatecheck::MayAsk(QUrl(QString::fromLatin1(address))), asked) << address;
    // The built-in address must be https, so the default setting passes MayAsk.
    EXPECT_EQ(QUrl(COrvindalePrefs::kDefaultVersionAddress).scheme(), "https");
}

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        smOrvindalePreferences = new COrvindalePrefs;
        // A 500 ms limit lets the silent case fail quickly; TearDown sets it to 15000 for the
        // tests that follow.
        updatecheck::smTimeoutMs = 500;
        host::clearRecordedAlerts();
        // server is a member, so it is already made before SetUp; bodies maps a path to the text
        // served for it.
        ASSERT_TRUE(server.isListening());
        server.bodies["/newer"] = "11.2.1.36\n";
        server.bodies["/same"] = "11.2.1.35";
        server.bodies["/page"] = "<html><body><h1>Welcome</h1></body></html>";
        server.bodies["/empty"] = "";
        server.bodies["/tampered"] = "12.0.0.0<img src=x>";
    }
    void TearDown() override
    {
        updatecheck::smTimeoutMs = 15000;
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }

    // An empty message means no update dialog appeared; yesShown and closeText record its buttons,
    // and alerts holds the alert messages recorded.
    struct Outcome {
        std::optional<QString> message; // the update dialog's, when one showed
        bool yesShown = false;
        QString closeText;
        std::vector<std::string> alerts;
    };

    // Presses "Check for updates" with the address in the settings, waits
    // for the update dialog or an alert, and answers the dialog with `yes`.
    Outcome Check(COrvindaleAboutDlg& about, const QString& address, bool yes = false)
    {
        host::clearRecordedAlerts();
        smOrvindalePreferences->UpdSetVersionAddress(address);
        Outcome outcome;
        // The watch timer checks every 5 ms for a visible modal CUpdatesDlg and answers it from
        // within whatever event loop is running, so the dialog is read and closed without the test
        // blocking on it.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* updates = qobject_cast<CUpdatesDlg*>(QApplication::activeModalWidget());
            if (!updates || !updates->isVisible())
                return;
            // Stopping first makes sure one dialog is read and answered only once.
            watch.stop();
            outcome.message = Child<QLabel>(updates, "textLabel")->text();
            outcome.yesShown = !Child<QPushButton>(updates, "yesBtn")->isHidden();
            outcome.closeText = Child<QPushButton>(updates, "noBtn")->text();
            // The label must show the served text as plain text, and the dialog must be the only
            // modal level.
            EXPECT_EQ(Child<QLabel>(updates, "textLabel")->textFormat(), Qt::PlainText);
            EXPECT_EQ(host::modalDepth(), 1);
            (yes ? Child<QPushButton>(updates, "yesBtn") : Child<QPushButton>(updates, "noBtn"))->click();
        });
        watch.start();
        Child<QPushButton>(about, "checkForUpdatesBtn")->click();
        // The wait ends once a dialog was read or an alert recorded, or after 30 s.
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.message || !host::recordedAlerts().empty(); }, 30000))
            << address.toStdString();
        EXPECT_EQ(host::modalDepth(), 0);
        outcome.alerts = testsupport::AlertMessages();
        for (const host::AlertRecord& alert : host::recordedAlerts())
            EXPECT_EQ(alert.request.title, "Tolvek PDF Orvindale Updater");
        return outcome;
    }

    // Turns a path into the full address of that path on the local server.
    QString At(const char* path) const { return QString::fromStdString(server.Url(path)); }

    testsupport::AppDataScope scope;
    LocalHttpServer server;
};

TEST_F(UpdateCheck, AnAnsweringServerGetsTheUpdateDialogWithThePartsMessages)
{
    struct Case {
        const char* path;
        QString message;
        bool yesShown;
        const char* closeText;
    };
    // Only "/newer" and its redirected twin show Yes; an HTML page, an empty body and a version
    // followed by markup are all answered as the latest version, not as an error.
    const Case cases[] = {
        {"/newer", kNewer, true, "No"},
        {"/same", kLatest, false, "Close"},
        {"/page", kLatest, false, "Close"},
        {"/empty", kLatest, false, "Close"},
        {"/tampered", kLatest, false, "Close"},
        {"/redirect/newer", kNewer, true, "No"},
    };
    COrvindaleAboutDlg about;
    for (const Case& c : cases) {
        const Outcome outcome = Check(about, At(c.path));
        ASSERT_TRUE(outcome.message) << c.path;
        EXPECT_EQ(*outcome.message, c.message) << c.path;
        EXPECT_EQ(outcome.yesShown, c.yesShown) << c.path;
        EXPECT_EQ(outcome.closeText, c.closeText) << c.path;
        EXPECT_TRUE(outcome.alerts.empty()) << c.path;
    }
    // One GET per press (and one for the redirection's target), for the
    // version file and nothing else.
    ASSERT_EQ(server.requests.size(), 7);
    // Seven requests: six presses plus the redirection's target; each must be a GET.
    for (const QString& request : server.requests)
        EXPECT_TRUE(request.startsWith("GET /")) << request.toStdString();
    // Each answer made an update dialog of its own.
    EXPECT_EQ(about.findChildren<CUpdatesDlg*>().size(), 6);
}

TEST_F(UpdateCheck, YesOpensTheUpdatesPageAndNoOpensNothing)
{
    // desktop collects any https address the dialog asks to open.
    OpenedAddresses desktop;
    COrvindaleAboutDlg about;
    // The first check answers No and opens nothing; the second answers Yes and opens exactly one
    // https address.
    Check(about, At("/newer"), false);
    EXPECT_TRUE(desktop.opened.isEmpty());
    Check(about, At("/newer"), true);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].scheme(), "https");
    EXPECT_TRUE(server.requests.filter("updates").isEmpty()) << "nothing but the version file is fetched";
}

TEST_F(UpdateCheck, AFailedRequestEndsInTheAlertForItsKind)
{
    // Listening on port 0 takes a free port; closing it leaves a port nothing listens on, so a
    // request there is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/latest.txt").arg(closed.serverPort());
    closed.close();

    struct Case {
        QString address;
        std::string message;
    };
    // The first three reach or try the local machine and end in the server-trouble alert; the host
    // under the reserved .invalid domain cannot be resolved and ends in the no-connection alert.
    const Case cases[] = {
        {At("/missing"), kServerTrouble},
        {At("/silent"), kServerTrouble}, // ends with the time limit
        {refused, kServerTrouble},
        {"https://updates.nowhere.invalid/latest.txt", kNoConnection},
    };
    COrvindaleAboutDlg about;
    for (const Case& c : cases) {
        const Outcome outcome = Check(about, c.address);
        EXPECT_FALSE(outcome.message) << c.address.toStdString();
        ASSERT_EQ(outcome.alerts.size(), 1u) << c.address.toStdString();
        // rfind with position 0 returns 0 only when the alert starts with the expected text.
        EXPECT_EQ(outcome.alerts[0].rfind(c.message, 0), 0u) << c.address.toStdString() << ": " << outcome.alerts[0];
    }
    // A failed request makes no update dialog at all.
    EXPECT_TRUE(about.findChildren<CUpdatesDlg*>().isEmpty());
}

TEST_F(UpdateCheck, ARedirectionToAnAddressThatMayNotBeAskedIsNotFollowed)
{
    // A server on this machine's network address, which the check may not
    // ask over plain http; it counts the requests that reach it.
    QHostAddress outside;
    // The last non-loopback IPv4 address found is used; without one there is no address that is
    // neither secure nor local.
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            outside = address;
    if (outside.isNull())
        GTEST_SKIP() << "no network address besides the loopback";
    QTcpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen(QHostAddress::AnyIPv4));
    int reached = 0;
    // Each connection is counted and answered with a newer version, a 9-byte body as the
    // Content-Length says, so a followed redirection would both reach this server and be taken as
    // newer.
    QObject::connect(&elsewhere, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = elsewhere.nextPendingConnection()) {
            ++reached;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\n12.0.0.0\n");
            socket->disconnectFromHost();
        }
    });
    const QString target =
        QStringLiteral("http://%1:%2/latest.txt").arg(outside.toString()).arg(elsewhere.serverPort());
    // The local server sends the check on with a redirection.
    QTcpServer redirecting;
    ASSERT_TRUE(redirecting.listen(QHostAddress::LocalHost));
    // Every request here gets a 302 pointing at target.
    QObject::connect(&redirecting, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = redirecting.nextPendingConnection()) {
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + target.toLatin1()
                          + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        }
    });

    COrvindaleAboutDlg about;
    const Outcome outcome =
        Check(about, QStringLiteral("http://127.0.0.1:%1/latest.txt").arg(redirecting.serverPort()));
    // The check must refuse the redirection: no dialog, one server-trouble alert, and the outside
    // server never reached.
    EXPECT_FALSE(outcome.message);
    ASSERT_EQ(outcome.alerts.size(), 1u);
    EXPECT_EQ(outcome.alerts[0].rfind(kServerTrouble, 0), 0u) << outcome.alerts[0];
    EXPECT_EQ(reached, 0);
}

TEST_F(UpdateCheck, AnAddressThatIsNeitherSecureNorLocalIsNeverAsked)
{
    COrvindaleAboutDlg about;
    smOrvindalePreferences->UpdSetVersionAddress("http://192.0.2.7/latest.txt");
    Child<QPushButton>(about, "checkForUpdatesBtn")->click();
    // Said at once, without waiting for any network.
    ASSERT_EQ(testsupport::AlertMessages().size(), 1u);
    // The alerts are read right after the click with no event processing, so the refusal must
    // happen within the click itself.
    EXPECT_EQ(testsupport::AlertMessages()[0].rfind(kServerTrouble, 0), 0u);
}

TEST_F(UpdateCheck, NothingIsAskedUnlessThePersonPressesTheButton)
{
    // The address points at a server that would answer, so any request would be counted.
    smOrvindalePreferences->UpdSetVersionAddress(At("/newer"));
    {
        COrvindaleAboutDlg about;
        about.show();
        QApplication::processEvents();
        // Showing the box and opening tab_4 are each followed by event processing, yet neither may
        // send a request.
        Child<QTabWidget>(about, "tabWidget")->setCurrentWidget(Child<QWidget>(about, "tab_4"));
        QApplication::processEvents();
    }
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(UpdateCheck, ClosingTheAboutBoxBeforeTheAnswerShowsNothing)
{
    // A 60 s limit keeps the request outstanding while the box is closed, so the time limit cannot
    // end it first.
    updatecheck::smTimeoutMs = 60000;
    smOrvindalePreferences->UpdSetVersionAddress(At("/silent"));
    {
        COrvindaleAboutDlg about;
        Child<QPushButton>(about, "checkForUpdatesBtn")->click();
        // Waiting until the server has the request makes sure the check is in flight when the
        // block destroys the box.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.isEmpty(); }, 30000));
    }
    // Events left by the closing run here; no alert or modal window may follow.
    QApplication::processEvents();
    EXPECT_TRUE(host::recordedAlerts().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

#include "UpdateCheckTest.moc"
