/*
 * Parses the page-mark options into a PageMarkRequest as parseOptions meets them. Once every
 * argument is read, checkPageMarkRequest ties each --mark-info to the --mark of its page and
 * settles the export file's name. --mark and --mark-info share splitPage for their PAGE=... form.
 * --mark-info values wait in infos until that check, so a --mark may come before or after its
 * --mark-info.
 */
#include "page_mark_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

namespace batchcli {

// Joined into kUsage between the actions and the general options.
const char* const kPageMarkUsage =
    "page marks: any of these, then FILE...; they run in this order:\n"
    "  --remove-marks            take every page mark off\n"
    "  --import-marks TEXTFILE   mark the pages a page-mark text file lists\n"
    "  --mark PAGE=NAME          mark page PAGE (from 1) as where the split output\n"
    "                            NAME begins (repeatable)\n"
    "  --mark-info PAGE=TITLE|SUBJECT|AUTHOR|KEYWORDS\n"
    "                            that output's document information (\\| is a\n"
    "                            | inside a value, \\\\ a backslash)\n"
    "  --export-marks TEXTFILE   write the marks to a page-mark text file\n"
    "                            (one FILE only)\n";

namespace {

// A TAB or line break would split the mark's record in the page-mark text
// file.
bool holdsLineBreak(const std::string& text) { return text.find_first_of("\t\r\n") != std::string::npos; }

// "PAGE=REST" with PAGE a page number from 1.
bool splitPage(const std::string& option, const std::string& text, int& page, std::string& rest, std::string& problem)
{
    // "3=Part A" gives page 3 and rest "Part A"; "=x", "3x=a", "0=a", "-2=a", a number too large
    // for int and text with no '=' are all refused.
    const size_t equals = text.find('=');
    const std::string number = text.substr(0, equals);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), page);
    if (equals == std::string::npos || number.empty() || error != std::errc() ||
        end != number.data() + number.size() || page < 1) {
        problem = option + " takes PAGE=..., PAGE a page number from 1: " + text;
        return false;
    }
    rest = text.substr(equals + 1);
    // Only the part after '=' needs this check, since any non-digit in the page part is already
    // refused.
    if (holdsLineBreak(rest)) {
        problem = option + " cannot hold a TAB or a line break: " + text;
        return false;
    }
    return true;
}

bool parseMark(const std::string& text, PageMarkRequest& request, std::string& problem)
{
    PageMarkRequest::Mark mark;
    if (!splitPage("--mark", text, mark.page, mark.fileName, problem))
        return false;
    // "4=" is refused because a mark must name its output.
    if (mark.fileName.empty()) {
        problem = "--mark needs a file name: " + text;
        return false;
    }
    const auto samePage = [&](const PageMarkRequest::Mark& other) { return other.page == mark.page; };
    // A page takes at most one mark, so a repeated page is refused rather than replaced.
    if (std::any_of(request.marks.begin(), request.marks.end(), samePage)) {
        problem = "--mark names page " + std::to_string(mark.page) + " twice";
        return false;
    }
    request.marks.push_back(std::move(mark));
    return true;
}

bool parseMarkInfo(const std::string& text, PageMarkRequest& request, std::string& problem)
{
    int page = 0;
    std::string rest;
    if (!splitPage("--mark-info", text, page, rest, problem))
        return false;
    // Title, subject, author and keywords, in the order the usage gives; any value not given stays
    // empty.
    std::array<std::string, 4> info;
    size_t field = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        // A backslash keeps the next "|" or backslash as part of the value.
        if (c == '\\' && i + 1 < rest.size() && (rest[i + 1] == '|' || rest[i + 1] == '\\')) {
            info[field] += rest[++i];
        } else if (c != '|') {
            info[field] += c;
        } else if (++field == info.size()) {
            problem = "--mark-info takes at most four values: " + text;
            return false;
        }
    }
    // Several --mark-info for one page are all kept; checkPageMarkRequest applies them in order,
    // so the last one wins.
    request.infos.emplace_back(page, std::move(info));
    return true;
}

} // namespace

OptionMatch parsePageMarkOption(const std::string& argument, const std::function<bool(std::string&)>& value,
                                PageMarkRequest& request, std::string& problem)
{
    std::string text;
    if (argument == "--remove-marks") {
        request.remove = true;
    } else if (argument == "--import-marks" || argument == "--export-marks") {
        std::string& target = argument == "--import-marks" ? request.importFile : request.exportFile;
        if (!value(text))
            return OptionMatch::Refused;
        // A second --import-marks or --export-marks, or an empty file name, is refused.
        if (!target.empty() || text.empty()) {
            problem = argument + " takes one file";
            return OptionMatch::Refused;
        }
        target = text;
    } else if (argument == "--mark" || argument == "--mark-info") {
        if (!value(text))
            return OptionMatch::Refused;
        if (!(argument == "--mark" ? parseMark(text, request, problem) : parseMarkInfo(text, request, problem)))
            return OptionMatch::Refused;
    } else {
        // NotMine leaves problem untouched and consumes no value.
        return OptionMatch::NotMine;
    }
    return OptionMatch::Taken;
}

bool checkPageMarkRequest(PageMarkRequest& request, const std::vector<std::string>& files, std::string& problem)
{
    for (auto& [page, info] : request.infos) {
        auto mark = std::find_if(request.marks.begin(), request.marks.end(),
                                 [page = page](const PageMarkRequest::Mark& m) { return m.page == page; });
        if (mark == request.marks.end()) {
            problem = "--mark-info for page " + std::to_string(page) + " needs a --mark for that page";
            return false;
        }
        mark->info = info;
    }
    // Cleared once every value sits on its mark; any() still holds, because each value had a mark.
    request.infos.clear();
    if (request.exportFile.empty())
        return true;
    // As the window's export does: a page-mark text file ends in ".txt".
    const std::string extension = std::filesystem::path(request.exportFile).extension().string();
    // Compared case-insensitively: "marks.TXT" is kept, "marks" becomes "marks.txt" and
    // "marks.csv" becomes "marks.csv.txt".
    if (extension.size() != 4 || !std::equal(extension.begin(), extension.end(), ".txt", [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        }))
        request.exportFile += ".txt";
    if (files.size() != 1) {
        problem = "--export-marks takes one input file";
        return false;
    }
    std::error_code error;
    // Compares the name with ".txt" added. When either path does not exist, the error code is set
    // and false comes back, so an export file that is yet to be made passes.
    if (std::filesystem::equivalent(request.exportFile, files.front(), error)) {
        problem = "--export-marks would write over the input " + files.front();
        return false;
    }
    return true;
}

} // namespace batchcli
