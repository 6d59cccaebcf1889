// The application log's lines.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <memory>

#include "AppDataScope.h"
#include "PdfFixtures.h"
#include "Services/COrvindalePrefs.h"
#include "Services/CReportsSystem.h"
#include "Services/DocumentLogFacts.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/core.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_documents.h"

namespace {

// Returns the facts it was given and counts the calls, so a test can see whether the log read the
// document at all.
class FixedFacts : public LogDocumentFactsSource {
public:
    explicit FixedFacts(std::optional<LogDocumentFacts> facts) : m_facts(std::move(facts)) {}
    std::optional<LogDocumentFacts> FrontDocumentFacts() override
    {
        ++asked;
        return m_facts;
    }
    int asked = 0;

private:
    std::optional<LogDocumentFacts> m_facts;
};

// Throws a host error as reading a damaged document would.
class FailingFacts : public LogDocumentFactsSource {
public:
    std::optional<LogDocumentFacts> FrontDocumentFacts() override { throw host::HostError(host::errors::PDDocDamaged); }
};

// The fields of a line: each is quoted, and they are joined by semicolons.
QStringList fieldsOf(const QString& line)
{
    // Every line must start and end with a quote; the quotes are then stripped and the rest split
    // on the quote-semicolon-quote separator.
    EXPECT_TRUE(line.startsWith('"') && line.endsWith('"')) << line.toStdString();
    return line.mid(1, line.size() - 2).split("\";\"");
}

// The time prefix: day/month/year digits, " - ", hours:minutes:seconds, then " : " at the end.
const QRegularExpression kTimeShape("^\\d\\d/\\d\\d/\\d{4} - \\d\\d:\\d\\d:\\d\\d : $");

class ApplicationLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        // The log reads its on/off state through this global pointer; tear-down clears it before
        // the fixture's prefs are destroyed, so it never points at a freed store.
        prefs = std::make_unique<COrvindalePrefs>();
        smOrvindalePreferences = prefs.get();
    }
    void TearDown() override
    {
        log.SetDocumentFactsSource(nullptr);
        smOrvindalePreferences = nullptr;
    }
    testsupport::AppDataScope scope;
    std::unique_ptr<COrvindalePrefs> prefs;
    // A reference to the process-wide log, so its facts source and listener outlive a test and
    // must be reset.
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
};

} // namespace

TEST_F(ApplicationLog, TheTimeStampHasItsFixedShape)
{
    EXPECT_TRUE(kTimeShape.match(log.GetTime()).hasMatch()) << log.GetTime().toStdString();
}

TEST_F(ApplicationLog, WithLoggingOffNoLineIsBuiltAndTheDocumentIsNotRead)
{
    // Twelve pages, version 1.6, no creator or producer.
    FixedFacts facts(LogDocumentFacts{12, 1, 6, {}, {}});
    log.SetDocumentFactsSource(&facts);
    // Fresh preferences have logging off: the line is a null string and the facts source is never
    // asked.
    EXPECT_TRUE(log.ConstructLogInfo("SUndo", "Started").isNull());
    EXPECT_EQ(facts.asked, 0);
    smOrvindalePreferences = nullptr; // before start-up there is no store: off
    EXPECT_TRUE(log.ConstructLogInfo("SUndo", "Started").isNull());
}

TEST_F(ApplicationLog, AnActivityLineHoldsSevenQuotedFieldsInOrder)
{
    prefs->LogSetStatus(true);
    FixedFacts twelvePages(LogDocumentFacts{12, 1, 6, {}, {}});
    log.SetDocumentFactsSource(&twelvePages);
    const QStringList fields = fieldsOf(log.ConstructLogInfo("SUndo", "Started"));
    ASSERT_EQ(fields.size(), 7);
    EXPECT_TRUE(kTimeShape.match(fields[0]).hasMatch()) << fields[0].toStdString();
    // After the time come the tool name, page count, version as major.minor, creator, producer and
    // status.
    EXPECT_EQ(fields.mid(1), QStringList({"SUndo", "12", "1.6", "", "", "Started"}));

    // Creator comes before Producer.
    FixedFacts named(LogDocumentFacts{3, 1, 7, QString::fromUtf8("Writ\xC3\xA9r"), "qpdf"});
    log.SetDocumentFactsSource(&named);
    EXPECT_EQ(fieldsOf(log.ConstructLogInfo("TOC", "Finished with Accept")).mid(1),
              QStringList({"TOC", "3", "1.7", QString::fromUtf8("Writ\xC3\xA9r"), "qpdf", "Finished with Accept"}));
}

// Without a front document (null source) or with unreadable facts the
// document fields stay empty.
TEST_F(ApplicationLog, UnreadableDocumentFactsLeaveTheirFieldsEmpty)
{
    prefs->LogSetStatus(true);
    FailingFacts failing;
    FixedFacts none(std::nullopt);
    // A source that throws, one that has no front document, and no source at all all give the same
    // empty fields.
    for (LogDocumentFactsSource* source : {static_cast<LogDocumentFactsSource*>(&failing),
                                           static_cast<LogDocumentFactsSource*>(&none), static_cast<LogDocumentFactsSource*>(nullptr)}) {
        log.SetDocumentFactsSource(source);
        EXPECT_EQ(fieldsOf(log.ConstructLogInfo("LnkUrl", "Started")).mid(1),
                  QStringList({"LnkUrl", "", "", "", "", "Started"}));
    }
}

