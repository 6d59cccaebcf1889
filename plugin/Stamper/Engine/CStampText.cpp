/*
 * Builds a text stamp. PrepareStamp reads the options, refuses a Bates text when the Bates width
 * setting is unusable, then creates a text element and runs the common preparation. It then sets
 * spacing, colors, render mode, size, font and the text. GiveText replaces the dynamic-text tokens
 * through DynamicText::Replace using the run's counters, and BeforeInsert repeats that per page
 * when the text holds a page-number token. AfterInsert collects the characters the font lacked
 * with their pages, and AfterPages reports them once and clears them.
 */
#include <algorithm>

#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "Libraries/Corvale/Run/MissingCharacters.h"
#include "Libraries/Pdf/Pdf/CPDFText.h"
#include "Stamper/Engine/CSLogFile.h"
#include "host/text_drawing.h"
#include "Stamper/Engine/CStamp.h"
#include "Stamper/Engine/StampRun.h"
#include "Stamper/Engine/StampUtils.h"
#include "host/fonts.h"

using namespace StampParams;

CStampText::CStampText() : CStamp(kTextStamp) {}

CStampText::CStampText(host::ASCab* cab, bool own) : CStamp(cab, own) {}

// Returns false with the replacement's message in mError, for example when the replaced text would
// exceed the size limit; the element's text is then left unchanged.
bool CStampText::GiveText()
{
    StampRun& run = Run();
    std::string error;
    // Replace may also change run.counters.startPageNumber, which later replacements in the same
    // run start from.
    std::string text = DynamicText::Replace(mOptions.text, run.counters, run.style, run.now, &error);
    if (!error.empty()) {
        mError = error;
        return false;
    }
    // The writer starts a new line at each carriage return.
    for (char& c : text)
        if (c == '\n')
            c = '\r';
    static_cast<CPDFText*>(mElement.get())->SetText(text.c_str());
    return true;
}

bool CStampText::PrepareStamp(const host::PDDoc& doc)
{
    if (!ReadOptions())
        return false;
    // Checked before any element exists, so the refusal needs no cleanup; a text with no Bates
    // token is not affected by a bad Bates width.
    if (const std::string& bates = Run().style.batesProblem; !bates.empty() && DynamicText::ContainsBates(mOptions.text)) {
        mCanContinue = false;
        Fail(bates);
        return false;
    }
    mElement = std::make_unique<CPDFText>();
    auto* text = static_cast<CPDFText*>(mElement.get());
    // result keeps the common step's outcome; later font failures only turn it false.
    bool result = PrepareCommon(doc);
    if (!mCanContinue)
        return false;
    // Only GiveText replaces this message, so a host error thrown before or apart from it is
    // reported as "Unknown Error".
    mError = "Unknown Error";
    try {
        text->SetSpacing(mOptions.Spacing());
        text->SetWordWrap(mOptions.wordWrap);
        text->SetUnderline(mOptions.underline);
        // The mode follows the two color options: font color alone gives 0, both give 2, only the
        // other color gives 1, neither gives 4.
        int mode = -1;
        if (mOptions.colorFont >= 0) {
            // Each channel is scaled from 0–255 to 0–1: a red component of 255 becomes 1.0.
            text->SetFillFontColor(USUtils::GetRed(mOptions.colorFont) / 255.0,
                                   USUtils::GetGreen(mOptions.colorFont) / 255.0,
                                   USUtils::GetBlue(mOptions.colorFont) / 255.0);
            mode = 0;
        }
        if (mOptions.color >= 0)
            mode = mode == 0 ? 2 : 1;
        else if (mode < 0)
            mode = 4;
        text->SetRenderMode(mode);
        if (mOptions.fillColor >= 0)
            text->SetFillBorderColor(USUtils::GetRed(mOptions.fillColor) / 255.0,
                                     USUtils::GetGreen(mOptions.fillColor) / 255.0,
                                     USUtils::GetBlue(mOptions.fillColor) / 255.0);
        // The font size is applied as a matrix scale on both axes.
        mMatrix->SetScale(mOptions.size, mOptions.size);
        if (mOptions.fontType != 0) {
            // A font the system does not have leaves the default font in
            // place: the stamp is drawn, and the failure is said.
            const bool installed = host::findSystemFont(mOptions.styleSystem).has_value();
            // SetFontNameEmbedded is tried only for an installed font; either failure leads to the
            // same Fail and Note, differing only in the reason given.
            if (!installed || !text->SetFontNameEmbedded(mOptions.styleSystem.c_str(), mOptions.embed)) {
                Fail("Error in creating the system font " + mOptions.styleSystem);
                Note(": the system font " + mOptions.styleSystem +
                     (installed ? " cannot be used" : " is not installed") + "; the stamp is drawn in the default font");
                result = false;
            }
        } else if (const char* name = StandardFontName(mOptions.styleStandard)) {
            if (!text->SetFontStandard(name, mOptions.embed)) {
                Fail(std::string("Error in creating the standard font ") + name);
                result = false;
            }
        } else {
            // An index outside the table: the failure of an unknown font,
            // and the stamp is drawn in the first standard font.
            Fail("Error in creating the standard font " + std::to_string(mOptions.styleStandard));
            // Index 0 is the fallback; its own result is not checked.
            text->SetFontStandard(StandardFontName(0), mOptions.embed);
            result = false;
        }
        text->SetOutlineFont(mOptions.outline);
        // The text is set last, after font and style, and is the only failure here that stops the
        // run.
        if (!GiveText()) {
            Fail(mError);
            mCanContinue = false;
            result = false;
        }
    } catch (const host::HostError&) {
        Fail(mError);
        mCanContinue = false;
        result = false;
    }
    // Only a stopped run destroys the stamp; font failures keep the stamp, drawn in a fallback
    // font.
    if (!mCanContinue)
        DestroyPreparedStamp();
    return result;
}

void CStampText::AfterInsert(long page)
{
    // The element reports the characters its font could not draw for the text just inserted.
    const std::u32string& missing = static_cast<CPDFText*>(mElement.get())->GetMissingCharacters();
    if (missing.empty())
        return;
    mMissing.Add(missing);
    // Pages are stored 1-based: page index 4 is recorded as page 5.
    mMissingPages.push_back(static_cast<int>(page) + 1);
}

void CStampText::AfterPages()
{
    if (mMissing.Empty())
        return;
    // Once for the stamp: its characters and the pages they are on.
    std::sort(mMissingPages.begin(), mMissingPages.end());
    mMissingPages.erase(std::unique(mMissingPages.begin(), mMissingPages.end()), mMissingPages.end());
    const std::string message = run::MissingCharacters::Message(
        std::string(mMissingPages.size() == 1 ? "page " : "pages ") + PageList(mMissingPages), mMissing.InOrder());
    // The log gets the message only for a real run that has a log; a stamp without a name is
    // logged as "Text stamp".
    if (!mPreview && Run().log)
        Run().log->Log(std::string(GetName() ? GetName() : "Text stamp") + ", " + message);
    Note(", " + message);
    // Cleared so the next run reports only its own missing characters.
    mMissing.Clear();
    mMissingPages.clear();
}

bool CStampText::BeforeInsert(const host::PDDoc&, long page)
{
    // Set on every page so the next Replace computes that page's numbers; without a page-number
    // token the text from PrepareStamp is kept unchanged.
    Run().counters.pageNumber = static_cast<int32_t>(page);
    if (DynamicText::ContainsPageNumber(mOptions.text))
        return GiveText();
    return true;
}
