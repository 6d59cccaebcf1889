// The cabinet file format, shared by its writer and its reader. The layout
// is documented byte by byte in docs/cabinet-format.md; every number is
// big-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

class ASCab;

namespace cabinetFormat {

constexpr std::string_view magic{"\x89" "CAB", 4};
constexpr uint32_t version = 1;

// The kind byte of an entry. Pointer entries are never written.
enum class Kind : uint8_t {
    Null = 0,
    Integer = 1,
    Boolean = 2,
    Double = 3,
    Atom = 4,
    String = 5,
    Text = 6,
    Binary = 7,
    Cabinet = 8,
};

// The flag byte that starts an atom payload.
enum class AtomForm : uint8_t { NullAtom = 0, Text = 1 };

// The whole file for `cabinet`; raises errors::CabinetTooLarge beyond
// cabinetLimits.
std::string fileBytes(const ASCab& cabinet);

} // namespace cabinetFormat
} // namespace host
