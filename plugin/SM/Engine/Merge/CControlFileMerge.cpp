#include "SM/Engine/Merge/CControlFileMerge.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "Services/CPageRange.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Platform/CString.h"
#include "SM/Engine/Merge/HLXSpreadsheet.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeReports.h"
#include "host/user_text.h"

namespace fs = std::filesystem;

namespace {

// A field holds at most this many bytes (a 1024-byte buffer).
constexpr int32_t kFieldBuffer = 1024;
// The counting pass reads only the start of each line.
constexpr int32_t kCountingFieldBuffer = 300;
constexpr const char* kOutputMark = "-f";
// Full, linearized, binary data allowed, unreferenced objects dropped; a
// stop that comes while the file is written leaves it unwritten.
constexpr uint32_t kOutputSaveFlags = host::saveflags::Full | host::saveflags::Linearized | host::saveflags::BinaryOK
                                      | host::saveflags::RemoveUnreferenced | host::saveflags::AbandonedOnStop;

bool IsOutputLine(const std::string& field) { return field.rfind(kOutputMark, 0) == 0; }

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The control file's text, open for the line reader: read whole as every
// user's text file is (host/user_text.h), so that UTF-16 with its
// byte-order mark is read as UTF-8 is. No file when it cannot be read, or
// when it is refused (Refusal then says why).
class ControlText {
public:
    explicit ControlText(const std::string& path)
    {
        std::optional<host::UserText> read = host::readUserTextFile(path);
        if (!read)
            return;
        if (!read->read()) {
            mRefusal = host::userTextRefusal("The control file " + path, *read);
            return;
        }
        mText = std::move(read->text);
        // The stream reads the text in place: it stays where it is while
        // this lives.
        mFile.reset(fmemopen(mText.data(), mText.size(), "rb"));
    }
    ControlText(const ControlText&) = delete;
    ControlText& operator=(const ControlText&) = delete;

    std::FILE* File() const { return mFile.get(); }
    const std::string& Refusal() const { return mRefusal; }

private:
    std::string mText;
    std::string mRefusal;
    OpenFile mFile;
};

// The same file, however the path is written.
std::string Canonical(const std::string& path)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path).lexically_normal().string() : canonical.string();
}

std::string Formatted(const char* format, const std::string& text)
{
    CString message;
    message.Format(format, text.c_str());
    return static_cast<const char*>(message);
}

class ControlFileRun {
public:
    ControlFileRun(const std::string& controlFilePath, run::Job& job)
        : mControlFile(controlFilePath), mControlFolder(fs::path(controlFilePath).parent_path()), mJob(job)
    {
    }

    ControlFileOutcome Run(int inputCount);

private:
    // ---- Lines ----
    void ReadLines(HLXFileInfoStruct& info);
    // After a stop: each output line left in the file is an output not
    // made, named with the output the run stopped at.
    void ReadOutputsNotMade(HLXFileInfoStruct& info, const std::string& stoppedAt);
    void RecordNotMade(const std::string& path, const std::string& stoppedAt);
    void OutputLine(const std::string& field, bool cut);
    void InputLine(HLXFileInfoStruct& info, const std::string& first, bool firstCut);

    // ---- Outputs ----
    void BeginOutput(const std::string& path);
    enum class Finish { Written, Refused, SaveFailed, Abandoned };
    // Ends the output being built: saves (or refuses, or after a stop
    // abandons) it and closes it; one without a path is dropped.
    Finish EndOutput();
    // Saves (or refuses) the output being built and closes it; after a
    // user's stop it is closed unwritten.
    Finish FinishOutput();
    void DropOutputWithoutTarget();
    void Record(host::FileOutcome outcome, const std::string& reason, bool written);

    // Ends the line loop. After an input's fault the output being built is
    // written with what it has; after a user's stop (`cancelled`) it is
    // not written at all.
    void Stop(const std::string& why, bool cancelled = false);
    // A stop the user asked for stops the run (also one an input's fault
    // stopped): true once the run is cancelled.
    bool HearStop();
    std::string Resolved(const std::string& path) const;
    void SayHowItEnded();

