// CCosStream: the stream copy, the data length, the dump and the holder of
// the open data.
#include <gtest/gtest.h>
#include <string>

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>

#include "CosTestDocument.h"
#include "Libraries/Corvale/Cos/CCosStream.h"
#include "Libraries/Corvale/Cos/UCosKeys.h"

namespace {

// Deflates data through qpdf's Pl_Flate into a string. finish must run before out is used, since
// it flushes the compressed tail into the sink.
std::string Deflated(const std::string& data)
{
    std::string out;
    Pl_String sink("deflated", nullptr, out);
    Pl_Flate flate("flate", &sink, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    return out;
}

class CCosStreamTest : public CosTest {
protected:
    // A stream of `data` stored deflated, with an entry of its own.
    host::CosObj FlateStream(const std::string& data)
    {
        // Besides the filter, the attributes carry a Subtype, so a copy can be checked for keeping
        // entries other than the filter.
        const host::CosObj attributes = Dict();
        host::cosDictPut(attributes, "Filter", Name("FlateDecode"));
        host::cosDictPut(attributes, "Subtype", Name("Form"));
        return host::cosNewStream(mDoc, Deflated(data), attributes);
    }
    // A null object as attributes gives an unfiltered stream whose dump shows only a Length entry.
    host::CosObj PlainStream(const std::string& data) { return host::cosNewStream(mDoc, data, host::cosNewNull()); }
};

TEST_F(CCosStreamTest, ACopyDecodesToTheSameBytesUnderTheSameFilters)
{
    std::string data;
    // Five hundred content lines make a body of several kilobytes for the deflate round trip.
    for (int i = 0; i < 500; ++i)
        data += "0 0 m 100 " + std::to_string(i) + " l S\n";
    const host::CosObj source = FlateStream(data);

    CCosStream wrapper(mDoc, source);
    // The copy is a new indirect stream. Its raw, still-encoded bytes equal the source's and
    // decode to the same text under the same Filter and Subtype.
    const host::CosObj copy = wrapper.GetCopyCosObj(false, true);
    ASSERT_EQ(host::cosType(copy), host::CosType::Stream);
    EXPECT_FALSE(copy == source);
    EXPECT_TRUE(host::cosIsIndirect(copy));
    EXPECT_EQ(host::cosStreamData(copy, host::CosStreamMode::Decoded), data);
    EXPECT_EQ(host::cosStreamData(copy, host::CosStreamMode::Raw),
              host::cosStreamData(source, host::CosStreamMode::Raw));

    CCosDict attributes(mDoc, host::cosStreamAttributes(copy));
    EXPECT_EQ(attributes.GetKeyName(host::atomFromString("Filter"), true), host::atomFromString("FlateDecode"));
    EXPECT_EQ(attributes.GetKeyName(UCosKeys::Subtype, true), host::atomFromString("Form"));

    // Nothing of the source is held open afterwards, and the source is as it was.
    EXPECT_EQ(host::cosStreamData(source, host::CosStreamMode::Decoded), data);
}

TEST_F(CCosStreamTest, ACopySurvivesSavingAndReadingBack)
{
    const std::string data = "BT /F1 12 Tf (Hello) Tj ET";
    const host::CosObj source = FlateStream(data);
    // The object number is taken before saving so the copy can be found again in the reread
    // document.
    const host::CosObj copy = CCosStream(mDoc, source).GetCopyCosObj(false, true);
    const int number = host::cosObjectNumber(copy);

    // Saving to memory and reopening checks that the copy was written out and still decodes to the
    // original text.
    host::PDDoc reread = host::openDocumentFromMemory(host::saveDocumentToMemory(mPDDoc), "copy");
    const host::CosObj back = host::cosObjectByNumber(host::cosDocOf(reread), number);
    EXPECT_EQ(host::cosStreamData(back, host::CosStreamMode::Decoded), data);
    host::closeDocument(reread);
}

TEST_F(CCosStreamTest, LengthCountsDecodedBytesAndLeavesNothingOpen)
{
    // An empty stream has length 0 and a one-byte read returns 0. The length counts decoded bytes,
    // so 10000 bytes stored deflated report 10000.
    CCosStream empty(mDoc, PlainStream(""));
    EXPECT_EQ(empty.GetUnencryptedLength(), 0);
    char byte = 0;
    EXPECT_EQ(empty.Read(&byte, 1, 1), 0);

    CCosStream packed(mDoc, FlateStream(std::string(10000, 'a')));
    EXPECT_EQ(packed.GetUnencryptedLength(), 10000);
}

TEST_F(CCosStreamTest, DumpOfTwentyThreeBytesWritesTwoDataLines)
{
    // Bytes go 22 to a line in eleven four-digit hex groups, followed by the same bytes as text.
    // The 23rd byte, a newline, takes a second line where it appears as a dot after 55 padding
    // spaces.
    const std::string data = "ABCDEFGHIJKLMNOPQRSTUV\n";
    ASSERT_EQ(data.size(), 23u);
    CCosStream stream(mDoc, PlainStream(data));
    const std::string dump = Written([&](std::FILE* file) { stream.DumpCosObj(file); });

    const std::string firstLine =
        "4142 4344 4546 4748 494A 4B4C 4D4E 4F50 5152 5354 5556 ABCDEFGHIJKLMNOPQRSTUV\n";
    const std::string secondLine = std::string(11 * 5, ' ') + ".\n";
    // The dump lists the attributes dictionary, here only Length 23, before the data marker.
    EXPECT_EQ(dump, "CosStream\nAttributes Dict\n<<\nLength : 23\n>>\n---BEGIN DATA---\n" + firstLine + secondLine);
    // The data stays open after the dump, read to its end.
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1, 1), 0);
}

