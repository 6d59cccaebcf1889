// Office documents as stamp sources: converted by LibreOffice in headless
// mode once per source, a file whose content is not its format refused, and
// a clear message naming LibreOffice when it is not installed.
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "StampFixture.h"
#include "Stamper/Engine/CStamp.h"
#include "Stamper/Engine/StampSource.h"

using namespace stamptest;

namespace {

// Writes a one-line RTF memo into the scratch folder and returns its path. Only the open is
// checked, not the write. The tests that convert it look for the word Converted in the stamped
// output.
std::string WriteRtf(const testsupport::ScratchFolder& folder)
{
    const std::string path = folder.file("memo.rtf");
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // RTF font sizes are in half-points, so \fs48 sets the memo in 24-point Helvetica.
    file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs48 Converted memo\\par}");
    return path;
}

// LibreOffice's first start on a busy machine can take minutes; the bound
// is there for a conversion that hangs, not to time a slow one.
struct GenerousConversionBound {
    // Raises the conversion bound to 480 seconds for as long as the object lives. The destructor
    // sets 120 seconds whatever the bound was before, so tests that follow run with 120.
    GenerousConversionBound() { StampSource::SetOfficeConversionBound(8 * 60); }
    ~GenerousConversionBound() { StampSource::SetOfficeConversionBound(2 * 60); }
};

} // namespace

TEST_F(StampEngine, AnOfficeSourceWithoutLibreOfficeNamesIt)
{
    const std::string rtf = WriteRtf(folder);
    const QByteArray path = qgetenv("PATH");
    // PATH now names only the scratch folder, which holds no soffice, so the conversion cannot
    // find LibreOffice. PATH is put back right after the stamp is tried and before the checks, so
    // later tests still find it.
    qputenv("PATH", QByteArray::fromStdString(folder.path().string()));
    host::PDDoc doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "target");
    auto cab = SourceStamp(kPdfStamp, rtf);
    StampRun run = StampRun::FromPrefs();
    run.StartDocument(doc);
    auto stamp = CStamp::Make(cab.get(), false);
    stamp->SetRun(&run);
    // Applying fails because the RTF source cannot be converted without soffice.
    EXPECT_FALSE(stamp->ApplyStamp(doc, false));
    qputenv("PATH", path);
    // After the failure the stamp reports it cannot continue, and its error names both the source
    // path and soffice.
    EXPECT_FALSE(stamp->CanContinue());
    EXPECT_EQ(stamp->GetError(), "Cannot open document " + rtf +
                                     ": converting it needs LibreOffice, which is not installed (soffice not found)");
    host::closeDocument(doc);
}

TEST_F(StampEngine, AnOfficeSourceIsConvertedAndPlaced)
{
    // Skipped rather than failed where soffice is not found on PATH. The same guard opens each
    // test that needs a real conversion.
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    const GenerousConversionBound bound;
    const std::string rtf = WriteRtf(folder);
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(2).write(in);
    // The converted memo is placed at half scale on a two-page input. The loop below checks that
    // it lands on both pages.
    auto cab = SourceStamp(kPdfStamp, rtf, 0, 0);
    cab->putInteger(kScale, 50);
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(std::move(cab));
    const std::string out = folder.file("out.pdf");
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out)) << LogText();
    for (int page : {1, 2}) {
        // Each output page is searched for the memo's word in the word boxes extracted from that
        // page.
        EXPECT_TRUE(HasWord(testsupport::pdfWordBoxes(out, page), "Converted")) << page;
    }
}

TEST_F(StampEngine, AnOfficeSourceIsConvertedWhenTmpdirNamesAMissingFolder)
{
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    const GenerousConversionBound bound;
    const std::string rtf = WriteRtf(folder);
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(1).write(in);
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(SourceStamp(kPdfStamp, rtf, 0, 0));
    // The fixture's scope puts TMPDIR back.
    setenv("TMPDIR", folder.file("missing").c_str(), 1);
    const std::string out = folder.file("out.pdf");
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out)) << LogText();
    EXPECT_TRUE(HasWord(testsupport::pdfWordBoxes(out, 1), "Converted"));
}

TEST_F(StampEngine, AnOfficeSourceIsConvertedOnceForEveryDocumentItStamps)
{
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    const GenerousConversionBound bound;
    const std::string rtf = WriteRtf(folder);
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(1).write(in);
    // Builds a fresh profile on every call, so the single conversion counted below must be kept
    // outside any one profile.
    auto profile = [&] {
        std::vector<std::unique_ptr<host::ASCab>> stamps;
        stamps.push_back(SourceStamp(kPdfStamp, rtf, 0, 0));
        return Profile(std::move(stamps));
    };
    // OfficeConversions is a count shared by all tests, so only the difference is compared. Three
    // documents stamped from the unchanged RTF must add exactly one.
    const int before = StampSource::OfficeConversions();
    for (int document = 0; document < 3; ++document)
        ASSERT_TRUE(StampFile(*profile(), in, folder.file("out" + std::to_string(document) + ".pdf"))) << LogText();
    EXPECT_EQ(StampSource::OfficeConversions(), before + 1);
    // A changed source is converted again.
    {
        // The inner scope closes the file before the next run reads it. The changed content must
        // cause a second conversion, and the output must show the new word.
        QFile file(QString::fromStdString(rtf));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs48 Changed memo text\\par}");
    }
    const std::string out = folder.file("changed.pdf");
    ASSERT_TRUE(StampFile(*profile(), in, out)) << LogText();
    EXPECT_EQ(StampSource::OfficeConversions(), before + 2);
    EXPECT_TRUE(HasWord(testsupport::pdfWordBoxes(out, 1), "Changed"));
}

// This test has no soffice guard: refusal by content is expected without LibreOffice running.
TEST_F(StampEngine, AnOfficeFileWhoseContentIsNotItsFormatIsRefused)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"random.odt", QByteArray::fromHex("8f3a11c2d4e5f60718293a4b5c6d7e8f00112233")},
        {"words.docx", QByteArray("plain words, no archive")},
        {"binary.doc", QByteArray::fromHex("00ff00ff00ff00ff")},
        {"text.rtf", QByteArray("not rich text")},
    };
    const int before = StampSource::OfficeConversions();
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        std::string error;
        // A refusal returns a null result and fills error. rfind from position 0 checks that the
        // message starts with the fixed prefix, and leaves the format named after the dot open.
        EXPECT_TRUE(StampSource::OfficeToPdf(QString::fromStdString(path), error).isNull()) << c.name;
        EXPECT_EQ(error.rfind("Cannot open document " + path + ": its content is not that of a .", 0), 0u) << error;
    }
    // The counter is unchanged, so none of the four files reached a conversion.
    EXPECT_EQ(StampSource::OfficeConversions(), before);
}