    std::string mControlFile;
    fs::path mControlFolder;
    run::Job& mJob;
    ControlFileOutcome mOutcome;

    host::PDDoc mOutput;
    std::string mOutputPath;
    bool mOutputHasPages = false;
    std::string mOutputShortfall;
    std::vector<std::string> mOutputInputs;
    MergeDocuments::DocumentInfo mInfo;

    bool mStopped = false;
    bool mCancelled = false;
    // The output line the run stopped at while it ended the output before
    // it: that output is not made either.
    std::string mOutputNotBegun;
    bool mPagesWithoutTarget = false;
    // Links left out as leading to pages not merged, over every output
    // written, and over the output being built.
    int mLinksLeftOut = 0;
    int mOutputLinksLeftOut = 0;
    // Inputs whose outline goes deeper than the levels carried.
    std::vector<std::string> mInputNotes;
};

std::string ControlFileRun::Resolved(const std::string& path) const
{
    if (path.empty() || fs::path(path).is_absolute())
        return path;
    return (mControlFolder / path).string();
}

void ControlFileRun::Stop(const std::string& why, bool cancelled)
{
    mStopped = true;
    mCancelled = mCancelled || cancelled;
    if (mOutputShortfall.empty())
        mOutputShortfall = why;
}

bool ControlFileRun::HearStop()
{
    if (!mCancelled && mJob.CancelRequested())
        Stop(MergeMessages::kCancelled, true);
    return mCancelled;
}

void ControlFileRun::Record(host::FileOutcome outcome, const std::string& reason, bool written)
{
    host::FileResult result;
    result.file = mOutputPath;
    result.outcome = outcome;
    result.reason = reason;
    result.changed = written;
    if (written)
        result.savedTo = mOutputPath;
    mOutcome.outputs.push_back(std::move(result));
}

void ControlFileRun::BeginOutput(const std::string& path)
{
    mOutputPath = Resolved(path);
    mOutputHasPages = false;
    mOutputShortfall.clear();
    mOutputInputs.clear();
    mOutputLinksLeftOut = 0;
    mOutput = host::createDocument();
}

ControlFileRun::Finish ControlFileRun::EndOutput()
{
    if (mOutput.isNull())
        return Finish::Refused;
    if (mOutputPath.empty()) {
        // Its information goes into the next output that is written.
        DropOutputWithoutTarget();
        return Finish::Refused;
    }
    // A stop that came while the last input was merged is heard before the
    // output is written.
    HearStop();
    const Finish finish = FinishOutput();
    mInfo.Clear();
    return finish;
}

void ControlFileRun::DropOutputWithoutTarget()
{
    mPagesWithoutTarget = mPagesWithoutTarget || mOutputHasPages;
    MergeDocuments::CloseQuietly(mOutput);
    mOutput = {};
}

