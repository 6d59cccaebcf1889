#include "Vezavi/Commands/VezaviCommandHandler.h"

#include <memory>
#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "Libraries/Corvale/Acrobat/KeptDocuments.h"
#include "Vezavi/Engine/Properties/CDeleteLinks.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Ui/FindReplace/CFindReplaceDlg.h"
#include "Vezavi/Ui/Creation/CKeywordLinksDlg.h"
#include "Vezavi/Commands/LinkCommandDescriptions.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Vezavi/Engine/Creation/LinkCreationRun.h"
#include "Vezavi/Engine/Creation/PageWordSource.h"
#include "Vezavi/Engine/Properties/CSetLinkProps.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "host/batch.h"
#include "host/core.h"
#include "host/outline_depth.h"
#include "host/outlines.h"

namespace {

constexpr const char* kPIGroupTitle = "Tolvek PDF Links";
constexpr const char* kPICurrentPage = "icurrentPage";
constexpr const char* kSecured = "The document's security does not allow its links to be changed.";

enum class Which { None, PageLinks, KeywordLinks, DeleteLinks, FindReplace };

struct CommandName {
    Which which;
    const char* name;
    const char* genericTitle;
};

constexpr CommandName kCommands[] = {
    {Which::PageLinks, kCommandCreatePageLinks, "Create Page Links"},
    {Which::KeywordLinks, kCommandCreateKeywordLinks, "Create Keyword Links"},
    {Which::DeleteLinks, kCommandDeleteLinks, "Delete Links"},
    {Which::FindReplace, kCommandFindReplaceLinks, "Find and Replace Destinations"},
};

const CommandName* Lookup(host::AVCommand command) { return batchcommand::FindEntry(command, kCommands); }

Which WhichOf(host::AVCommand command)
{
    const CommandName* entry = Lookup(command);
    return entry ? entry->which : Which::None;
}

using batchcommand::ReportError;

// A new command starts with the values an absent key stands for, so that
// the parameters it takes can be listed.
void StartParams(host::AVCommand command)
{
    try {
        host::ASCab start;
        switch (WhichOf(command)) {
        case Which::DeleteLinks:
            start.putBoolean(kPILDeleteLinkType, false);
            break;
        case Which::FindReplace:
            start.putInteger(kPILFindType, -1);
            start.putString(kPILStrFind, "");
            start.putString(kPILStrRepl, "");
            for (const char* key : {kPILFindAll, kPILMatchCase, kPILMatchAll, kPILConvTo, kPILFindLinks, kPILFindBmks,
                                    kPILFindFields})
                start.putBoolean(key, false);
            break;
        default:
            break;
        }
        host::commandSetParams(command, start);
    } catch (const std::exception&) {
    }
}

void FillProps(host::AVCommand command, batchcommand::Properties& properties)
{
    const CommandName* entry = Lookup(command);
    properties.groupTitle = kPIGroupTitle;
    properties.genericTitle = entry ? entry->genericTitle : nullptr;
    properties.canDescribeParams = properties.canShowDialog = entry != nullptr;
    properties.describe = [command](const host::ASCab& params, host::ASCab& description) {
        BuildLinkParamDesc(host::atomToString(host::commandName(command)), params, description);
    };
    // The keys read beyond those a new command starts with, so that the
    // runner names a given key the command does not read.
    switch (entry ? entry->which : Which::None) {
    case Which::PageLinks:
        properties.readKeys = [](host::ASCab& keys) { linkcreation::PageLinkKeys().Put(keys); };
        break;
    case Which::KeywordLinks:
        properties.readKeys = [](host::ASCab& keys) { linkcreation::KeywordLinkKeys().Put(keys); };
        break;
    case Which::FindReplace:
        properties.readKeys = [](host::ASCab& keys) {
            keys.putBoolean(kPILFindStr, false);
            keys.putBoolean(kPILFindBad, false);
        };
        break;
    default:
        break;
    }
}

void AskForParams(host::AVCommand command)
{
    try {
        host::ASCab params;
        batchcommand::CopyParams(command, &params);
        switch (WhichOf(command)) {
        case Which::DeleteLinks:
            switch (CDeleteLinks::AskForLinksToDelete()) {
            case 1:
                params.putBoolean(kPILDeleteLinkType, false);
                break;
            case 2:
                params.putBoolean(kPILDeleteLinkType, true);
                break;
            default:
                break;
            }
            host::commandSetParams(command, params);
            break;
        case Which::KeywordLinks: {
            CKeywordLinksDlg dialog(nullptr, {});
            dialog.mASCab = params.duplicate();
            // OK always saves the form, so an accepted dialog holds a cabinet.
            if (dialog.ExecModal() == QDialog::Accepted && dialog.mASCab)
                host::commandSetParams(command, *dialog.mASCab);
            break;
        }
        case Which::FindReplace: {
            CFindReplaceDlg dialog(nullptr, {});
            dialog.mFindCab = params.duplicate();
            // OK saves the form into a new cabinet; Cancel leaves the one
            // handed in.
            if (dialog.ExecModal() == QDialog::Accepted && dialog.mFindCab)
                host::commandSetParams(command, *dialog.mFindCab);
            break;
        }
        default:
            // The page-link dialog is not run here: the parameters stay as
            // they were set.
            break;
        }
    } catch (const std::exception&) {
    }
}

// A run ends its progress as it ends.
host::AVCommandStatus ResetCommand(host::AVCommand command, host::AVCommandStatus status)
{
    return batchcommand::ResetCommand(command, status, true);
}

// The words of the document a creation command is working on, read once
// when its run over the document starts (see PageWordSource).
using RunWords = std::shared_ptr<const PageWordSource>;

// What a command's run over one document keeps from one page to the next.
struct DocumentRun {
    RunWords words;
    // The files the document's actions name, each opened and read once
    // for the run however many pages lead into it (dead links deleted or
    // searched for).
    std::unique_ptr<KeptDocuments> referencedFiles;
    void End()
    {
        words.reset();
        referencedFiles.reset();
    }
};

// Answers what the user is told of the page (a page whose words could not
// be read).
std::vector<std::string> WorkOnPage(Which which, const host::PDDoc& doc, int page, const host::ASCab& params,
                                    RunWords& words)
{
    switch (which) {
    case Which::DeleteLinks:
        CDeleteLinks::DeleteLinksOnPage(doc, page, params.getBoolean(kPILDeleteLinkType, false));
        break;
    case Which::FindReplace: {
        // The same keys change what the window's Replace All changes.
        const std::unique_ptr<host::ASCab> settings = CFindReplace::AsTheWindowSaves(params);
        int changed = 0;
        int failed = 0;
        std::vector<std::string> notes;
        if (page == 0 && settings->getBoolean(kPILFindBmks, false)) {
            CFindReplace::BrowseBmkChildsToChangeAction(doc, host::outlineRoot(doc), *settings, changed, failed);
            if (host::outlineDeeperThanWalks(doc))
                notes.push_back(host::outlineDeeperThanWalksNote("searched"));
        }
        if (settings->getBoolean(kPILFindLinks, false) || settings->getBoolean(kPILFindFields, false))
            CFindReplace::ChangeAnnotActionCommandOnPage(doc, page, *settings, changed, failed);
        return notes;
    }
    case Which::PageLinks: {
        // The command works on every page, within each page's media box.
        linkcreation::PageLinkOptions options;
        options.document = doc;
        options.pages = {page};
        options.scanBox = linkcreation::ScanBox::MediaBox;
        options.settings = params.duplicate();
        options.words = words;
        run::Job quiet;
        return linkcreation::RunPageLinks(options, quiet).messages;
    }
    case Which::KeywordLinks: {
        linkcreation::KeywordLinkOptions options;
        options.document = doc;
        options.pages = {page};
        options.keywords.push_back(params.duplicate());
        options.words = words;
        run::Job quiet;
        return linkcreation::RunKeywordLinks(options, quiet).messages;
    }
    case Which::None:
        break;
    }
    return {};
}

host::AVCommandStatus WorkOnNextPage(host::AVCommand command, DocumentRun& run)
{
    const Which which = WhichOf(command);
    const host::PDDoc doc = host::commandPDDoc(command);
    if (doc.isNull())
        return host::CommandInError;
    if (host::commandStatus(command) == host::CommandReady && batchcommand::RefusedBySecurity(command, doc, kSecured))
        return host::CommandInError;
    host::ASCab none;
    const host::ASCab* stored = host::commandGetCab(command, host::CommandParamsCab, false);
    const host::ASCab& params = stored ? *stored : none;
    void* monitorData = nullptr;
    const host::ASProgressMonitor monitor = host::commandProgressMonitor(command, &monitorData);
    int pageCount = 0;
    host::ASCab* state = nullptr;
    try {
        state = host::commandGetCab(command, host::CommandStateCab, true);
        pageCount = host::pageCount(doc);
        if (host::commandStatus(command) == host::CommandReady) {
            batchcommand::BeginProgress(command, pageCount);
            batchcommand::KeepCursor(command, *state);
            run.words = which == Which::PageLinks || which == Which::KeywordLinks
                            ? std::make_shared<const PageWordSource>(doc)
                            : nullptr;
            run.referencedFiles.reset();
            if (which == Which::DeleteLinks || which == Which::FindReplace)
                run.referencedFiles = std::make_unique<KeptDocuments>();
        }
    } catch (const std::exception& error) {
        ReportError(command, std::string("the pages of the document cannot be read: ") + host::exceptionMessage(error));
        run.End();
        return host::CommandInError;
    }
    int page = state->getInteger(kPICurrentPage, 0);
    // A document without pages has nothing to work on.
    if (page < pageCount) {
        try {
            for (const std::string& note : WorkOnPage(which, doc, page, params, run.words))
                batchcommand::ReportNote(command, note);
        } catch (const std::exception& error) {
            // What went wrong, and where.
            const host::ErrorCode code =
                dynamic_cast<const host::HostError*>(&error) ? static_cast<const host::HostError&>(error).code()
                                                              : host::errors::General;
            ReportError(command, code, "page " + std::to_string(page + 1) + ": " + host::exceptionMessage(error));
            ResetCommand(command, host::CommandReady);
            run.End();
            return host::CommandInError;
        }
    }
    try {
        ++page;
        if (monitor && monitor->setCurrValue)
            monitor->setCurrValue(page, monitorData);
        if (page < pageCount) {
            state->putInteger(kPICurrentPage, page);
            return host::CommandWorking;
        }
        ResetCommand(command, host::CommandReady);
        run.End();
        return host::CommandDone;
    } catch (const std::exception&) {
        // What the run kept (and the run it is for the settings) ends with it.
        run.End();
        return host::CommandInError;
    }
}

// One handler serves the four commands; they tell themselves apart by name.
class LinkCommands : public batchcommand::Handler {
public:
    std::vector<std::string> Names() const override
    {
        std::vector<std::string> names;
        for (const CommandName& entry : kCommands)
            names.emplace_back(entry.name);
        return names;
    }
    void Created(host::AVCommand command) override { StartParams(command); }
    bool Props(host::AVCommand command, batchcommand::Properties& properties) override
    {
        FillProps(command, properties);
        return true;
    }
    host::AVCommandStatus ShowDialog(host::AVCommand command) override
    {
        AskForParams(command);
        return host::CommandReady;
    }
    host::AVCommandStatus Work(host::AVCommand command) override { return WorkOnNextPage(command, mRun); }
    host::AVCommandStatus Cancel(host::AVCommand command) override
    {
        mRun.End();
        return ResetCommand(command, host::CommandCancelled);
    }
    host::AVCommandStatus Reset(host::AVCommand command) override
    {
        mRun.End();
        return ResetCommand(command, host::CommandReady);
    }

private:
    DocumentRun mRun;
};

LinkCommands& Handler()
{
    static LinkCommands handler;
    return handler;
}

} // namespace

void PIInitializeVezaviCommandHandler() { batchcommand::Register(Handler()); }

void PITerminateVezaviCommandHandler() { batchcommand::Forget(Handler()); }
