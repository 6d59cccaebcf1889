// The imposition's two settings files and what they reach. The first byte
// picks the input's kind: a settings cabinet file ("*.fws", the last-used
// settings), read and then used to impose a small document; the custom
// media file, read, written back and read again; or settings picked key by
// key from values at and around their limits (0, -1, the 32-bit limits,
// NaN, infinities, huge and tiny lengths) and imposed. A run must end with
// an imposed document or a message; a crash or a hang is a fault.
#include <QFile>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "FuzzScratch.h"
#include "Imposition/Engine/ImpositionMedia.h"
#include "Imposition/Engine/ImpositionRun.h"
#include "Imposition/Engine/UImposition.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/pd.h"

namespace {

// Adds the blank pages a booklet needs.
struct QuietJob : run::Job {
    bool Ask(const std::string&, bool) override { return true; }
};

// More cells than this on a side are imposed only as geometry: a real
// grid of a million cells is allowed, but too slow for a fuzz input.
constexpr int64_t kMostCellsBuilt = 64;

void Impose(const host::ASCab& settings)
{
    host::PDDoc source = host::createDocument();
    for (int page = 0; page < 5; ++page) {
        host::ASFixedRect box{};
        box.right = host::fixedFromInt(100 + 50 * page);
        box.top = host::fixedFromInt(200);
        host::createPage(source, host::AfterLastPage, box);
    }
    UImposition engine;
    engine.LoadFromCab(settings);
    if (int64_t(engine.mHorCopies) * engine.mVertCopies <= kMostCellsBuilt) {
        QuietJob job;
        ImpositionOutcome outcome = imposition::RunImposition({&settings, source}, job);
        if (!outcome.document.isNull())
            (void)host::saveDocumentToMemory(outcome.document);
    } else {
        const SheetRect letter{0, 792, 612, 0};
        (void)engine.Prepare(letter, letter, letter, letter, 5);
    }
    host::closeDocument(source);
}

int32_t IntegerFrom(uint8_t byte)
{
    const int32_t values[] = {0, 1, -1, 2, 3, 4, 7, 1000, 1001, INT_MAX, INT_MIN};
    return values[byte % (sizeof values / sizeof values[0])];
}

double RealFrom(uint8_t byte)
{
    const double values[] = {0,    1,    -1,   36,   100,  612,  14400, 1e9, 1e12, -1e12, 0.001,
                             1e-9, 50.5, 9.99, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    return values[byte % (sizeof values / sizeof values[0])];
}

void ImposePicked(const uint8_t* data, size_t size)
{
    const char* integers[] = {"kImposType", "kHorCopies", "kVertCopies", "kOrientation", "kPageOrder",
                              "kSheetsPerFold", "kDoubleSideOrder", "kCropMarksType", "kRegMarksType"};
    const char* reals[] = {"kHorSheetSize", "kVertSheetSize", "kMarginLeft", "kMarginRight", "kMarginTop",
                           "kMarginBottom", "kHorScaling", "kVertScaling", "kBleed", "kHorGutter",
                           "kVertGutter", "kCreep"};
    const char* switches[] = {"kDoubleSided", "kScaleIsActive", "kAddBleed", "kAddCropMarks", "kAddRegMarks",
                              "kDrawInnerMarks", "kAddDescription", "kSaddleStiched", "kAutoSizeMedia",
                              "kAddMissingPages", "kCenterContent", "kScaleLargePages", "kFlipBacks"};
    host::ASCab settings;
    size_t at = 0;
    auto next = [&] { return at < size ? data[at++] : uint8_t(0); };
    for (const char* key : integers)
        settings.putInteger(key, IntegerFrom(next()));
    for (const char* key : reals)
        settings.putDouble(key, RealFrom(next()));
    const uint8_t bits = next();
    const uint8_t more = next();
    for (size_t i = 0; i < sizeof switches / sizeof switches[0]; ++i)
        settings.putBoolean(switches[i], ((i < 8 ? bits >> i : more >> (i - 8)) & 1) != 0);
    Impose(settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FuzzScratch& scratch = FuzzScratch::Get();
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        const std::string path = scratch.File("settings.fws");
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::WriteOnly))
            file.write(body.data(), qint64(body.size()));
        file.close();
        try {
            const std::unique_ptr<host::ASCab> settings = host::cabinetReadFile(host::ASPathName(path));
            Impose(*settings);
        } catch (const host::HostError&) {
            // An unreadable settings file is refused; that is all.
        }
        break;
    }
    case 1: {
        const QString path = QString::fromStdString(scratch.File("ImpositionCustomMedia.osetf"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(body.data(), qint64(body.size()));
        file.close();
        const std::vector<ImpositionMedia> media = LoadCustomMedia(path);
        const QString again = QString::fromStdString(scratch.File("again.osetf"));
        SaveCustomMedia(again, media);
        const std::vector<ImpositionMedia> reread = LoadCustomMedia(again);
        if (reread.size() > media.size())
            std::abort(); // writing back made sizes out of nothing
        break;
    }
    default:
        ImposePicked(data + 1, size - 1);
        break;
    }
    scratch.Clear();
    return 0;
}
