/*
 * Turns the command line into Options. Each argument is matched first against the action flags,
 * then offered to the page-mark parser, then to the general options; anything left that does not
 * start with '-' becomes an input file. An option takes its value after '=' or as the next
 * argument. Once every argument is read, page-mark options become the PageMarks action, and
 * checkCombination refuses what no action runs, reporting only the first problem it finds.
 */
#include "options.h"

namespace batchcli {

namespace {

// The first part of kUsage: the usage line and the actions.
const char* const kGeneralUsage =
    "usage: orvindale-batch [--plugin-dir DIR] ACTION\n"
    "actions:\n"
    "  --version                 print the version and exit\n"
    "  --help                    print this text\n"
    "  --list-menus              print the menus the plug-ins fill, with their\n"
    "                            items (not the workbench's own)\n"
    "  --list-commands           print the registered batch command names (and groups)\n"
    "  --list-toolbars           print every toolbar and its buttons\n"
    "  --command NAME [--params FILE] [--set KEY:TYPE=VALUE]... FILE...\n"
    "                            run a batch command on each file\n"
    "                            (TYPE: int, bool, double, string, text, atom)\n"
    "  --sequence SEQUENCE FILE...\n"
    "                            run a sequence file on each file\n"
    "  --exec NAME [--params FILE] [--set KEY:TYPE=VALUE]... FILE\n"
    "                            execute the menu item NAME with FILE in front;\n"
    "                            its dialog takes its saved settings, or these\n"
    "                            values, and is accepted without being shown\n"
    "  --merge OUTPUT FILE[@PAGES]...\n"
    "                            merge the files in order into OUTPUT; PAGES is\n"
    "                            all, even, odd, first, last or page ranges such\n"
    "                            as 1-3,5 or 5-3 (all pages when absent)\n"
    "  --merge-control CONTROLFILE\n"
    "                            make the documents a merge control file names\n";

// The last part of kUsage, after the page-mark options: the general options, result and note
// lines, exit statuses and environment variables.
const char* const kOptionsUsage =
    "options:\n"
    "  --plugin-dir DIR          load the plug-ins from DIR instead of\n"
    "                            ORVINDALE_PLUGIN_DIR or the folder installed\n"
    "                            with the program (a DIR that is not there is a\n"
    "                            usage error)\n"
    "  --dialog                  let commands show their dialogs (needs a display)\n"
    "  --save                    write changed documents over their files (an\n"
    "                            unchanged document is not written)\n"
    "  --save-as PATH            write the document to PATH (one file), even when\n"
    "                            the run changed nothing; replaces only a PDF\n"
    "  --output-dir DIR          write each document into DIR under its file name,\n"
    "                            even when the run changed nothing; never over an\n"
    "                            existing file\n"
    "  --answer N                answer the next alert with button N (repeatable)\n"
    "Without --save, --save-as or --output-dir no document is written.\n"
    "results: one line per input on standard output:\n"
    "  FILE: done                the run did its work on FILE\n"
    "  FILE: done, nothing to change\n"
    "                            a save was asked and the run changed nothing\n"
    "  FILE: done, WHAT          the run did part of its work; WHAT says how much\n"
    "                            (a menu item binding a folder's files)\n"
    "  FILE: failed: REASON      FILE failed and its document is not saved; the\n"
    "                            next file still runs\n"
    "  FILE: cancelled           the run was cancelled: Ctrl+C, SIGTERM or SIGHUP\n"
    "                            (timeout, kill, a closed terminal), or a declined\n"
    "                            dialog; nothing half made is left\n"
    "notes: on standard error, after the result line:\n"
    "  PATH: written unchanged   an output you named, written as the document\n"
    "                            was (the run changed nothing)\n"
    "  FILE: changed but not saved\n"
    "                            the run changed FILE and no save was asked\n"
    "  warning: --set KEY: ...   a key the command or dialog does not read (for\n"
    "                            a sequence's set line: its file and line)\n"
    "exit status:\n"
    "  0                         every file done\n"
    "  1                         a file failed\n"
    "  2                         usage error (also an unknown command or menu\n"
    "                            item, a --set value or a sequence's set line\n"
    "                            of another kind than its key is read as, a\n"
    "                            plug-in folder that is not there, --dialog\n"
    "                            without a display it can start on)\n"
    "  3                         cancelled (Ctrl+C, SIGTERM, SIGHUP or a\n"
    "                            declined dialog)\n"
    "environment:\n"
    "  ORVINDALE_PLUGIN_DIR      the folder of the plug-ins, when --plugin-dir is\n"
    "                            not given\n"
    "  ORVINDALE_MEMORY_READ_LIMIT\n"
    "                            the size in bytes up to which a PDF file is read\n"
    "                            whole into memory (default 64 MB; 0 reads every\n"
    "                            file from the file as its objects are needed)\n";

} // namespace

// Joined in the order general text, page marks, options.
const std::string kUsage = std::string(kGeneralUsage) + kPageMarkUsage + kOptionsUsage;

namespace {

// The actions and the option that introduces each.
struct ActionFlag {
    const char* flag;
    Action action;
    // When true, the option's value (after '=' or the next argument) becomes
    // Options::actionArgument.
    bool takesArgument;
};

// Searched linearly by parseOptions. "-h" is the only short alias, and apart from the page-mark
// options these flags are the only way to set Options::action.
constexpr ActionFlag kActions[] = {
    {"--help", Action::Help, false},         {"-h", Action::Help, false},
    {"--version", Action::Version, false},   {"--list-menus", Action::ListMenus, false},
    {"--list-commands", Action::ListCommands, false}, {"--list-toolbars", Action::ListToolbars, false},
    {"--command", Action::Command, true},    {"--sequence", Action::Sequence, true},
    {"--exec", Action::Exec, true},          {"--merge", Action::Merge, true},
    {"--merge-control", Action::MergeControl, true},
};

// Accepts exactly one character from '1' to '3': "2" gives 2, while "0", "4", "12" and "" are
// refused and leave answer untouched.
bool parseAnswer(const std::string& text, int& answer)
{
    if (text.size() != 1 || text[0] < '1' || text[0] > '3')
        return false;
    answer = text[0] - '0';
    return true;
}

// The checks run in this order and the first failure is the one reported, so a command line with
// several faults names only the earliest.
bool checkCombination(Options& options, std::string& problem)
{
    // PageMarks counts here because parseOptions sets it before calling. MergeControl does not, so
    // it takes no input files, only its control file.
    const bool runsFiles = options.action == Action::Command || options.action == Action::Sequence ||
                           options.action == Action::Exec || options.action == Action::Merge ||
                           options.action == Action::PageMarks;
    if (options.action == Action::None) {
        problem = "nothing to do";
        return false;
    }
    if (!runsFiles && !options.files.empty()) {
        problem = "unexpected argument: " + options.files.front();
        return false;
    }
    if (runsFiles && options.files.empty()) {
        problem = "no input file";
        return false;
    }
    // A second file is refused here, although the other file actions take any number.
    if (options.action == Action::Exec && options.files.size() != 1) {
        problem = "--exec takes one file";
        return false;
    }
    // --params and --set are refused with every other action, --sequence and --merge included.
    if (options.action != Action::Command && options.action != Action::Exec
        && (!options.paramsFile.empty() || !options.settings.empty())) {
        problem = "--params and --set go with --command or --exec";
        return false;
    }
    const bool merges = options.action == Action::Merge || options.action == Action::MergeControl;
    // A merge writes its output itself, so any save choice is refused with it, just as with
    // actions that take no files.
    if ((!runsFiles || merges) && options.save != SaveChoice::None) {
        problem = merges ? "a merge writes the files it names; --save, --save-as and --output-dir do not go with it"
                         : "--save, --save-as and --output-dir go with an action on files";
        return false;
    }
    // --save-as names one output path, so it takes exactly one input file.
    if (options.save == SaveChoice::As && options.files.size() != 1) {
        problem = "--save-as takes one input file";
        return false;
    }
    if (options.dialog && options.action != Action::Command && options.action != Action::Sequence) {
        problem = "--dialog goes with --command or --sequence";
        return false;
    }
    // Runs last because checkPageMarkRequest also changes the request: it moves the --mark-info
    // values onto their marks and may add ".txt" to the export file.
    if (options.action == Action::PageMarks)
        return checkPageMarkRequest(options.pageMarks, options.files, problem);
    return true;
}

} // namespace

// argv[0] is skipped. --set, --answer and file arguments append in order, a later --plugin-dir or
// --params replaces an earlier one, and a second action or save choice is refused.
bool parseOptions(int argc, char** argv, Options& options, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        std::string inlineValue;
        bool hasInlineValue = false;
        // Only arguments starting with "--" are split, at the first '=': "--set=width:int=5" gives
        // argument "--set" and inline value "width:int=5". A flag that takes no value ignores an
        // inline one.
        if (argument.rfind("--", 0) == 0 && argument.find('=') != std::string::npos) {
            inlineValue = argument.substr(argument.find('=') + 1);
            argument = argument.substr(0, argument.find('='));
            hasInlineValue = true;
        }
        // The value of an option: after '=' or the next argument.
        auto value = [&](std::string& into) {
            // An inline value wins, so "--params=" gives an empty value rather than taking the
            // next argument.
            if (hasInlineValue) {
                into = inlineValue;
                return true;
            }
            // Reached only when the option is the last argument and has no '=' part.
            if (i + 1 >= argc) {
                problem = argument + " needs a value";
                return false;
            }
            // Advances i so that the outer loop skips the value; a value that starts with '-' is
            // taken as it is.
            into = argv[++i];
            return true;
        };

        // The flags in kActions are distinct, so at most one matches.
        const ActionFlag* actionFlag = nullptr;
        for (const auto& candidate : kActions)
            if (argument == candidate.flag)
                actionFlag = &candidate;
        if (actionFlag) {
            // A second action flag is refused even when it repeats the first.
            if (options.action != Action::None) {
                problem = "one action at a time: " + argument;
                return false;
            }
            options.action = actionFlag->action;
            if (actionFlag->takesArgument && !value(options.actionArgument))
                return false;
            continue;
        }

        // Page-mark options get the same value fetcher, so they accept '=' values too; NotMine
        // falls through to the general options below.
        const OptionMatch pageMark = parsePageMarkOption(argument, value, options.pageMarks, problem);
        if (pageMark == OptionMatch::Refused)
            return false;
        if (pageMark == OptionMatch::Taken)
            continue;

        std::string text;
        if (argument == "--plugin-dir") {
            if (!value(options.pluginDir))
                return false;
        } else if (argument == "--params") {
            if (!value(options.paramsFile))
                return false;
        } else if (argument == "--set") {
            if (!value(text))
                return false;
            // Kept as raw KEY:TYPE=VALUE text; it is not parsed here.
            options.settings.push_back(text);
        } else if (argument == "--answer") {
            int answer = 0;
            if (!value(text))
                return false;
            if (!parseAnswer(text, answer)) {
                problem = "--answer takes a button number from 1 to 3";
                return false;
            }
            options.answers.push_back(answer);
        } else if (argument == "--dialog") {
            options.dialog = true;
        } else if (argument == "--save" || argument == "--save-as" || argument == "--output-dir") {
            // Refuses any two of the three save options, or one given twice.
            if (options.save != SaveChoice::None) {
                problem = "choose one of --save, --save-as and --output-dir";
                return false;
            }
            options.save = argument == "--save" ? SaveChoice::InPlace
                           : argument == "--save-as" ? SaveChoice::As
                                                     : SaveChoice::IntoFolder;
            // --save takes no value; --save-as and --output-dir store theirs in saveTarget.
            if (options.save != SaveChoice::InPlace && !value(options.saveTarget))
                return false;
        } else if (argument.size() > 1 && argument[0] == '-') {
            problem = "unknown argument: " + argument;
            return false;
        } else {
            options.files.push_back(argument);
        }
    }
    // Help and version skip checkCombination, so stray files or options beside them are not
    // refused.
    if (options.action == Action::Help || options.action == Action::Version)
        return true;
    // Checked after the loop because page-mark options may come before or after an action flag,
    // and they cannot be combined with one.
    if (options.pageMarks.any()) {
        if (options.action != Action::None) {
            problem = "the page-mark options are an action of their own";
            return false;
        }
        options.action = Action::PageMarks;
    }
    return checkCombination(options, problem);
}

bool runMakesWidgets(const Options& options) { return options.dialog || options.action == Action::Exec; }

} // namespace batchcli
