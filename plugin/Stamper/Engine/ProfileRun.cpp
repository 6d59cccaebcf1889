#include "Stamper/Engine/ProfileRun.h"

#include <QCoreApplication>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Stamper/Engine/CProfile.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/CStamp.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampRun.h"
#include "host/files.h"

namespace ProfileRun {

bool Apply(const host::ASCab& profile, const std::string& profileName, const host::PDDoc& doc, bool undo,
           StampRun& run)
{
    CSLogFile* log = run.log;
    auto line = [log](std::string_view text) {
        if (log)
            log->Log(text);
    };
    const int count = ProfileFile::StampCount(profile);
    bool result = true;
    line("");
    line("");
    if (log)
        log->LogRule('=');
    if (log)
        log->LogDateTime();
    line("Processing Profile: " + profileName);
    std::string path;
    try {
        path = host::documentPath(doc).path();
    } catch (const host::HostError&) {
    }
    line("Processing File: " + path);
    if (log)
        log->LogRule('-');
    // The stamps read the cabinet; a copy keeps the caller's untouched.
    const auto stamps = profile.duplicate();
    try {
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<CStamp> stamp = CStamp::Make(ProfileFile::Stamp(*stamps, i), false);
            if (!stamp)
                continue;
            stamp->SetRun(&run);
            if (!stamp->ApplyStamp(doc, undo))
                result = false;
            if (!stamp->CanContinue()) {
                result = false;
                break;
            }
            if (undo) {
                QCoreApplication::processEvents();
                if (run.job && run.job->CancelRequested()) {
                    line("Process was stoped by user");
                    result = false;
                    break;
                }
            }
        }
    } catch (const std::exception&) {
        result = false;
    }
    line("");
    line(result ? "Processed OK" : "Processed Error");
    if (log)
        log->LogRule('-');
    return result;
}

} // namespace ProfileRun

bool CProfile::ApplyStamp(const host::PDDoc& doc, bool undo, StampRun& run)
{
    mLastError.clear();
    const auto cab = ProfileFile::Load(mPath, mLastError);
    if (!cab)
        return false;
    return ProfileRun::Apply(*cab, GetName().toStdString(), doc, undo, run);
}

bool CProfile::ApplyPreviewStamp(const host::PDDoc& doc, bool acceptRange, long total, long page)
{
    mLastError.clear();
    const auto cab = ProfileFile::Load(mPath, mLastError);
    return cab && ProfileRun::ApplyPreview(*cab, doc, acceptRange, total, page);
}

bool ProfileRun::ApplyPreview(const host::ASCab& profile, const host::PDDoc& doc, bool acceptRange, long total,
                              long page)
{
    StampRun run = StampRun::FromPrefs();
    run.log = nullptr;
    run.StartDocument(doc);
    run.counters.pageCount = static_cast<int32_t>(total);
    run.counters.continuousCount = static_cast<int32_t>(total);
    // The stamps read the cabinet; a copy keeps the caller's untouched.
    const auto stamps = profile.duplicate();
    try {
        for (int i = 0; i < ProfileFile::StampCount(*stamps); ++i) {
            std::unique_ptr<CStamp> stamp = CStamp::Make(ProfileFile::Stamp(*stamps, i), false);
            if (!stamp)
                continue;
            stamp->SetRun(&run);
            stamp->SetPreview(true);
            stamp->SetUndo(false);
            stamp->SetAcceptPageRange(acceptRange);
            stamp->SetPreviewTotalNumber(total);
            stamp->PrepareStamp(doc);
            if (stamp->CanContinue() && stamp->PageIsInPageRange(page - 1)) {
                run.counters.startOnPage = 0;
                stamp->ApplyBatchStamp(doc, 0);
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