TEST_F(CCosStreamTest, ANonStreamFailsInTheConstructorWithTheHostsError)
{
    // Given a dictionary, the constructor fails with the host's own error, not a plug-in code.
    EXPECT_THROW(CCosStream(mDoc, Dict()), host::HostError);
}

TEST_F(CCosStreamTest, SettingTheHeldStreamAgainKeepsItOpen)
{
    CCosStream stream(mDoc, PlainStream("xyz"));
    // The first read moves the wrapper's open stream past "x".
    stream.OpenStream(CCosStream::kOpenDecoded);
    char first = 0;
    ASSERT_EQ(stream.Read(&first, 1, 1), 1);
    // Reopening through the wrapper starts again; handing in the held stream
    // keeps it where it stands.
    host::ASStream* held = host::cosStreamOpen(static_cast<host::CosObj>(stream), host::CosStreamMode::Decoded).release();
    // The released stream is handed to the wrapper. Setting the same stream a second time keeps it
    // open, so the following read still gets all three bytes from the fresh open.
    stream.SetStream(held);
    stream.SetStream(held);
    char again[3] = {};
    EXPECT_EQ(stream.Read(again, 1, 3), 3);
    EXPECT_EQ(std::string(again, 3), "xyz");
    // After Close the wrapper holds no open data, so a read returns 0.
    stream.Close();
    EXPECT_EQ(stream.Read(again, 1, 3), 0);
}

TEST_F(CCosStreamTest, AttributesWrapperIsTheStreamsOwnDictionary)
{
    // GetAttributesDict wraps the stream's own dictionary, so a key added through it is seen by a
    // separate wrapper. A default-built stream answers nullptr.
    CCosStream stream(mDoc, PlainStream("q Q"));
    ASSERT_NE(stream.GetAttributesDict(), nullptr);
    stream.GetAttributesDict()->AddKey(UCosKeys::Name, host::atomFromString("Fm0"), false);
    EXPECT_EQ(CCosDict(mDoc, host::cosStreamAttributes(stream)).GetKeyName(UCosKeys::Name, true),
              host::atomFromString("Fm0"));
    CCosStream empty;
    EXPECT_EQ(empty.GetAttributesDict(), nullptr);
}

} // namespace
