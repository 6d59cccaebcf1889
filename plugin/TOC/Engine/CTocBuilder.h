// Turns one contents job into a contents tree. The base runs what every
// text source shares: the output file, the input files (the document in
// front, a document handed in, or a list of files), a readability check of
// each before anything is built, the progress display, and afterwards the
// repair of links, views and section numbers. A concrete builder adds the
// entries of one input file (BuildTreeFromFile).
//
// One builder serves one build. The tree belongs to the builder; its
// payloads belong to whoever holds the builder (UTocUtils::ReleasePayloads).
// The builder of a text source is made by MakeTocBuilder
// (TocBuilderFactory.h).
#pragma once

#include <QStandardItemModel>
#include <stdexcept>
#include <string>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Platform/CString.h"
#include "Libraries/Corvale/Run/Job.h"
#include "TOC/Engine/TocOptions.h"
#include "host/cabinet.h"
#include "host/pd.h"

class CTocBuilder {
public:
    // Reads the options of `cabinet` once; progress and cancel go to `job`.
    explicit CTocBuilder(const host::ASCab* cabinet, run::Job& job);
    virtual ~CTocBuilder();
    CTocBuilder(const CTocBuilder&) = delete;
    CTocBuilder& operator=(const CTocBuilder&) = delete;

    // Builds from this document alone, which also receives the pages (the
    // batch command's document), instead of the files the options name.
    void SetDocument(const host::PDDoc& doc) { mPDDoc = doc; }

    // The build; false with the reason in ErrorText. The tree holds what
    // was built, whatever the result.
    virtual bool BuildTree();
    // Progress steps the file will take.
    virtual long GetFileDuration(CPDFDoc* doc);
    // Adds the entries of mCurrentPDDoc. A file the build must not use
    // throws Refusal, whose text becomes the build's error text.
    virtual bool BuildTreeFromFile();
    struct Refusal : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The tree built; the builder owns it.
    QStandardItemModel* Model() const { return mModel; }
    const CString& ErrorText() const { return mErrorText; }
    // What the user is told of a build that went on: the pages whose words
    // could not be read, a line each.
    const std::vector<std::string>& Notes() const { return mNotes; }
    // What a failed build tells the user: the error text, then the files
    // that could not be read, one a line.
    CString FailureText() const;

    long GetNumFiles() const;
    // A new wrapper of input file `index` (holding no document when the
    // file could not be opened), or null; the caller deletes it.
    CPDFDoc* GetPDFDoc(long index) const;
    // `path` relative to the output file when one can be written, else as
    // it is.
    CString GetRelativePath(const CString& path) const;
    void RepairRecursively(QStandardItem* item, long number, CString prefix);

    static constexpr const char* kNoDocument = "There is no document to process.";
    static constexpr const char* kReadingProblem = "Problem with reading master files.";
    // The start of the reason when the one document (the front one, or the
    // batch run's) cannot be read; what is wrong with it follows.
    static constexpr const char* kDocumentUnreadable = "The document cannot be read: ";
    static constexpr const char* kProcessingProblem = "Problem with processing files.";

protected:
    const TocOptions mOptions;
    run::Job& mJob;
    QStandardItemModel* mModel;
    CString mErrorText;
    std::vector<std::string> mNotes;
    CString mOutputPath;
    host::PDDoc mCurrentPDDoc;

private:
    // The document handed in by SetDocument: the only input and the output.
    host::PDDoc mPDDoc;
    // The listed input files that could not be read, as the options name
    // them; filled when the build fails with kReadingProblem.
    std::vector<CString> mUnreadableFiles;
};
