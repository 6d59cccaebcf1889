// What the stamp engine tests share: an application-data folder with the
// preferences, profile cabinets made in code, and a document stamped with
// a profile and written to a file for reading back.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "AppDataScope.h"
#include "PdfWordBoxes.h"
#include "Libraries/Corvale/Run/RunSpan.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Services/COrvindalePrefs.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/ProfileRun.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Engine/StampRun.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_documents.h"

namespace stamptest {

using namespace StampParams;

// A text stamp of `text` in Helvetica, 12 points, placed `x`, `y` points
// from the top-left corner, opaque, in front of the page.
inline std::unique_ptr<host::ASCab> TextStamp(const std::string& text, double x = 72, double y = 72)
{
    auto cab = NewStampCabinet(kTextStamp);
    cab->putString(kStampName, "Text");
    WriteStampText(*cab, text);
    cab->putInteger(kStyleStandard, 4);
    cab->putInteger(kUnit, kPoints);
    cab->putDouble(kHorizontal, x);
    cab->putDouble(kVertical, y);
    cab->putInteger(kOpacity, 100);
    cab->putBoolean(kOverlay, true);
    cab->putInteger(kColorFont, 0);
    return cab;
}

inline std::unique_ptr<host::ASCab> SourceStamp(StampKind kind, const std::string& path, double x = 72,
                                                double y = 72)
{
    auto cab = NewStampCabinet(kind);
    cab->putString(kStampName, kind == kImageStamp ? "Image" : "PDF");
    cab->putText(kSelectFile, host::ASText::fromUtf8(path));
    cab->putInteger(kUnit, kPoints);
    cab->putDouble(kHorizontal, x);
    cab->putDouble(kVertical, y);
    cab->putInteger(kOpacity, 100);
    cab->putBoolean(kOverlay, true);
    return cab;
}

// Whether the page's words, as pdftotext reads them, hold this one.
inline bool HasWord(const testsupport::PageWords& words, const std::string& text)
{
    for (const auto& word : words.words)
        if (word.text == text)
            return true;
    return false;
}

inline std::unique_ptr<host::ASCab> Profile(std::vector<std::unique_ptr<host::ASCab>> stamps)
{
    auto profile = std::make_unique<host::ASCab>();
    profile->putInteger(kNumberOfStamps, 0);
    for (const auto& stamp : stamps)
        ProfileFile::AppendStamp(*profile, *stamp);
    return profile;
}

class StampEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        smOrvindalePreferences = new COrvindalePrefs;
        smOrvindalePreferences->SSetIgnorePageRotations(true);
        smOrvindalePreferences->SSetEnableLogging(true);
        log = std::make_unique<CSLogFile>();
        USAppInfo::SetStampLog(log.get());
    }
    void TearDown() override
    {
        host::closeAllDocs();
        USAppInfo::SetStampLog(nullptr);
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }

    // Stamps the document with the profile as the interactive road does
    // (without undo records) and writes it to `out`; answers the run's
    // result.
    bool StampFile(const host::ASCab& profile, const std::string& in, const std::string& out)
    {
        // A run, as every stamping is: the preferences as they stand when
        // it begins.
        const run::Span stamping;
        host::PDDoc doc = host::openDocument(host::ASPathName(in));
        StampRun run = StampRun::FromPrefs();
        run.StartDocument(doc);
        CPDFDoc(doc).WrapContents();
        const bool result = ProfileRun::Apply(profile, "Test", doc, false, run);
        host::saveDocument(doc, host::ASPathName(out), host::saveflags::Full, host::SaveMode::WriteCopy);
        host::closeDocument(doc);
        return result;
    }

    std::string LogText() const
    {
        QFile file(log->Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
    std::unique_ptr<CSLogFile> log;
};

} // namespace stamptest
