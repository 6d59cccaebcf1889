// Rewriting the view of link destinations: which views match "from", what
// "to" writes, and what is left alone.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "host/cos.h"
#include "host/files.h"

namespace {

// Each test writes a three-page document to the scratch folder and opens it, and TearDown closes
// it. The CosDoc in cos belongs to that document, so every object the helpers make lasts only for
// one test.
class DestinationView : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::PdfBuilder().pages(3).write(folder.file("a.pdf"));
        doc = host::openDocument(host::pathFromText(folder.file("a.pdf")));
        cos = host::cosDocOf(doc);
    }
    void TearDown() override { host::closeDocument(doc); }

    // A GoTo action {/S /GoTo /D [2 /<view> numbers...]}.
    CPDFAction Action(const char* view, std::vector<host::CosObj> numbers)
    {
        // The page slot holds the integer 2 rather than a page object, so Dest prints it as "2"
        // and every expected result starts with it.
        host::CosObj dest = host::cosNewArray(cos, false);
        host::cosArrayPut(dest, 0, host::cosNewInteger(cos, false, 2));
        host::cosArrayPut(dest, 1, host::cosNewName(cos, false, host::atomFromString(view)));
        // Numbers go after the page and the view name, in slots 2 onward and in the order given;
        // an empty list gives a bare view such as "2 Fit".
        for (size_t i = 0; i < numbers.size(); ++i)
            host::cosArrayPut(dest, static_cast<int>(i) + 2, numbers[i]);
        host::CosObj action = host::cosNewDict(cos, true);
        host::cosDictPut(action, "S", host::cosNewName(cos, false, host::atomFromString("GoToR")));
        host::cosDictPut(action, "D", dest);
        return CPDFAction(action);
    }
    host::CosObj Fixed(double value) { return host::cosNewFixed(cos, false, host::fixedFromDouble(value)); }
    host::CosObj Int(int value) { return host::cosNewInteger(cos, false, value); }
    // The destination as text: "2 XYZ 10 500 null".
    std::string Dest(const CPDFAction& action)
    {
        const host::CosObj dest = host::cosDictGet(static_cast<host::CosObj>(action), "D");
        std::string text;
        for (int i = 0; i < host::cosArrayLength(dest); ++i) {
            const host::CosObj item = host::cosArrayGet(dest, i);
            if (!text.empty())
                text += ' ';
            switch (host::cosType(item)) {
            case host::CosType::Name: text += host::atomToString(host::cosNameValue(item)); break;
            case host::CosType::Null: text += "null"; break;
            // Every item that is neither a name nor null is read as a real and cut to an int, so a
            // zoom of 2.5 prints as "2" and FixedOne prints as "1".
            default: text += std::to_string(static_cast<int>(host::cosRealValue(item))); break;
            }
        }
        return text;
    }
    bool Change(CPDFAction& action, int from, int to)
    {
        // The cabinet carries only the two view codes; the rect and the zoom are passed as
        // arguments.
        host::ASCab settings;
        settings.putInteger("kPILMagnifFrom", from);
        settings.putInteger("kPILMagnifTo", to);
        // The rect supplies values a rewrite needs but the source lacks. In the table, "XYZ 50 600
        // null" rewritten to FitH gets top 700, FitR rewritten to FitBH gets 700, and FitH 500
        // rewritten to XYZ gets left 10.
        const host::ASFixedRect rect{host::fixedFromInt(10), host::fixedFromInt(700), host::fixedFromInt(300),
                                     host::fixedFromInt(100)};
        // The zoom passed is FixedOne, which is why an XYZ with zoom 2.5 comes back with zoom 1.
        return CLinkStuff::ChangeZoomInThisActionCos(&action, rect, host::FixedOne, &settings);
    }

    testsupport::ScratchFolder folder;
    host::PDDoc doc;
    host::CosDoc cos;
};

} // namespace

TEST_F(DestinationView, FromAndToChooseWhatIsRewrittenAndHow)
{
    struct Case {
        const char* view;
        // Null here, not zero, so that an XYZ with no zoom can be told apart from one that has a
        // zoom.
        std::vector<double> numbers; // a negative number stands for null
        int from, to;
        bool rewritten;
        const char* result;
    } cases[] = {
        {"FitH", {500}, 3, 5, true, "2 XYZ 10 500 null"},
        {"FitH", {500}, 0, 1, true, "2 Fit"},
        {"FitH", {500}, 1, 3, false, "2 FitH 500"},
        {"FitBH", {400}, 4, 3, true, "2 FitH 400"},
        {"XYZ", {50, 600, 2.5}, 5, 4, true, "2 FitBH 600"},
        {"XYZ", {50, 600, -1}, 5, 5, true, "2 XYZ 50 600 null"},
        {"XYZ", {50, 600, 2.5}, 2, 2, true, "2 XYZ 50 600 1"},
        {"XYZ", {50, 600, -1}, 2, 3, true, "2 FitH 700"},
        {"Fit", {}, 1, 0, false, "2 Fit"},
        {"FitV", {30}, 3, 1, false, "2 FitV 30"},
        {"FitR", {1, 2, 3, 4}, 0, 4, true, "2 FitBH 700"},
    };
    // Every case builds its action in the same document. A case that returns false must also leave
    // the destination exactly as built, as the FitH, Fit and FitV rows show.
    for (const Case& c : cases) {
        std::vector<host::CosObj> numbers;
        for (double n : c.numbers)
            numbers.push_back(n < 0 ? host::cosNewNull() : Fixed(n));
        CPDFAction action = Action(c.view, numbers);
        EXPECT_EQ(Change(action, c.from, c.to), c.rewritten) << c.view << " " << c.from << "->" << c.to;
        EXPECT_EQ(Dest(action), c.result) << c.view << " " << c.from << "->" << c.to;
    }
}

TEST_F(DestinationView, IntegerTopsAreCarriedAndNamedDestinationsLeftAlone)
{
    // The top is an integer object, not a fixed one, and it still reaches the FitBH result as 700.
    CPDFAction integerTop = Action("FitH", {Int(700)});
    EXPECT_TRUE(Change(integerTop, 3, 4));
    EXPECT_EQ(Dest(integerTop), "2 FitBH 700");
    long value = 0;
    EXPECT_TRUE(CLinkStuff::GetFixedOrIntegerValueIntoFixed(Int(700), &value));
    // The value comes back as 16.16 fixed: 700 shifted left by 16 bits.
    EXPECT_EQ(value, 700 << 16);
    // A null object and a null output pointer both return false instead of writing.
    EXPECT_FALSE(CLinkStuff::GetFixedOrIntegerValueIntoFixed(host::cosNewNull(), &value));
    EXPECT_FALSE(CLinkStuff::GetFixedOrIntegerValueIntoFixed(Int(1), nullptr));

    // A named destination is a string /D, not an array, so there is no view to rewrite: Change
    // returns false and the string stays as it was.
    host::CosObj named = host::cosNewDict(cos, true);
    host::cosDictPut(named, "S", host::cosNewName(cos, false, host::atomFromString("GoTo")));
    host::cosDictPut(named, "D", host::cosNewString(cos, false, "chapter"));
    CPDFAction action(named);
    EXPECT_FALSE(Change(action, 0, 1));
    EXPECT_EQ(host::cosStringValue(host::cosDictGet(named, "D")), "chapter");
}
