// Arbitrary bytes as a stamp profile file: it is refused with a message or
// read, and a profile that is read is applied to a small document. Any
// source file it names is looked up as it stands; the run must end.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzRequire.h"
#include "FuzzScratch.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/ProfileRun.h"
#include "Stamper/Engine/StampRun.h"
#include "host/pd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzScratch& scratch = FuzzScratch::Get();
    const std::string path = scratch.File("profile.nxp");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    const auto profile = ProfileFile::Load(QString::fromStdString(path), error);
    Require(profile ? error.empty() : !error.empty());
    if (profile) {
        Require(ProfileFile::Check(*profile).empty());
        host::PDDoc doc = host::createDocument();
        host::ASFixedRect box{};
        box.right = host::fixedFromInt(200);
        box.top = host::fixedFromInt(200);
        for (int page = 0; page < 3; ++page)
            host::createPage(doc, host::AfterLastPage, box);
        StampRun run;
        run.StartDocument(doc);
        ProfileRun::Apply(*profile, "fuzz", doc, false, run);
        Require(host::pageCount(doc) == 3);
        host::closeDocument(doc);
    }
    scratch.Clear();
    return 0;
}
