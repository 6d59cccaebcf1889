// The text writer on texts made to be slow (testsupport/HostileTexts.h):
// each written as a 10-point text block on a fresh page and saved, at a
// quarter of its largest length and whole, best processor time of three
// runs each. Work in step with the text takes about four times as long
// for four times the text. The suite counts the memory the writer asks
// for instead (tests/Libraries/Pdf/TextGrowth), which does not depend on
// what else the machine is doing.
#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <string>

#include "HostileTexts.h"
#include "PdfFixtures.h"
#include "TextBlockWriting.h"
#include "host/pd.h"
#include "host/text.h"

namespace {

double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

double WriteOnce(const std::string& text, bool wordWrap)
{
    host::PDDoc doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "bench");
    const double start = ProcessorSeconds();
    testsupport::WriteTextBlock(doc, text, wordWrap);
    host::saveDocumentToMemory(doc);
    return ProcessorSeconds() - start;
}

double Best(const std::string& text, bool wordWrap)
{
    double best = WriteOnce(text, wordWrap);
    for (int run = 1; run < 3; ++run)
        best = std::min(best, WriteOnce(text, wordWrap));
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::printf("| text | quarter | whole | ratio |\n|---|---|---|---|\n");
    for (const testsupport::HostileTextCase& c : testsupport::kHostileTexts) {
        WriteOnce(c.make(c.largest / 64), c.wordWrap); // fonts found and opened
        const double quarter = Best(c.make(c.largest / 4), c.wordWrap);
        const double whole = Best(c.make(c.largest), c.wordWrap);
        std::printf("| %s | %zu: %.3f s | %zu: %.3f s | %.2f |\n", c.name, c.largest / 4, quarter, c.largest, whole,
                    whole / quarter);
    }
    return 0;
}
