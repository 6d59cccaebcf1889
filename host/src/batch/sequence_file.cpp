/*
 * Parses the text of a batch sequence into steps, each a command name with a cabinet of
 * parameters. The bytes are decoded as user text and split into lines, which are trimmed; blank
 * lines and lines starting with '#' are skipped. The first remaining line must be the header.
 * After it, a "command" line opens a step, and "set" and "params" lines add to the latest step: a
 * typed KEY:TYPE=VALUE setting, or the entries of a cabinet file. Any malformed line raises
 * BadParameter naming its line number.
 */
#include <string>

#include "host/batch_sequence.h"
#include "host/user_text.h"

namespace host {
namespace {

constexpr std::string_view kHeader = "orvindale-sequence 1";
// A sequence file is a short text; anything far larger is not one.
constexpr int64_t kMaxSequenceBytes = 1 << 20;

// Strips spaces, tabs and carriage returns at both ends, so CRLF lines parse like LF ones; an
// all-blank line becomes empty.
std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

[[noreturn]] void lineError(int line, const std::string& why)
{
    raise(errors::BadParameter, "sequence line " + std::to_string(line) + ": " + why);
}

// Splits "directive rest" at the first blank.
void splitDirective(std::string_view line, std::string_view& directive, std::string_view& rest)
{
    const size_t blank = line.find_first_of(" \t");
    directive = line.substr(0, blank);
    // With no blank the whole line is the directive and rest is empty, e.g. a bare "command" gives
    // an empty rest, which the caller refuses.
    rest = blank == std::string_view::npos ? std::string_view{} : trimmed(line.substr(blank));
}

} // namespace

BatchSequence parseSequence(std::string_view bytes, const ASPathName& folder)
{
    BatchSequence sequence;
    const UserText decoded = decodeUserText(bytes);
    if (!decoded.read())
        lineError(decoded.line, decoded.reason);
    std::string_view text = decoded.text;
    bool sawHeader = false;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // A last piece with no newline still counts as a line; text ending in a newline ends the
        // loop without an extra empty line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blanks and comments are skipped, so error numbers match the file's own
        // lines.
        ++number;
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        if (!sawHeader) {
            if (line != kHeader)
                lineError(number, "a sequence file starts with \"" + std::string(kHeader) + "\"");
            sawHeader = true;
            continue;
        }
        std::string_view directive, rest;
        splitDirective(line, directive, rest);
        if (directive == "command") {
            // A command name is one word: "command a b" is refused.
            if (rest.empty() || rest.find_first_of(" \t") != std::string_view::npos)
                lineError(number, "\"command\" takes one command name");
            // Each step starts with its own empty cabinet, which later set and params lines fill.
            sequence.steps.push_back({std::string(rest), std::make_unique<ASCab>(), {}});
            continue;
        }
        if (directive != "set" && directive != "params")
            lineError(number, "unknown directive \"" + std::string(directive) + "\"");
        if (sequence.steps.empty())
            lineError(number, "\"" + std::string(directive) + "\" before the first \"command\"");
        if (rest.empty())
            lineError(number, "\"" + std::string(directive) + "\" needs a value");
        ASCab& params = *sequence.steps.back().params;
        if (directive == "set") {
            std::string problem;
            if (!putTypedSetting(params, rest, problem))
                lineError(number, problem);
            // Each accepted setting is also kept as text with its line number, next to what it put
            // in the cabinet.
            sequence.steps.back().settings.push_back({number, std::string(rest)});
            continue;
        }
        const std::string name(rest);
        // A relative cabinet name is taken from the sequence file's folder; a name starting with
        // '/', or a sequence read with no folder, is used as given.
        const ASPathName cabinetPath(name.front() == '/' || folder.isNull() ? name : folder.path() + "/" + name);
        try {
            cabinetReadFileInto(params, cabinetPath);
        } catch (const HostError& error) {
            // A cabinet that cannot be read becomes a line error naming the path that was tried.
            lineError(number, cabinetPath.path() + ": " + error.what());
        }
    }
    if (!sawHeader)
        raise(errors::BadParameter, "not a sequence file: it has no \"" + std::string(kHeader) + "\" line");
    if (sequence.steps.empty())
        raise(errors::BadParameter, "the sequence has no command");
    return sequence;
}

BatchSequence readSequenceFile(const ASPathName& path)
{
    // The size is checked only for a file that exists, so a missing file fails in the read
    // instead.
    if (fileExists(path) && fileSize(path) > kMaxSequenceBytes)
        raise(errors::BadParameter, path.path() + ": too large for a sequence file");
    return parseSequence(readWholeFile(path), path.folder());
}

} // namespace host
