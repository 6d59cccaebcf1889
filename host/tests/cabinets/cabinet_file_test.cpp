// Cabinet files: round trips of every kind, the documented bytes, stable
// output, merging reads and safe writes.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

#include "TestPaths.h"
#include "cabinet_bytes.h"
#include "host/cabinet.h"
#include "host/files.h"

using namespace host;
using cabinetbytes::Bytes;

namespace {

// Serialises the cabinet into a string through a memory stream, so the tests can compare exact
// bytes.
std::string bytesOf(const ASCab& cabinet)
{
    std::string bytes;
    cabinetWriteStream(cabinet, *memoryWriteStream(bytes));
    return bytes;
}

std::unique_ptr<ASCab> cabinetOf(std::string_view bytes) { return cabinetReadStream(*memoryReadStream(bytes)); }

std::string randomBytes(size_t size, unsigned seed)
{
    // A fixed seed gives the same bytes on every run, so failures can be repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// One entry of every kind that a file keeps, plus `levels` more levels of
// nested cabinets built the same way, plus a pointer that no file keeps.
void fillEveryKind(ASCab& cabinet, int levels)
{
    cabinet.putNull("null");
    // INT32_MIN written as an expression, since the literal 2147483648 would not fit in an int.
    cabinet.putInteger("integer", -2147483647 - 1);
    cabinet.putInteger("integer max", 2147483647);
    cabinet.putBoolean("true", true);
    cabinet.putBoolean("false", false);
    cabinet.putDouble("double", -1.0 / 3.0);
    cabinet.putDouble("infinity", HUGE_VAL);
    cabinet.putAtom("atom", atomFromString("Fit BH"));
    cabinet.putAtom("null atom", NullAtom);
    cabinet.putString("string", "C:\\path with \xE2\x82\xAC");
    cabinet.putString("empty string", "");
    cabinet.putText("text", ASText::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x93\x84"));
    cabinet.putBinary("binary", "\0\x89PDF\r\n", 7);
    // An empty binary given as nullptr with size 0 must still be stored and written.
    cabinet.putBinary("empty binary", nullptr, 0);
    // The pointer points at the cabinet itself and has no destroy procedure; it is there only to
    // show that files drop pointer entries.
    cabinet.putPointer("pointer", "void*", &cabinet, nullptr);
    if (levels > 0) {
        auto nested = std::make_unique<ASCab>();
        fillEveryKind(*nested, levels - 1);
        // Keys count down with depth, so "level 3" holds "level 2", which holds "level 1".
        cabinet.putCabinet("level " + std::to_string(levels), std::move(nested));
    }
}

// The cabinet without its pointer entries, which files do not keep.
std::unique_ptr<ASCab> withoutPointers(const ASCab& cabinet) { return cabinet.duplicate(); }

} // namespace

TEST(CabinetFile, EveryKindSurvivesAFileRoundTrip)
{
    testsupport::ScratchFolder folder;
    ASCab cabinet;
    fillEveryKind(cabinet, 3);
    // A 5 MiB random blob, whose size is also stored as an integer, checks that large binaries
    // round-trip byte for byte.
    const std::string pdfLike = randomBytes(5 * 1024 * 1024, 7);
    cabinet.putBinary("Links", pdfLike.data(), pdfLike.size());
    cabinet.putInteger("LinksFileSize", static_cast<int32_t>(pdfLike.size()));
    std::string utf8Key;
    // Appends the repeated phrase until the key is at least 1000 bytes long.
    while (utf8Key.size() < 1000)
        utf8Key += "Schl\xC3\xBCssel \xE2\x82\xAC ";
    ASSERT_GE(utf8Key.size(), 1000u) << utf8Key.size();
    cabinet.putString(utf8Key, "long key");

    const ASPathName path(folder.file("settings.ina"));
    cabinetWriteFile(cabinet, path);
    const auto read = cabinetReadFile(path);
    EXPECT_TRUE(*read == *withoutPointers(cabinet));
    // The read cabinet has exactly one key fewer: the pointer entry.
    EXPECT_EQ(read->keys().size(), cabinet.keys().size() - 1);
    EXPECT_FALSE(read->isKnown("pointer"));

    size_t size = 0;
    const void* bytes = read->getBinary("Links", &size);
    ASSERT_EQ(size, pdfLike.size());
    EXPECT_EQ(std::memcmp(bytes, pdfLike.data(), size), 0);
    const ASCab* level = read.get();
    // Walks down the three levels; afterwards level is the deepest cabinet, which holds no further
    // level.
    for (const char* name : {"level 3", "level 2", "level 1"}) {
        level = level->getCabinet(name);
        ASSERT_NE(level, nullptr) << name;
        EXPECT_STREQ(level->getString("string"), "C:\\path with \xE2\x82\xAC");
    }
    EXPECT_EQ(level->getAtom("atom"), atomFromString("Fit BH"));
    EXPECT_EQ(level->getAtom("null atom", 0), NullAtom);
    EXPECT_EQ(level->getDouble("infinity"), HUGE_VAL);
    EXPECT_STREQ(read->getString(utf8Key), "long key");
}

TEST(CabinetFile, WritesTheDocumentedBytes)
{
    ASCab cabinet;
    cabinet.putInteger("n", -2);
    cabinet.putBoolean("b", true);
    cabinet.putDouble("d", 1.0);
    cabinet.putAtom("a", atomFromString("Go"));
    cabinet.putAtom("z", NullAtom);
    cabinet.putString("s", "hi");
    cabinet.putText("t", ASText::fromUtf8("\xC3\xA9"));
    cabinet.putBinary("x", "\0\xFF", 2);
    auto nested = std::make_unique<ASCab>();
    nested->putNull("0");
    cabinet.putCabinet("c", std::move(nested));
    int pointee = 0;
    cabinet.putPointer("p", "int*", &pointee, nullptr);

    Bytes expected;
    // The header, then the entry count 9: ten entries were put, and the pointer is not written.
    expected.header().u32(9);
    expected.key("n", cabinetbytes::Integer).raw(std::string_view("\xFF\xFF\xFF\xFE", 4));
    expected.key("b", cabinetbytes::Boolean).u8(1);
    expected.key("d", cabinetbytes::Double).raw(std::string_view("\x3F\xF0\0\0\0\0\0\0", 8));
    // An atom entry carries a flag byte: 1 followed by its length and text, while NullAtom on the
    // next line is just a flag of 0.
    expected.key("a", cabinetbytes::Atom).u8(1).lengthAndBytes("Go");
    expected.key("z", cabinetbytes::Atom).u8(0);
    expected.key("s", cabinetbytes::String).lengthAndBytes("hi");
    expected.key("t", cabinetbytes::Text).lengthAndBytes("\xC3\xA9");
    expected.key("x", cabinetbytes::Binary).lengthAndBytes(std::string_view("\0\xFF", 2));
    // A nested cabinet is written as its entry count and entries, with no header of its own.
    expected.key("c", cabinetbytes::Cabinet).u32(1).key("0", cabinetbytes::Null);
    EXPECT_EQ(bytesOf(cabinet), expected.data);
}

TEST(CabinetFile, SameCabinetSameBytes)
{
    ASCab cabinet;
    fillEveryKind(cabinet, 2);
    const std::string first = bytesOf(cabinet);
    EXPECT_EQ(bytesOf(cabinet), first);
    EXPECT_EQ(bytesOf(*cabinet.duplicate()), first);
    // Reading the bytes and writing them again must reproduce them exactly.
    EXPECT_EQ(bytesOf(*cabinetOf(first)), first) << "a file read and written again is the same file";

    testsupport::ScratchFolder folder;
    const ASPathName path(folder.file("again.nxp"));
    cabinetWriteFile(cabinet, path);
    // A file write produces the same bytes as a stream write.
    EXPECT_EQ(readWholeFile(path), first);
}

TEST(CabinetFile, AStreamHoldsCabinetsOneAfterAnother)
{
    ASCab first, second;
    first.putInteger("which", 1);
    second.putInteger("which", 2);
    std::string bytes;
    auto out = memoryWriteStream(bytes);
    cabinetWriteStream(first, *out);
    cabinetWriteStream(second, *out);
    auto in = memoryReadStream(bytes);
    // Each read consumes exactly one cabinet, so the second read starts where the first one ended.
    EXPECT_EQ(cabinetReadStream(*in)->getInteger("which"), 1);
    EXPECT_EQ(cabinetReadStream(*in)->getInteger("which"), 2);
    EXPECT_TRUE(in->atEnd());
}

TEST(CabinetFile, ReadingIntoACabinetMerges)
{
    testsupport::ScratchFolder folder;
    const ASPathName path(folder.file("OVBookmark_CSplit.ini"));
    ASCab saved;
    saved.putInteger("PagesPerFile", 4);
    auto nested = std::make_unique<ASCab>();
    nested->putBoolean("from file", true);
    saved.putCabinet("nested", std::move(nested));
    cabinetWriteFile(saved, path);

    ASCab dialog;
    dialog.putString("PagesPerFile", "default of another kind");
    dialog.putBoolean("FastWebView", true);
    auto defaults = std::make_unique<ASCab>();
    defaults->putBoolean("default", true);
    dialog.putCabinet("nested", std::move(defaults));
    // Reading into a cabinet merges as copyFrom does: file entries replace values of any kind,
    // other keys stay, and nested cabinets are replaced whole.
    cabinetReadFileInto(dialog, path);

    EXPECT_EQ(dialog.getInteger("PagesPerFile"), 4);
    EXPECT_TRUE(dialog.getBoolean("FastWebView"));
    EXPECT_TRUE(dialog.getCabinet("nested")->getBoolean("from file"));
    EXPECT_FALSE(dialog.getCabinet("nested")->isKnown("default"));
    // Existing keys keep their positions, and file keys already present replace values in place.
    EXPECT_EQ(dialog.keys(), (std::vector<std::string>{"PagesPerFile", "FastWebView", "nested"}));

    std::string bytes = bytesOf(saved);
    ASCab streamed;
    streamed.putInteger("kept", 1);
    cabinetReadStreamInto(streamed, *memoryReadStream(bytes));
    // Three entries: "kept" plus the file's PagesPerFile and nested.
    EXPECT_EQ(streamed.count(), 3u);
}

TEST(CabinetFile, AFailedReadLeavesTheTargetUnchanged)
{
    testsupport::ScratchFolder folder;
    ASCab source;
    fillEveryKind(source, 1);
    std::string bytes = bytesOf(source);

    ASCab target;
    target.putInteger("integer", 5);
    target.putString("mine", "keep");
    const auto before = target.duplicate();

    // Dropping the last byte leaves the stream truncated, so the read must fail partway through.
    const std::string broken = bytes.substr(0, bytes.size() - 1);
    EXPECT_THROW(cabinetReadStreamInto(target, *memoryReadStream(broken)), HostError);
    // The target is unchanged, so a failing read does not leave half of its entries merged in.
    EXPECT_TRUE(target == *before);

    const ASPathName path(folder.file("broken.lpf"));
    writeFileAtomically(path, broken);
    EXPECT_THROW(cabinetReadFileInto(target, path), HostError);
    EXPECT_TRUE(target == *before);

    try {
        cabinetReadFileInto(target, ASPathName(folder.file("never saved.ini")));
        ADD_FAILURE() << "a missing file was read";
    } catch (const HostError& error) {
        // A missing file is reported as FileNotFound, and the target is again left as it was.
        EXPECT_EQ(error.code(), errors::FileNotFound);
    }
    EXPECT_TRUE(target == *before);
}

TEST(CabinetFile, AFailedWriteLeavesTheOldFileIntact)
{
    testsupport::ScratchFolder folder;
    const ASPathName path(folder.file("profile.fws"));
    ASCab good;
    good.putString("profile", "old");
    cabinetWriteFile(good, path);
    const std::string old = readWholeFile(path);

    // Nesting one level deeper than a file may hold.
    ASCab tooDeep;
    ASCab* level = &tooDeep;
    // The loop runs for depths 0 through maxNestingDepth inclusive, so it builds maxNestingDepth +
    // 1 nested levels.
    for (int depth = 0; depth <= cabinetLimits::maxNestingDepth; ++depth) {
        auto nested = std::make_unique<ASCab>();
        // The raw pointer is taken before the move, since nested is empty once its cabinet has
        // been handed over.
        ASCab* next = nested.get();
        level->putCabinet("down", std::move(nested));
        level = next;
    }
    try {
        cabinetWriteFile(tooDeep, path);
        ADD_FAILURE() << "a cabinet too deep for the reader was written";
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), errors::CabinetTooLarge);
    }
    // The earlier file keeps its bytes, and the folder holds only that one file.
    EXPECT_EQ(readWholeFile(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left behind";

    try {
        cabinetWriteFile(good, ASPathName(folder.file("no such folder/profile.fws")));
        ADD_FAILURE() << "a file was written into a missing folder";
    } catch (const HostError& error) {
        // A write into a folder that does not exist is reported as FileWrite.
        EXPECT_EQ(error.code(), errors::FileWrite);
    }
}

TEST(CabinetFile, ReadingDoesNotMakeAtomsUntilOneIsAskedFor)
{
    const std::string text = "atom text only in a file 5c1f";
    Bytes file;
    file.header().u32(1).key("a", cabinetbytes::Atom).u8(1).lengthAndBytes(text);
    const auto read = cabinetOf(file.data);
    // The atom text is written into the file bytes by hand, and reading the file must not create
    // the atom; it comes into being only when getAtom asks for it.
    EXPECT_EQ(atomExists(text), NullAtom);
    const ASAtom atom = read->getAtom("a");
    EXPECT_NE(atom, NullAtom);
    EXPECT_EQ(atomExists(text), atom);
}

TEST(CabinetFile, CommittedSeedFilesAreValidCabinetFiles)
{
    // The fuzz seeds named "valid-*" stand for real settings files: a change
    // of format that breaks them must show here.
    const std::filesystem::path corpus = std::filesystem::path(testsupport::sourceDir()) / "host/fuzz/corpus/fuzz_cabinet";
    int seeds = 0;
    for (const auto& file : std::filesystem::directory_iterator(corpus)) {
        // rfind with position 0 matches only at the start, so this skips files whose names do not
        // begin with "valid-".
        if (file.path().filename().string().rfind("valid-", 0) != 0)
            continue;
        SCOPED_TRACE(file.path().string());
        const ASPathName path(file.path().string());
        const auto cabinet = cabinetReadFile(path);
        // Each seed must read and then write back to the same bytes as the file on disk.
        EXPECT_EQ(bytesOf(*cabinet), readWholeFile(path));
        ++seeds;
    }
    // At least four seeds must be present, so an emptied or moved corpus fails the test instead of
    // passing silently.
    EXPECT_GE(seeds, 4);
}
