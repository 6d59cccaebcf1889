/*
 * Interns texts as small integer atoms in one process-wide table guarded by a mutex: an atom is
 * the index of its text, and the map from text back to atom holds views into those stored strings.
 * atomFromString adds a text the first time it sees it, atomExists only looks up, and atomToString
 * maps an atom back to its text.
 */
#include "host/core.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace host {
namespace {

struct AtomTable {
    std::mutex lock;
    std::deque<std::string> texts; // a deque keeps every text in place
    std::unordered_map<std::string_view, ASAtom> byText;
};

AtomTable& table()
{
    static AtomTable* instance = new AtomTable; // lives until the process ends
    return *instance;
}

} // namespace

ASAtom atomFromString(std::string_view text)
{
    AtomTable& atoms = table();
    std::lock_guard<std::mutex> guard(atoms.lock);
    if (auto found = atoms.byText.find(text); found != atoms.byText.end())
        return found->second;
    // Numbers stop below NullAtom, so no real atom ever equals it.
    if (atoms.texts.size() >= NullAtom)
        raise(errors::OutOfMemory, "atom table is full");
    const auto atom = static_cast<ASAtom>(atoms.texts.size());
    const std::string& stored = atoms.texts.emplace_back(text);
    atoms.byText.emplace(std::string_view(stored), atom);
    return atom;
}

ASAtom atomExists(std::string_view text)
{
    AtomTable& atoms = table();
    std::lock_guard<std::mutex> guard(atoms.lock);
    auto found = atoms.byText.find(text);
    return found == atoms.byText.end() ? NullAtom : found->second;
}

const char* atomToString(ASAtom atom)
{
    AtomTable& atoms = table();
    std::lock_guard<std::mutex> guard(atoms.lock);
    // An unknown atom, NullAtom included, maps to the empty string.
    if (atom >= atoms.texts.size())
        return "";
    return atoms.texts[atom].c_str();
}

} // namespace host
