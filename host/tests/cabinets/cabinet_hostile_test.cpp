// Damaged and hostile cabinet files: each is refused with a host error,
// never a crash or an absurd allocation.
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "cabinet_bytes.h"
#include "host/cabinet.h"
#include "host/files.h"

using namespace host;
using cabinetbytes::Bytes;

namespace {

// 0 when the bytes read as a cabinet, else the code of the host error.
ErrorCode readErrorOf(const std::string& bytes)
{
    // Any HostError the reader raises becomes its code, and the parsed cabinet is thrown away; any
    // other exception escapes and fails the calling test.
    try {
        cabinetReadStream(*memoryReadStream(bytes));
        return 0;
    } catch (const HostError& error) {
        return error.code();
    }
}

// A cabinet nested `depth` levels below the top one.
std::string nestedFile(int depth)
{
    // The file is a header and then, for each level, a count of one and a key "c" of kind Cabinet,
    // whose value is the next level's count; the innermost count is zero. For example, depth 2
    // gives header, 1, c, 1, c, 0: the top cabinet and two nested below it.
    Bytes file;
    file.header();
    for (int level = 0; level < depth; ++level)
        file.u32(1).key("c", cabinetbytes::Cabinet);
    file.u32(0);
    return file.data;
}

// Writes a header, a count of one and a key "k" of the given kind, and leaves the value bytes to
// the caller, who appends them to the returned builder.
Bytes oneEntry(cabinetbytes::Kind kind) { return std::move(Bytes().header().u32(1).key("k", kind)); }

} // namespace

TEST(CabinetHostile, MalformedAndOversizedInputIsRefused)
{
    // All ones is the largest length or count a 32-bit field can declare.
    const uint32_t huge = 0xFFFFFFFFu;
    // This length passes the file-size limit but is far longer than the few bytes that follow, so
    // the reader has to notice the missing data itself (CabinetFormat) rather than stop at a limit
    // (CabinetTooLarge).
    const uint32_t underTheFileLimit = static_cast<uint32_t>(cabinetLimits::maxFileBytes - 64);
    struct Case {
        const char* name;
        std::string bytes;
        ErrorCode expected;
    };
    // Declared sizes past a limit are refused as CabinetTooLarge before their data is read;
    // structure that is wrong or cut short is CabinetFormat. For example, in the nested-count case
    // the top cabinet declares 2 and its nested cabinet maxEntries - 1, together maxEntries + 1,
    // so reading stops at the nested count.
    const Case cases[] = {
        {"empty input", "", errors::CabinetFormat},
        {"text file", "[Settings]\nPagesPerFile=1\n", errors::CabinetFormat},
        {"wrong magic", Bytes().raw("\x89" "CAX").u32(1).u32(0).data, errors::CabinetFormat},
        {"newer version", Bytes().raw(std::string_view("\x89" "CAB", 4)).u32(2).u32(0).data, errors::CabinetFormat},
        {"version zero", Bytes().raw(std::string_view("\x89" "CAB", 4)).u32(0).u32(0).data, errors::CabinetFormat},
        {"entry count beyond the limit", Bytes().header().u32(huge).data, errors::CabinetTooLarge},
        {"entry count at the limit, no entries", Bytes().header().u32(cabinetLimits::maxEntries).data, errors::CabinetFormat},
        {"entries of nested cabinets add up beyond the limit",
         Bytes().header().u32(2).key("a", cabinetbytes::Cabinet).u32(cabinetLimits::maxEntries - 1).data, errors::CabinetTooLarge},
        {"empty key", Bytes().header().u32(1).u32(0).u8(cabinetbytes::Null).data, errors::CabinetFormat},
        {"huge key length", Bytes().header().u32(1).u32(huge).raw("k").data, errors::CabinetTooLarge},
        {"key one byte too long", Bytes().header().u32(1).u32(cabinetLimits::maxKeyBytes + 1).raw(std::string(5000, 'k')).data,
         errors::CabinetTooLarge},
        {"huge binary length", oneEntry(cabinetbytes::Binary).u32(huge).raw("PDF").data, errors::CabinetTooLarge},
        {"binary longer than the rest of the file", oneEntry(cabinetbytes::Binary).u32(underTheFileLimit).raw("PDF").data,
         errors::CabinetFormat},
        {"huge string length", oneEntry(cabinetbytes::String).u32(huge).data, errors::CabinetTooLarge},
        {"huge text length", oneEntry(cabinetbytes::Text).u32(0x7FFFFFFF).data, errors::CabinetTooLarge},
        {"huge atom length", oneEntry(cabinetbytes::Atom).u8(1).u32(huge).data, errors::CabinetTooLarge},
        {"unknown kind", Bytes().header().u32(1).u32(1).raw("k").u8(9).data, errors::CabinetFormat},
        {"pointer kind byte", Bytes().header().u32(1).u32(1).raw("k").u8(0xFF).data, errors::CabinetFormat},
        {"boolean of value 2", oneEntry(cabinetbytes::Boolean).u8(2).data, errors::CabinetFormat},
        {"atom of unknown form", oneEntry(cabinetbytes::Atom).u8(2).data, errors::CabinetFormat},
        {"zero byte inside a string", oneEntry(cabinetbytes::String).lengthAndBytes(std::string_view("a\0b", 3)).data,
         errors::CabinetFormat},
        {"text that is not UTF-8", oneEntry(cabinetbytes::Text).lengthAndBytes("caf\xE9").data, errors::CabinetFormat},
        {"duplicate key", Bytes().header().u32(2).key("k", cabinetbytes::Null).key("k", cabinetbytes::Integer).u32(1).data,
         errors::CabinetFormat},
        {"duplicate key in a nested cabinet",
         Bytes().header().u32(1).key("n", cabinetbytes::Cabinet).u32(2).key("k", cabinetbytes::Null).key("k", cabinetbytes::Null).data,
         errors::CabinetFormat},
        {"one level too deep", nestedFile(cabinetLimits::maxNestingDepth + 1), errors::CabinetTooLarge},
        {"far too deep", nestedFile(200000), errors::CabinetTooLarge},
    };
    // Each case's name is streamed with its failure, so a broken case is named in the output.
    for (const Case& test : cases)
        EXPECT_EQ(readErrorOf(test.bytes), test.expected) << test.name;
}

