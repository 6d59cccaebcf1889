// Builds cabinet files byte by byte, as docs/cabinet-format.md lays them
// out, so that tests check the documented format rather than the writer's
// own constants.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cabinetbytes {

enum Kind : uint8_t { Null = 0, Integer = 1, Boolean = 2, Double = 3, Atom = 4, String = 5, Text = 6, Binary = 7, Cabinet = 8 };

struct Bytes {
    std::string data;

    Bytes& u8(uint8_t value)
    {
        data += static_cast<char>(value);
        return *this;
    }
    Bytes& u32(uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            u8(static_cast<uint8_t>(value >> shift));
        return *this;
    }
    Bytes& raw(std::string_view bytes)
    {
        data += bytes;
        return *this;
    }
    // The magic and version 1.
    Bytes& header() { return raw(std::string_view("\x89" "CAB", 4)).u32(1); }
    // A key followed by the kind byte of its entry.
    Bytes& key(std::string_view key, Kind kind) { return u32(static_cast<uint32_t>(key.size())).raw(key).u8(kind); }
    Bytes& lengthAndBytes(std::string_view bytes) { return u32(static_cast<uint32_t>(bytes.size())).raw(bytes); }
};

} // namespace cabinetbytes