ControlFileRun::Finish ControlFileRun::FinishOutput()
{
    using namespace MergeMessages;
    mInfo.WriteTo(mOutput);
    const std::string target = Canonical(mOutputPath);
    bool isAnInput = target == Canonical(mControlFile);
    for (const std::string& input : mOutputInputs)
        isAnInput = isAnInput || target == input;
    Finish finish = Finish::Written;
    if (mCancelled) {
        // Stopped by the user: what was merged so far is not the output the
        // control file asks for, and no part of it is written.
        Record(host::FileOutcome::Cancelled, MergeMessages::kNotWrittenOnStop, false);
        finish = Finish::Abandoned;
    } else if (!mOutputHasPages) {
        MergeReports::NoteAboutFile(mJob, kTargetWithoutPages, mOutputPath);
        // What stopped the run at this output is why it has no pages.
        Record(host::FileOutcome::Failed, std::string(kNotWritten) + (mOutputShortfall.empty() ? kNoPages : mOutputShortfall),
               false);
        finish = Finish::Refused;
    } else if (isAnInput) {
        MergeReports::NoteAboutFile(mJob, kTargetIsAnInput, mOutputPath);
        Record(host::FileOutcome::Failed, std::string(kNotWritten) + kOneOfTheInputs, false);
        finish = Finish::Refused;
    } else {
        try {
            // A control file makes new files only: an output name that is
            // taken (by an earlier block or anything else) is not written.
            if (!host::saveDocumentAsNewFile(mOutput, host::pathFromText(mOutputPath, host::PathSpecType::CString),
                                             kOutputSaveFlags)) {
                MergeReports::NoteAboutFile(mJob, kTargetExists, mOutputPath);
                Record(host::FileOutcome::Failed, std::string(kNotWritten) + kAlreadyExists, false);
                MergeDocuments::CloseQuietly(mOutput);
                mOutput = {};
                return Finish::Refused;
            }
            mLinksLeftOut += mOutputLinksLeftOut;
            if (!mOutputShortfall.empty())
                Record(host::FileOutcome::Failed, kWrittenIncomplete + mOutputShortfall, true);
            else
                Record(host::FileOutcome::Done, {}, true);
        } catch (const host::HostError& error) {
            if (error.code() == host::errors::ViewCancelled) {
                // Stopped while it was written: the file was not put in
                // place, and the run ends here.
                Stop(kCancelled, true);
                Record(host::FileOutcome::Cancelled, kNotWrittenOnStop, false);
                MergeDocuments::CloseQuietly(mOutput);
                mOutput = {};
                return Finish::Abandoned;
            }
            mJob.Note(kTargetCannotBeSaved);
            Record(host::FileOutcome::Failed, kNotWritten + std::string(error.what()), false);
            finish = Finish::SaveFailed;
        }
    }
    MergeDocuments::CloseQuietly(mOutput);
    mOutput = {};
    return finish;
}

void ControlFileRun::OutputLine(const std::string& field, bool cut)
{
    if (cut) {
        // A path cut short would name another file.
        mJob.Note(MergeMessages::kControlFileMalformed);
        Stop(MergeMessages::kControlFileMalformed);
        return;
    }
    const std::string path = field.size() > 3 ? field.substr(3) : std::string();
    EndOutput();
    if (mStopped) {
        // Stopped while the output before it was ended.
        if (!path.empty())
            mOutputNotBegun = Resolved(path);
        return;
    }
    BeginOutput(path);
}

void ControlFileRun::InputLine(HLXFileInfoStruct& info, const std::string& first, bool firstCut)
{
    ++mOutcome.inputLinesRead;
    char second[kFieldBuffer];
    bool secondCut = false;
    std::string pages;
    std::string path = first;
    bool pathCut = firstCut;
    if (HLXReadOneField(&info, second, kFieldBuffer, &secondCut) && second[0] != '\0') {
        pages = first;
        path = second;
        pathCut = secondCut;
    }
    mJob.Reach(mOutcome.inputLinesRead);
    // A stop that came while the output before was written, or before
    // this input is opened.
    if (HearStop())
        return;
    if (pathCut || (!pages.empty() && firstCut)) {
        mJob.Note(MergeMessages::kControlFileMalformed);
        Stop(MergeMessages::kControlFileMalformed);
        return;
    }

    path = Resolved(path);
    std::string said;
    MergeDocuments::OpenedInput input(MergeReports::OpenInputOrNote(mJob, path, &said));
    if (input.Get().isNull()) {
        Stop(said);
        return;
    }
    // The same permissions as the list merge asks of its files.
    if (!MergeDocuments::MayBeMerged(input.Get())) {
        Stop(MergeReports::NoteAboutFile(mJob, MergeMessages::kMergeNotPermitted, path));
        return;
    }
    mOutputInputs.push_back(Canonical(path));
    int pageCount = 0;
    try {
        pageCount = host::pageCount(input.Get());
    } catch (const host::HostError& error) {
        Stop(MergeReports::NoteNotRead(mJob, error, path));
        return;
    }
    CPageRange range(pageCount);
    if (!pages.empty() && !range.SetPageRange(pages.c_str())) {
        mJob.Note(range.GetError());
        Stop(range.GetError());
        return;
    }
    const std::vector<int> chosen = MergeDocuments::PagesOf(range, pageCount);
    if (!chosen.empty()) {
        const MergeDocuments::Insertion insertion = MergeDocuments::InsertPages(mOutput, input.Get(), chosen);
        mOutputHasPages = mOutputHasPages || insertion.anyInserted;
        mOutputLinksLeftOut += insertion.linksLeftOut;
        MergeReports::NoteInput(mInputNotes, input.Get(), path);
        if (!insertion.complete && mOutputShortfall.empty())
            mOutputShortfall = Formatted(MergeMessages::kPagesNotInserted, path);
    }
    if (mInfo.IsEmpty())
        mInfo.ReadFrom(input.Get());
    HearStop();
}