TEST(CabinetHostile, TheLimitsThemselvesAreAccepted)
{
    // Exactly maxNestingDepth levels, and below that a key of exactly maxKeyBytes, must both read
    // cleanly, so the limits are inclusive.
    EXPECT_EQ(readErrorOf(nestedFile(cabinetLimits::maxNestingDepth)), 0);
    EXPECT_EQ(readErrorOf(Bytes().header().u32(1).key(std::string(cabinetLimits::maxKeyBytes, 'k'), cabinetbytes::Null).data), 0);
    // The same key at two levels is no duplicate.
    EXPECT_EQ(readErrorOf(Bytes().header().u32(2).key("k", cabinetbytes::Null).key("n", cabinetbytes::Cabinet).u32(1)
                              .key("k", cabinetbytes::Null).data),
              0);
}

TEST(CabinetHostile, EveryPrefixOfAValidFileIsRefused)
{
    // The cabinet holds one entry of each kind put here, plus a nested cabinet, so the prefixes
    // cut through every kind of value.
    ASCab cabinet;
    cabinet.putInteger("i", 1);
    cabinet.putBoolean("b", false);
    cabinet.putDouble("d", 0.5);
    cabinet.putAtom("a", atomFromString("Name"));
    cabinet.putString("s", "str");
    cabinet.putText("t", ASText::fromUtf8("\xE2\x82\xAC"));
    cabinet.putBinary("x", "\1\2\3", 3);
    auto nested = std::make_unique<ASCab>();
    nested->putNull("n");
    nested->putInteger("i", 2);
    cabinet.putCabinet("c", std::move(nested));
    std::string bytes;
    cabinetWriteStream(cabinet, *memoryWriteStream(bytes));
    // The whole file must read first; otherwise a writer fault would look like refused prefixes.
    ASSERT_EQ(readErrorOf(bytes), 0);
    // Every strict prefix, from the empty one up to one byte short, must be CabinetFormat; a cut
    // anywhere is never reported as CabinetTooLarge.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_EQ(readErrorOf(bytes.substr(0, length)), errors::CabinetFormat) << "prefix of " << length << " bytes";
}

TEST(CabinetHostile, GarbageAfterTheCabinetSpoilsAFile)
{
    testsupport::ScratchFolder folder;
    const ASPathName path(folder.file("tail.dpps"));
    ASCab cabinet;
    cabinet.putInteger("i", 1);
    cabinetWriteFile(cabinet, path);
    // The size of the clean file is the offset of the first trailing byte, which the error message
    // must name.
    const std::string whole = readWholeFile(path);
    // The same file is rewritten with four extra bytes after a complete cabinet.
    writeFileAtomically(path, whole + "tail");
    try {
        cabinetReadFile(path);
        ADD_FAILURE() << "a file with bytes after its cabinet was read";
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), errors::CabinetFormat);
        // Like every other fault, it names where it lies: the first byte
        // after the cabinet.
        const std::string where = "(at byte " + std::to_string(whole.size()) + ")";
        EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
    }
}
