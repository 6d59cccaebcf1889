// Office documents as stamp sources: converted by LibreOffice in headless
// mode, and a clear message naming LibreOffice when it is not installed.
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "StampFixture.h"
#include "Stamper/Engine/CStamp.h"

using namespace stamptest;

namespace {

std::string WriteRtf(const testsupport::ScratchFolder& folder)
{
    const std::string path = folder.file("memo.rtf");
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs48 Converted memo\\par}");
    return path;
}

} // namespace

TEST_F(StampEngine, AnOfficeSourceWithoutLibreOfficeNamesIt)
{
    const std::string rtf = WriteRtf(folder);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(folder.path().string()));
    host::PDDoc doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "target");
    auto cab = SourceStamp(kPdfStamp, rtf);
    StampRun run = StampRun::FromPrefs();
    run.StartDocument(doc);
    auto stamp = CStamp::Make(cab.get(), false);
    stamp->SetRun(&run);
    EXPECT_FALSE(stamp->ApplyStamp(doc, false));
    qputenv("PATH", path);
    EXPECT_FALSE(stamp->CanContinue());
    EXPECT_EQ(stamp->GetError(), "Cannot open document " + rtf +
                                     ": converting it needs LibreOffice, which is not installed (soffice not found)");
    host::closeDocument(doc);
}

TEST_F(StampEngine, AnOfficeSourceIsConvertedAndPlaced)
{
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps installs it)";
    const std::string rtf = WriteRtf(folder);
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(2).write(in);
    auto cab = SourceStamp(kPdfStamp, rtf, 0, 0);
    cab->putInteger(kScale, 50);
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(std::move(cab));
    const std::string out = folder.file("out.pdf");
    ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out)) << LogText();
    for (int page : {1, 2}) {
        const auto words = testsupport::pdfWordBoxes(out, page);
        EXPECT_TRUE(std::any_of(words.words.begin(), words.words.end(),
                                [](const auto& word) { return word.text == "Converted"; }))
            << page;
    }
}