void ControlFileRun::ReadLines(HLXFileInfoStruct& info)
{
    char field[kFieldBuffer];
    while (!CurrentCharIsEOF(&info) && !mStopped) {
        if (CurrentCharIsEOL(&info))
            HLXPopCurrentChar(&info);
        bool cut = false;
        if (!HLXReadOneField(&info, field, kFieldBuffer, &cut)) {
            // The end of the file where a line should begin.
            mJob.Note(MergeMessages::kControlFileMalformed);
            break;
        }
        if (IsOutputLine(field))
            OutputLine(field, cut);
        else
            InputLine(info, field, cut);
        if (mStopped)
            break;
        SkipToEOL(&info);
        if (CurrentCharIsEOL(&info))
            HLXPopCurrentChar(&info);
    }
}

void ControlFileRun::ReadOutputsNotMade(HLXFileInfoStruct& info, const std::string& stoppedAt)
{
    char field[kFieldBuffer];
    // The rest of the line the run stopped on.
    SkipToEOL(&info);
    while (!CurrentCharIsEOF(&info)) {
        if (CurrentCharIsEOL(&info))
            HLXPopCurrentChar(&info);
        if (!HLXReadOneField(&info, field, kFieldBuffer))
            break;
        if (IsOutputLine(field) && std::strlen(field) > 3)
            RecordNotMade(Resolved(std::string(field).substr(3)), stoppedAt);
        SkipToEOL(&info);
        if (CurrentCharIsEOL(&info))
            HLXPopCurrentChar(&info);
    }
}

void ControlFileRun::RecordNotMade(const std::string& path, const std::string& stoppedAt)
{
    host::FileResult result;
    result.file = path;
    result.outcome = mCancelled ? host::FileOutcome::Cancelled : host::FileOutcome::Failed;
    result.reason = Formatted(MergeMessages::kNotMadeAfterStop, stoppedAt);
    mOutcome.outputs.push_back(std::move(result));
}

ControlFileOutcome ControlFileRun::Run(int inputCount)
{
    if (inputCount <= 0)
        return mOutcome;
    ORV_REQUIRE_HOST(host::Area::PDModel, 6, 0, "gPDModelVersion >=PDModelHFT_VERSION_6");
    mOutcome.ran = true;
    try {
        mOutput = host::createDocument();
    } catch (const host::HostError& error) {
        mJob.Fail(MergeReports::FailureText(error.what()));
        return mOutcome;
    }
    mJob.Begin(inputCount, MergeMessages::kMergingFiles);
    mJob.Reach(1);

    ControlText control(mControlFile);
    HLXFileInfoStruct info;
    // The output the run stopped at, while lines are left to read.
    std::string stoppedAt;
    if (control.File()) {
        info.job = &mJob;
        HLXStartUsingMacFile(control.File(), &info);
        try {
            ReadLines(info);
        } catch (const host::HostError& error) {
            mJob.Note(error.what());
            Stop(error.what());
        }
        if (mStopped)
            stoppedAt = mOutputPath.empty() ? mControlFile : mOutputPath;
    } else if (!control.Refusal().empty()) {
        mJob.Note(control.Refusal());
        Stop(control.Refusal());
    } else {
        Stop(MergeReports::NoteAboutFile(mJob, MergeMessages::kFileDoesNotExist, mControlFile));
    }
    mJob.End();

    mOutcome.lastSaveFailed = EndOutput() == Finish::SaveFailed;
    // Read after the output the run stopped at is ended, so that the
    // results keep the file's order.
    if (!mOutputNotBegun.empty())
        RecordNotMade(mOutputNotBegun, stoppedAt);
    if (!stoppedAt.empty()) {
        try {
            ReadOutputsNotMade(info, stoppedAt);
        } catch (const host::HostError& error) {
            mJob.Note(error.what());
        }
    }
    if (mPagesWithoutTarget) {
        host::FileResult result;
        result.file = mControlFile;
        result.outcome = host::FileOutcome::Failed;
        result.reason = MergeMessages::kPagesWithoutTarget;
        mOutcome.outputs.push_back(std::move(result));
    }
    mOutcome.cancelled = mCancelled;
    SayHowItEnded();
    return mOutcome;
}

