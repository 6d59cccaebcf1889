/*
 * Runs imposition over real PDF files for tests and reads back what was written. Impose opens the
 * source and passes the cabinet and document to imposition::RunImposition with the caller's
 * RecordingJob. It records the outcome and message, then saves and closes any document the run
 * produced before closing the source. StoredForms and FileBytes then inspect the saved file.
 */
#include "ImpositionTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Imposition/Engine/ImpositionKeys.h"
#include "Imposition/Engine/ImpositionRun.h"
#include "TestPaths.h"
#include "host/pd.h"

ImposedFile Impose(const std::string& source, const host::ASCab& cabinet, const std::string& output,
                   RecordingJob& job)
{
    ImposedFile imposed;
    host::PDDoc doc = host::openDocument(host::ASPathName(source));
    ImpositionOutcome outcome = imposition::RunImposition({&cabinet, doc}, job);
    imposed.result = outcome.result.outcome;
    imposed.message = outcome.result.Message();
    // When the run yields no document, nothing is saved, written stays false and the result and
    // message still describe the run.
    host::PDDoc out = outcome.TakeDocument();
    if (!out.isNull()) {
        host::saveDocument(out, host::ASPathName(output), host::saveflags::Full);
        host::closeDocument(out);
        imposed.written = true;
    }
    // The source is closed only after any result is saved, and whether or not a result came.
    host::closeDocument(doc);
    return imposed;
}

void PutBookletSettings(host::ASCab& cabinet)
{
    cabinet.putInteger("kImposType", kImp2UpBooklet);
    cabinet.putInteger("kPageOrder", kOrderSheetwise);
    cabinet.putBoolean("kAutoSizeMedia", true);
    cabinet.putBoolean("kScaleIsActive", true);
    cabinet.putDouble("kHorScaling", 100);
    cabinet.putDouble("kVertScaling", 100);
}

int StoredForms(const std::string& path)
{
    std::string json;
    // A failing qpdf gives -1, so an unreadable file is not mistaken for one with zero forms;
    // otherwise each Subtype Form entry in the JSON counts once.
    if (testsupport::runCommand("qpdf --json=2 --json-key=qpdf " + testsupport::shellQuoted(path), json) != 0)
        return -1;
    int count = 0;
    for (size_t at = json.find("\"/Subtype\": \"/Form\""); at != std::string::npos;
         at = json.find("\"/Subtype\": \"/Form\"", at + 1))
        ++count;
    return count;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
