/*
 * Checks two parsers against each other's rules: putTypedSetting turns one "Key:type=value" string
 * into one typed cabinet entry, or refuses it with a message that quotes the setting. The sequence
 * reader turns a text file into an ordered list of steps, and each step is a command name with a
 * cabinet filled first from a params file and then from set lines. A malformed file must raise a
 * HostError with BadParameter whose message names the offending line or says the file is empty of
 * commands.
 */
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "host/batch_sequence.h"

using namespace host;

namespace {

// All good settings go into one cabinet, and problem is printed only when a put fails.
TEST(TypedSettingTest, EveryTypeIsReadAndMalformedSettingsAreRefused)
{
    ASCab cab;
    std::string problem;
    // "Name:string=a=b c" shows that only the first '=' splits key from value, and "Empty:string="
    // shows that an empty value is still taken.
    for (const char* setting : {"Count:int=-42", "Flag:bool=true", "Off:bool=0", "Scale:double=1.5e2", "Name:string=a=b c",
                                "Title:text=Grüße", "Kind:atom=Link", "Tolvek::Key:int=7", "Empty:string="})
        EXPECT_TRUE(putTypedSetting(cab, setting, problem)) << problem;
    EXPECT_EQ(cab.getInteger("Count"), -42);
    EXPECT_TRUE(cab.getBoolean("Flag"));
    EXPECT_EQ(cab.kindOf("Off"), CabinetValueKind::Boolean);
    // The default true is passed so that false can only come from the stored entry, and the kindOf
    // check before it shows "0" was kept as a Boolean rather than an Integer.
    EXPECT_FALSE(cab.getBoolean("Off", true));
    EXPECT_DOUBLE_EQ(cab.getDouble("Scale"), 150.0);
    EXPECT_STREQ(cab.getString("Name"), "a=b c");
    EXPECT_EQ(cab.getText("Title")->utf8(), "Grüße");
    EXPECT_EQ(cab.getAtom("Kind"), atomFromString("Link"));
    // The key keeps its inner "::", so the type is taken from the last colon before the '='.
    EXPECT_EQ(cab.getInteger("Tolvek::Key"), 7) << "the type follows the last colon";
    EXPECT_STREQ(cab.getString("Empty"), "");

    // Each setting is refused for one reason: no type, an empty or trailing-junk integer,
    // 3000000000 above the 32-bit maximum 2147483647, an unknown boolean word, a non-numeric or
    // infinite double, an empty key, an unknown type, or no '=' at all.
    const char* bad[] = {
        "NoType=1",       "Count:int=",      "Count:int=12x",  "Count:int=3000000000", "Flag:bool=maybe",
        "Scale:double=x", "Scale:double=inf", ":int=1",        "Key:float=1",         "Key:int",
    };
    // The count is taken before the refusals so that the check after the loop shows none of them
    // added an entry.
    const size_t entries = cab.count();
    for (const char* setting : bad) {
        problem.clear();
        EXPECT_FALSE(putTypedSetting(cab, setting, problem)) << setting;
        // The message must start with the whole setting in double quotes followed by ": ", so find
        // must answer position 0.
        EXPECT_EQ(problem.find(std::string("\"") + setting + "\": "), 0u) << problem;
    }
    EXPECT_EQ(cab.count(), entries);

    // A megabyte that is no number is quoted by its first hundred characters.
    const std::string huge = "Count:int=" + std::string(1 << 20, '7') + "x";
    // huge is 10 + 1048576 + 1 = 1048587 characters, so the message quotes its first 100
    // characters and then "... (1048587 characters)".
    EXPECT_FALSE(putTypedSetting(cab, huge, problem));
    EXPECT_EQ(problem, "\"" + huge.substr(0, 100) + "... (" + std::to_string(huge.size()) +
                           " characters)\": not a 32-bit integer");
}

// The stored cabinet supplies Pages and Text, and the sequence file names it only as stamp.cab;
// the test expects that bare name to be found in the scratch folder that holds run.sequence.
TEST(SequenceFileTest, StepsCollectTheirSettingsAndCabinetFilesInOrder)
{
    testsupport::ScratchFolder folder;
    ASCab stored;
    stored.putInteger("Pages", 4);
    stored.putString("Text", "from the file");
    cabinetWriteFile(stored, ASPathName(folder.file("stamp.cab")));

    // The text mixes a comment, a blank line, indented directives, trailing spaces after a value,
    // a CRLF ending and an unindented set, and all of these must parse.
    const std::string text = "# a comment\n"
                             "\n"
                             "orvindale-sequence 1\n"
                             "command Test_Stamp\n"
                             "  params stamp.cab\n"
                             "  set Text:string=overridden  \n"
                             "command QMPX_Split\r\n"
                             "set SplitOperation:int=3\n";
    FILE* out = fopen(folder.file("run.sequence").c_str(), "w");
    fputs(text.c_str(), out);
    fclose(out);

    const BatchSequence sequence = readSequenceFile(ASPathName(folder.file("run.sequence")));
    ASSERT_EQ(sequence.steps.size(), 2u);
    EXPECT_EQ(sequence.steps[0].command, "Test_Stamp");
    EXPECT_EQ(sequence.steps[0].params->getInteger("Pages"), 4);
    // The set line comes after params, so its value replaces the one read from the file.
    EXPECT_STREQ(sequence.steps[0].params->getString("Text"), "overridden");
    EXPECT_EQ(sequence.steps[1].command, "QMPX_Split");
    EXPECT_EQ(sequence.steps[1].params->getInteger("SplitOperation"), 3);
}

TEST(SequenceFileTest, MalformedFilesNameTheirLine)
{
    // Each case pairs a file's text with a fragment that the error message must contain.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"command X\n", "line 1: a sequence file starts with"},
        {"orvindale-sequence 2\n", "line 1"},
        {"orvindale-sequence 1\nset A:int=1\n", "line 2: \"set\" before the first \"command\""},
        {"orvindale-sequence 1\ncommand X Y\n", "line 2: \"command\" takes one command name"},
        {"orvindale-sequence 1\ncommand X\nrun now\n", "line 3: unknown directive \"run\""},
        {"orvindale-sequence 1\ncommand X\nset A:int=one\n", "line 3: \"A:int=one\": not a 32-bit integer"},
        {"orvindale-sequence 1\ncommand X\nparams missing.cab\n", "line 3"},
        {"orvindale-sequence 1\ncommand X\nset\n", "line 3: \"set\" needs a value"},
        {"orvindale-sequence 1\n# nothing\n", "no command"},
        {"", "not a sequence file"},
    };
    for (const auto& c : cases) {
        try {
            // The text is parsed directly, and the path given is a folder that does not exist, so
            // "params missing.cab" cannot be found.
            parseSequence(c.text, ASPathName("/nonexistent"));
            // This line is reached only if parsing accepted text that it should have refused.
            ADD_FAILURE() << c.text;
        } catch (const HostError& error) {
            EXPECT_EQ(error.code(), errors::BadParameter);
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}

} // namespace
