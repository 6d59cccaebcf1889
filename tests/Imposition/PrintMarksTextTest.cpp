// The descriptions of the printer's marks in every script: drawn with
// Courier where it encodes them and system fonts elsewhere, read back.
#include <gtest/gtest.h>

#include "Imposition/Engine/CPrintMarks.h"
#include "PdfFixtures.h"
#include "ScriptSamples.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "host/pd.h"
#include "host/pde.h"

using namespace host;

TEST(PrintMarksText, DescriptionsInEveryScriptReadBack)
{
    PDDoc doc = createDocument();
    PDPage sheet = createPage(doc, -1, ASFixedRect{0, fixedFromDouble(1200), fixedFromDouble(900), 0});
    CPrintMarks marks;
    PrintMarkOptions options;
    options.addDescription = true;
    marks.SetOptions(options);
    marks.PrepareDrawing(cosDocOf(doc));
    // A description set upward starts at (-y, x) on the sheet.
    double across = 40;
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples()) {
        marks.AddPoint(40, -across, kPrintMark_TextUp, "file " + sample.text + ".pdf");
        across += 60;
    }
    PDEContent content = pdeContentCreate();
    marks.DrawMarks(content);
    pdePageSetContent(sheet, content);
    pdeRelease(content);
    releasePage(sheet);

    testsupport::ScratchFolder folder;
    const std::string path = folder.file("marks.pdf");
    testsupport::writeBytes(path, saveDocumentToMemory(doc));
    ASSERT_TRUE(testsupport::qpdfCheck(path));
    // The texts run up the sheet; pdftotext reads each as a line.
    std::string read;
    for (const std::string& line : testsupport::pdfTextLines(path))
        read += line + "\n";
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples()) {
        EXPECT_NE(read.find("file " + sample.text + ".pdf\n"), std::string::npos) << sample.language << ": " << read;
    }
    EXPECT_EQ(read.find('?'), std::string::npos) << read;
    std::string fonts;
    ASSERT_EQ(testsupport::runCommand("pdffonts " + testsupport::shellQuoted(path), fonts), 0);
    // Hindi is drawn with a Devanagari font, whichever the machine offers.
    EXPECT_NE(fonts.find("Devanagari"), std::string::npos) << fonts;
}
