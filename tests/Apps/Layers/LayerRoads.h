// The roads by which orvindale-batch makes documents of a layered
// document's pages, as a user runs them, and the inputs they read.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LayeredPdf.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

namespace layerroads {

struct Road {
    const char* name;
    std::string arguments;
    // The file it writes, or the folder ("out/") of the files it writes.
    std::string outputs;
};

// Every road over layered.pdf (also bound from the folder "root"), the
// split written straight over its copy without a field.
inline std::vector<Road> Roads()
{
    const std::string split = "--command QMPX_Split --set SplitOperation:int=0 --set PagesPerFile:int=1 "
                              "--set UseFileNameAsBase:bool=true --set TargetFolderName:string=out "
                              "--set OutputFilenameOptions:int=2 ";
    const std::string mailMerge = "--exec Tolvek::DataleafMenuItemIName --set mDSourcePath:string=data.csv "
                                  "--set mDOutputPath:string=out --set mDCustomFilename:string=M ";
    return {
        {"split", split + "layered.pdf", "out/"},
        {"split written straight", split + "fieldless.pdf", "out/"},
        {"list merge", "--merge merged.pdf layered.pdf layered.pdf@2", "merged.pdf"},
        {"control-file merge", "--merge-control control.txt", "controlled.pdf"},
        {"mail merge, separate fillable",
         mailMerge + "--set mDSaveSeparate:bool=true --set mDFlattenOutput:bool=false layered.pdf", "out/"},
        {"mail merge, separate flattened",
         mailMerge + "--set mDSaveSeparate:bool=true --set mDFlattenOutput:bool=true layered.pdf", "out/"},
        {"mail merge, combined fillable",
         mailMerge + "--set mDSaveSeparate:bool=false --set mDFlattenOutput:bool=false layered.pdf", "out/"},
        {"mail merge, combined flattened",
         mailMerge + "--set mDSaveSeparate:bool=false --set mDFlattenOutput:bool=true layered.pdf", "out/"},
        {"imposition",
         "--exec Tolvek::IMPMenuItemIName --set kImposType:int=0 --set kAutoSizeMedia:bool=false "
         "--set kHorSheetSize:double=1300 --set kVertSheetSize:double=900 --set kHorCopies:int=2 "
         "--set kVertCopies:int=1 --set kScaleIsActive:bool=false --set kAddCropMarks:bool=false "
         "--save-as imposed.pdf layered.pdf",
         "imposed.pdf"},
        {"Bind's merge",
         "--exec Tolvek::BMBookmarkFolderMenuItemIName --set mAddTree:bool=false --set mRootFolder:string=root "
         "--set mSavePath:string=bound front.pdf",
         "bound.pdf"},
    };
}

// Every road, once for each way of damaging a list of layers that viewers
// read as no list at all.
inline std::vector<std::pair<testsupport::LayeredPdf::Damage, Road>> DamagedRoads()
{
    using Damage = testsupport::LayeredPdf::Damage;
    std::vector<std::pair<Damage, Road>> roads;
    for (const Damage damage : {Damage::NotADictionary, Damage::NoDefaultView})
        for (const Road& road : Roads())
            roads.emplace_back(damage, road);
    return roads;
}

// The inputs every road reads, made from `layered`.
inline void PutInputs(const testsupport::ScratchFolder& folder, testsupport::LayeredPdf layered)
{
    std::filesystem::create_directory(folder.file("out"));
    std::filesystem::create_directory(folder.file("root"));
    layered.write(folder.file("layered.pdf"));
    layered.write(folder.file("root/layered.pdf"));
    layered.nameField = false;
    layered.write(folder.file("fieldless.pdf"));
    testsupport::PdfBuilder().pages(1).write(folder.file("front.pdf"));
    std::ofstream(folder.file("data.csv")) << "Name\nAnn\nBob\n";
    std::ofstream(folder.file("control.txt")) << "-f " << folder.file("controlled.pdf") << "\n"
                                              << folder.file("layered.pdf") << "\n";
}

inline std::vector<std::string> OutputsOf(const testsupport::ScratchFolder& folder, const Road& road)
{
    if (road.outputs.back() != '/')
        return {folder.file(road.outputs)};
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file(road.outputs)))
        files.push_back(entry.path().string());
    return files;
}

// "Text+ DRAFT- ..." holds each of the two groups, every one with the
// source's state.
inline bool AsInTheSource(const std::string& view)
{
    if (view.find("Text+") == std::string::npos || view.find("DRAFT-") == std::string::npos)
        return false;
    std::istringstream words(view);
    for (std::string word; words >> word;)
        if (word != "Text+" && word != "DRAFT-")
            return false;
    return true;
}

} // namespace layerroads
