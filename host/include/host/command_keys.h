// The keys a batch command reads beyond the parameters it starts with, and
// the check of given values against such a table of keys.
#pragma once

#include <string>
#include <vector>

#include "host/cabinet.h"

namespace host {

// The command property that names them: a cabinet holding each such key
// with a value of the key's type. A key ending in '#' stands for that text
// followed by any decimal number ("mtype#" for "mtype1", "mtype2" ...).
constexpr const char* CommandParamKeysProp = "ParamKeys";

// The key of the table `keys` that `key` is: itself, or a '#' key it
// matches; empty when the table names no such key.
std::string tableKeyOf(const ASCab& keys, const std::string& key);

// A kind as --set names it ("int", "bool", "double", "string", "text",
// "atom"), "binary" or "cabinet" (kinds only a parameters file holds), or
// "another type".
std::string settingTypeName(CabinetValueKind kind);

// Whether a value of kind `given` can be read as a key of kind `wanted`: the
// same kind, or a string and a text either way.
bool kindFits(CabinetValueKind wanted, CabinetValueKind given);

struct KindMisfit {
    std::string key;
    CabinetValueKind wanted;
    CabinetValueKind given;
};

// The values of `given` whose key the table `keys` names with a kind they
// do not fit, in the order of `given`; keys the table does not name are
// not judged.
std::vector<KindMisfit> kindMisfits(const ASCab& keys, const ASCab& given);

// The values of `given` as a reader of the table `keys` reads them: a text
// given for a key the table holds as a string becomes that string (the same
// characters, UTF-8), and a string given for a key held as a text becomes
// that text, so that a value the kind check lets through is never read as
// absent. Other values stay as given.
void takeAsRead(const ASCab& keys, ASCab& given);

} // namespace host