void ControlFileRun::SayHowItEnded()
{
    bool anyWritten = false;
    bool allDone = !mOutcome.outputs.empty();
    for (const host::FileResult& result : mOutcome.outputs) {
        anyWritten = anyWritten || !result.savedTo.empty();
        allDone = allDone && result.outcome == host::FileOutcome::Done;
    }
    const std::vector<std::string> lines = CControlFileMerge::DescribeOutputs(mOutcome.outputs);
    if (allDone)
        mJob.Note(MergeReports::WithInputNotes(
            MergeReports::WithLinksLeftOut(MergeMessages::kMergeSucceeded, mLinksLeftOut), mInputNotes));
    else if (!anyWritten && !mCancelled)
        mJob.Fail(MergeReports::FailureText(MergeReports::JoinLines(lines)));
    else {
        // A stop is no fault: it is told as a note, with what was written
        // before it.
        std::vector<std::string> message{mCancelled ? MergeMessages::kMergeCancelled : MergeMessages::kMergeIncomplete};
        message.insert(message.end(), lines.begin(), lines.end());
        mJob.Note(MergeReports::WithInputNotes(
            MergeReports::WithLinksLeftOut(MergeReports::JoinLines(message), mLinksLeftOut), mInputNotes));
    }
}

} // namespace

ControlFileCounts CControlFileMerge::CountLines(const std::string& controlFilePath)
{
    ControlFileCounts counts;
    const ControlText control(controlFilePath);
    if (!control.File())
        return counts;
    HLXFileInfoStruct info;
    HLXStartUsingMacFile(control.File(), &info);
    char field[kCountingFieldBuffer];
    while (!CurrentCharIsEOF(&info)) {
        if (CurrentCharIsEOL(&info))
            HLXPopCurrentChar(&info);
        if (!HLXReadOneField(&info, field, kCountingFieldBuffer))
            break;
        SkipToEOL(&info);
        if (CurrentCharIsEOL(&info))
            HLXPopCurrentChar(&info);
        if (IsOutputLine(field))
            ++counts.outputs;
        else
            ++counts.inputs;
    }
    if (counts.outputs == 0)
        counts.outputs = 1;
    return counts;
}

std::string CControlFileMerge::Refusal(const std::string& controlFilePath)
{
    return ControlText(controlFilePath).Refusal();
}

ControlFileOutcome CControlFileMerge::Merge(const std::string& controlFilePath, int inputCount, run::Job& job)
{
    return ControlFileRun(controlFilePath, job).Run(inputCount);
}

std::vector<std::string> CControlFileMerge::DescribeOutputs(const std::vector<host::FileResult>& outputs)
{
    std::vector<std::string> lines;
    for (const host::FileResult& result : outputs) {
        CString line;
        if (result.reason == MergeMessages::kPagesWithoutTarget)
            line = MergeMessages::kPagesWithoutTarget;
        else if (result.outcome == host::FileOutcome::Done)
            line.Format(MergeMessages::kOutputWritten, result.file.c_str());
        else
            line.Format(MergeMessages::kOutputOtherwise, result.file.c_str(), result.reason.c_str());
        lines.emplace_back(static_cast<const char*>(line));
    }
    return lines;
}
