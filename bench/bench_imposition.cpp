// Imposition against pdfjam on the same generated document, in the same
// run: a saddle-stitched 2-up booklet and a 4 x 4 n-up on Letter sheets.
// Wall time (best of three) and peak memory of each, each in a process of
// its own, and the size of every output against the source's.
//
//   bench_imposition [pages...]                 generate, measure, print (500 1000 2000)
//   bench_imposition --engine booklet|nup OUT IN    (a measured child) the engine alone
//
// The runner's figures include its start-up (loading the plug-in); the
// engine's are the imposition alone, reading the source and saving.
#include <qpdf/QPDF.hh>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Imposition/Engine/ImpositionRun.h"
#include "TestPaths.h"
#include "host/pd.h"

namespace {

constexpr int Runs = 3;

// `pages` Letter pages: a heading and 40 lines of text in three shared
// fonts, and one shared picture in the corner of every page.
void generate(const std::string& path, int pages)
{
    // The QPDF object lives only inside this function, so the generated document's memory is
    // released before the measured children are launched.
    QPDF pdf;
    pdf.emptyPDF();
    // One resources dictionary is passed to every appendPage call, and the picture is added to it,
    // so a single image object serves all pages.
    QPDFObjectHandle resources = bench::sharedFontResources(pdf);
    std::string samples;
    // Produces 4,096 bytes, one for each pixel of the 64 x 64 grey image at 8 bits per component.
    // Each byte is (4x) xor (4y); for example, x=1, y=2 gives 4 ^ 8 = 12. Every value is a
    // multiple of 4 from 0 to 252.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            samples += static_cast<char>((x * 4) ^ (y * 4));
    QPDFObjectHandle picture = QPDFObjectHandle::newStream(&pdf, samples);
    picture.replaceDict(QPDFObjectHandle::parse(
        "<< /Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceGray /BitsPerComponent 8 >>"));
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Im1", picture);
    resources.replaceKey("/XObject", xobjects);
    for (int number = 1; number <= pages; ++number) {
        std::ostringstream content;
        // The cm operator scales the unit image square to 72 x 72 points with its lower-left
        // corner at (468, 648), so the picture covers 468..540 across and 648..720 up. The q/Q
        // pair keeps that matrix away from the text that follows.
        content << "q 72 0 0 72 468 648 cm /Im1 Do Q\n";
        content << "BT /F2 16 Tf 72 750 Td (Page " << number << ") Tj ET\n";
        for (int line = 0; line < 40; ++line)
            content << "BT /F" << 1 + line % 3 << " 10 Tf 72 " << 720 - line * 15 << " Td (Line " << line
                    << " of page " << number << ", running text as in a long manual.) Tj ET\n";
        bench::appendPage(pdf, resources, content.str());
    }
    bench::writeDeterministic(pdf, path);
}

// Says the run's notes on stderr.
struct QuietJob : run::Job {
    // Note is the only member this job overrides. The engine's notes go to stderr, one per line,
    // so nothing is added to stdout.
    void Note(const std::string& message) override { std::fprintf(stderr, "%s\n", message.c_str()); }
};

void putBooklet(host::ASCab& settings)
{
    // This uses the same kImposType value, 2, as the runner's booklet settings in runnerSettings.
    settings.putInteger("kImposType", 2);
    settings.putBoolean("kAutoSizeMedia", true);
    settings.putDouble("kHorScaling", 100);
    settings.putDouble("kVertScaling", 100);
    settings.putBoolean("kAddMissingPages", true);
}

void putFourByFour(host::ASCab& settings)
{
    // Four places across and four down, as pdfjam's --nup 4x4.
    settings.putInteger("kImposType", 0);
    settings.putInteger("kHorCopies", 4);
    settings.putInteger("kVertCopies", 4);
    // 612 x 792 points is a Letter sheet at 72 points per inch, the same paper pdfjam is given as
    // {612bp,792bp}.
    settings.putDouble("kHorSheetSize", 612);
    settings.putDouble("kVertSheetSize", 792);
    settings.putInteger("kOrientation", 1);
    settings.putBoolean("kScaleIsActive", false);
    // pdfjam lays pages in reading order: the same order is compared.
    settings.putInteger("kPageOrder", 0);
}

// This is the measured child's work. Any kind other than "booklet", "nup" included, gets the 4 x 4
// layout. It opens the input, imposes it, saves the sheets with a full save and closes both
// documents. If the outcome is not Done, it prints the outcome's message to stderr and returns 1.
int imposeWithTheEngine(const std::string& kind, const std::string& output, const std::string& input)
{
    host::ASCab settings;
    if (kind == "booklet")
        putBooklet(settings);
    else
        putFourByFour(settings);
    const host::PDDoc source = host::openDocument(host::ASPathName(input));
    QuietJob job;
    // The settings go in by pointer together with the source document; the job receives the
    // engine's notes during the run.
    ImpositionOutcome outcome = imposition::RunImposition({&settings, source}, job);
    if (!outcome.result.Done()) {
        std::fprintf(stderr, "%s\n", outcome.result.Message().c_str());
        return 1;
    }
    const host::PDDoc sheets = outcome.TakeDocument();
    host::saveDocument(sheets, host::ASPathName(output), host::saveflags::Full);
    host::closeDocument(sheets);
    host::closeDocument(source);
    return 0;
}

// The same settings as --set arguments of the runner.
std::vector<std::string> runnerSettings(const std::string& kind)
{
    // This is the runner counterpart of putBooklet and putFourByFour: every setting is written as
    // name:type=value and preceded by its own "--set".
    if (kind == "booklet")
        return {"--set", "kImposType:int=2", "--set", "kAutoSizeMedia:bool=true", "--set", "kHorScaling:double=100",
                "--set", "kVertScaling:double=100", "--set", "kScaleIsActive:bool=true", "--set",
                "kAddMissingPages:bool=true", "--set", "kAddCropMarks:bool=false"};
    return {"--set", "kImposType:int=0", "--set", "kHorCopies:int=4", "--set", "kVertCopies:int=4", "--set",
            "kAutoSizeMedia:bool=false", "--set", "kSheetName:string=Letter", "--set", "kHorSheetSize:double=612",
            "--set", "kVertSheetSize:double=792", "--set", "kOrientation:int=1", "--set",
            "kScaleIsActive:bool=false", "--set", "kAddCropMarks:bool=false", "--set", "kCenterContent:bool=false",
            "--set", "kPageOrder:int=0"};
}

// Loads the output with qpdf only to count its pages, which fills the "sides" column. A file that
// qpdf cannot read makes processFile throw.
int pagesOf(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    return static_cast<int>(pdf.getAllPages().size());
}

} // namespace