TEST_F(ApplicationLog, TheSinkAcceptsEveryLineAndHandsItToTheListener)
{
    QStringList heard;
    log.SetLineListener([&](const QString& line) { heard += line; });
    // Every line is accepted, even an empty one, and the listener hears the empty line too.
    EXPECT_TRUE(log.UpdateLog(QString()));
    EXPECT_TRUE(log.UpdateLog(log.GetTime() + "PDF Doc has been saved"));
    log.SetLineListener(nullptr);
    // Without a listener the line is still accepted but nobody hears it.
    EXPECT_TRUE(log.UpdateLog("unheard"));
    ASSERT_EQ(heard.size(), 2);
    EXPECT_TRUE(heard[1].endsWith(" : PDF Doc has been saved"));
}

// Each line stays one line: control characters in any field (a document's
// Creator, a file name in the text) are written out as the result lines
// write them.
TEST_F(ApplicationLog, ControlCharactersInAnyFieldAreWrittenOut)
{
    prefs->LogSetStatus(true);
    // The creator carries CR, LF and a text shaped like a log time; the producer carries ESC and
    // DEL.
    FixedFacts forged(LogDocumentFacts{1, 1, 7, "Writer\r\n01/01/2000 - 00:00:00 : forged", "q\x1b[2Jpdf\x7f"});
    log.SetDocumentFactsSource(&forged);
    QStringList heard;
    log.SetLineListener([&](const QString& line) { heard += line; });
    log.UpdateLog(log.ConstructLogInfo("Split", QString::fromUtf8("Saved a\nb.pdf\tnext \xC2\x85 caf\xC3\xA9 \u2028line\u2029para")));
    log.UpdateLog(log.GetTime() + "plain\nline");
    log.SetLineListener(nullptr);
    ASSERT_EQ(heard.size(), 2);
    EXPECT_EQ(fieldsOf(heard[0]).mid(1),
              QStringList({"Split", "1", "1.7", "Writer\\r\\n01/01/2000 - 00:00:00 : forged", "q\\x1b[2Jpdf\\x7f",
                           QString::fromUtf8("Saved a\\nb.pdf\\tnext \\u0085 caf\xC3\xA9 \\u2028line\\u2029para")}));
    // A plain timed line is escaped the same way.
    EXPECT_TRUE(heard[1].endsWith(" : plain\\nline")) << heard[1].toStdString();
}

TEST_F(ApplicationLog, ATwelvePageDocumentOfVersionOneSixGivesItsFactsInOrder)
{
    prefs->LogSetStatus(true);
    const std::string drafted = scope.scratch().file("drafted.pdf"), twelve = scope.scratch().file("twelve.pdf");
    testsupport::PdfBuilder().pages(12).write(drafted);
    std::string output;
    // qpdf rewrites the twelve pages with file version 1.6; a nonzero exit fails with qpdf's
    // output.
    ASSERT_EQ(testsupport::runCommand("qpdf --empty --force-version=1.6 --pages " + drafted + " -- " + twelve, output), 0) << output;

    // The log reads the viewer's front document.
    host::AVDoc* front = host::openDocFromFile(host::ASPathName(twelve));
    ASSERT_NE(front, nullptr);
    const host::PDDoc doc = front->pdDoc();
    // qpdf's output has no Creator or Producer entries, so both fields are expected empty.
    ASSERT_TRUE(host::infoEntry(doc, "Creator").empty());
    ASSERT_TRUE(host::infoEntry(doc, "Producer").empty());
    const QStringList fields = fieldsOf(log.ConstructLogInfo("SUndo", "Started"));
    ASSERT_EQ(fields.size(), 7);
    EXPECT_TRUE(kTimeShape.match(fields[0]).hasMatch());
    EXPECT_EQ(fields.mid(1), QStringList({"SUndo", "12", "1.6", "", "", "Started"}));

    // Text entries are decoded (UTF-16 included) and kept to 250 bytes.
    host::setInfoText(doc, "Creator", "\xE6\x9B\xB8\xE3\x81\x8D\xE6\x89\x8B");
    // 300 characters go in; the facts keep the first 250.
    host::setInfoText(doc, "Producer", std::string(300, 'p'));
    const LogDocumentFacts facts = DocumentLogFacts(doc);
    EXPECT_EQ(facts.creator, QString::fromUtf8("\xE6\x9B\xB8\xE3\x81\x8D\xE6\x89\x8B"));
    EXPECT_EQ(facts.producer, QString(250, 'p'));
    // With the front document closed there is none to read, so the document fields are empty.
    host::closeDoc(front);
    EXPECT_EQ(fieldsOf(log.ConstructLogInfo("SUndo", "Finished with Accept")).mid(1),
              QStringList({"SUndo", "", "", "", "", "Finished with Accept"}));
}
