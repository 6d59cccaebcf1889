#include "CMergeDoc.h"

#include <QFile>
#include <QString>

#include "CDPProSettings.h"
#include "CFieldsArray.h"
#include "host/core.h"
#include "host/files.h"
#include "host/forms.h"

CMergeDoc::CMergeDoc(const CDPProSettings& settings, host::PDDoc templ, host::PDDoc tempForm)
    : mSettings(settings), mHighlight(HighlightOptions::From(settings)), mTemplate(std::move(templ)),
      mTempForm(std::move(tempForm))
{
}

CMergeDoc::~CMergeDoc()
{
    if (!mOutput.isNull() && host::isDocumentOpen(mOutput)) {
        try {
            host::closeDocument(mOutput);
        } catch (...) {
        }
    }
}

void CMergeDoc::PreMerge(int copies)
{
    mCopies = copies;
    mOutput = host::createDocument();
}

void CMergeDoc::FinishRecord()
{
    if (mCopies == 1) {
        host::insertPages(mOutput, host::AfterLastPage, mTempForm, 0, host::AllPages, host::insertflags::All);
        return;
    }
    mRenamer.MakeUnique(mTempForm);
    try {
        host::insertPages(mOutput, host::AfterLastPage, mTempForm, 0, host::AllPages, host::insertflags::All);
    } catch (...) {
        mRenamer.Restore(mTempForm);
        throw;
    }
    mRenamer.Restore(mTempForm);
}

void CMergeDoc::Highlight()
{
    if (!mHighlight.on)
        return;
    CFieldsArray fields(mOutput);
    fields.FillArray();
    for (int i = 0; i < fields.GetCount(); ++i) {
        const std::string& name = fields.FetchItemAt(i)->name;
        const host::PDField field = host::fieldByName(mOutput, name);
        if (field.isNull())
            continue;
        const bool hasValue = !host::fieldValue(field).isNull();
        if (mHighlight.blankFields && !hasValue)
            UFieldUtils::HighlightField(mHighlight, mTemplate, mOutput, name, field, std::string());
        else if (!mHighlight.blankFields && hasValue)
            UFieldUtils::HighlightField(mHighlight, mTemplate, mOutput, name, field, host::fieldValueText(field));
    }
}

std::string CMergeDoc::OutputPath(const std::string& name) const
{
    std::string path = mSettings.GetSaveToFileSpec();
    if (mSettings.GetCreateSeparateFiles()) {
        const size_t mark = path.rfind("%s");
        if (mark != std::string::npos)
            path.replace(mark, 2, name);
    }
    return path;
}

void CMergeDoc::PostMerge(const std::string& name)
{
    Highlight();
    if (mSettings.GetReadOnly()) {
        for (const host::PDField& field : host::formFields(mOutput, true))
            host::setFieldFlags(field, host::fieldflags::ReadOnly, host::fieldflags::ReadOnly);
    }
    const int pages = host::pageCount(mOutput);
    if (mSettings.GetFlattenPages() && pages > 0)
        host::flattenPages(mOutput, 0, pages - 1);
    // Fields that stay fillable keep their rewritten scripts: the functions
    // those call go along.
    FieldScripts::AddScriptFunctions(mOutput);

    const std::string path = OutputPath(name);
    const std::string stem = path.size() > 4 ? path.substr(0, path.size() - 4) : path;
    for (int attempt = 1; attempt <= 10000; ++attempt) {
        const std::string candidate = attempt == 1 ? path : stem + "_" + std::to_string(attempt) + ".pdf";
        bool saved = false;
        try {
            saved = host::saveDocumentAsNewFile(mOutput, host::ASPathName(candidate),
                                                host::saveflags::Full | host::saveflags::BinaryOK |
                                                    host::saveflags::RemoveUnreferenced);
        } catch (const host::HostError& error) {
            throw host::PluginError(1, "Merged document cannot be saved using the defined name. Please try different name. (" +
                                           candidate + ": " + error.what() + ")");
        }
        if (saved) {
            mSaved.push_back(candidate);
            host::closeDocument(mOutput);
            mOutput = host::PDDoc();
            return;
        }
    }
    throw host::PluginError(1, "Merged document cannot be saved using the defined name. Please try different name. (" +
                                   path + ")");
}

void CMergeDoc::RemoveSavedFiles()
{
    for (const std::string& path : mSaved)
        QFile::remove(QString::fromStdString(path));
    mSaved.clear();
}