int main(int argc, char** argv)
{
    // This branch is how the engine run re-enters this same executable: exactly "--engine KIND OUT
    // IN".
    if (argc == 5 && std::string(argv[1]) == "--engine")
        return imposeWithTheEngine(argv[2], argv[3], argv[4]);
    std::vector<int> counts;
    // Every other argument is a page count. atoi turns text that is not a number into 0.
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {500, 1000, 2000};
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/bench-imposition-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    // The runner's dialog reads and writes its settings in a data folder of
    // the benchmark's own.
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    // The absolute path of this executable, which the engine measurement launches with --engine.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::printf("%-7s %-8s %-34s %9s %12s %7s %11s %8s\n", "pages", "layout", "program", "seconds", "peak memory",
                "sides", "bytes out", "out/in");
    // Anything still buffered here would be copied into each forked child and could be printed
    // again.
    std::fflush(stdout); // before the children are forked
    for (const int pages : counts) {
        // Each page count keeps its own input file. The output names depend only on the layout, so
        // every size overwrites the previous size's outputs.
        const std::string input = (folder / ("in" + std::to_string(pages) + ".pdf")).string();
        generate(input, pages);
        const double inBytes = static_cast<double>(std::filesystem::file_size(input));
        for (const std::string kind : {"booklet", "nup"}) {
            const std::string engineOut = (folder / (kind + "-engine.pdf")).string();
            const std::string runnerOut = (folder / (kind + "-runner.pdf")).string();
            const std::string pdfjamOut = (folder / (kind + "-pdfjam.pdf")).string();
            std::vector<std::string> runner = {testsupport::binDir() + "/orvindale-batch", "--exec",
                                               "Tolvek::IMPMenuItemIName"};
            for (const std::string& argument : runnerSettings(kind))
                runner.push_back(argument);
            runner.insert(runner.end(), {"--save-as", runnerOut, input});
            // For the booklet, two Letter pages side by side need 1224 x 792 points; --landscape
            // turns the {792bp,1224bp} paper into that shape.
            const std::vector<std::string> pdfjam =
                kind == "booklet"
                    ? std::vector<std::string>{"pdfjam", "--nup", "2x1", "--booklet", "true", "--landscape",
                                               "--papersize", "{792bp,1224bp}", "--outfile", pdfjamOut, input}
                    : std::vector<std::string>{"pdfjam", "--nup", "4x4", "--papersize", "{612bp,792bp}",
                                               "--outfile", pdfjamOut, input};
            // All three programs get the same run count, and each is started as a separate process
            // by bestOf.
            const bench::Measure engine = bench::bestOf(Runs, {self, "--engine", kind, engineOut, input}, "/dev/null");
            const bench::Measure batch = bench::bestOf(Runs, runner, "/dev/null", true);
            const bench::Measure jam = bench::bestOf(Runs, pdfjam, "/dev/null", true);
            // Sizes and page counts are read from the files the last run of each program left
            // behind. out/in divides by the source size, so 1.50 means half as large again.
            auto line = [&](const char* program, const bench::Measure& measure, const std::string& output) {
                const double outBytes = static_cast<double>(std::filesystem::file_size(output));
                std::printf("%-7d %-8s %-34s %9.3f %9ld KB %7d %11.0f %8.2f\n", pages, kind.c_str(), program,
                            measure.seconds, measure.peakKilobytes, pagesOf(output), outBytes, outBytes / inBytes);
            };
            line("imposition engine", engine, engineOut);
            line("orvindale-batch --exec Imposition", batch, runnerOut);
            line(kind == "booklet" ? "pdfjam --nup 2x1 --booklet" : "pdfjam --nup 4x4", jam, pdfjamOut);
            // A ratio below 1 means faster than pdfjam; for example, 1.5 s against 3.0 s prints
            // 0.50.
            std::printf("%-7d %-8s time ratio runner / pdfjam: %.2f, engine / pdfjam: %.2f\n", pages, kind.c_str(),
                        batch.seconds / jam.seconds, engine.seconds / jam.seconds);
            std::fflush(stdout);
        }
        std::printf("%-7d source: %.0f bytes\n", pages, inBytes);
        std::fflush(stdout);
    }
    // Setting BENCH_KEEP to any value keeps the whole temporary folder, inputs and outputs, and
    // prints its path.
    if (!std::getenv("BENCH_KEEP"))
        std::filesystem::remove_all(folder);
    else
        std::printf("kept %s\n", folder.c_str());
    return 0;
}
