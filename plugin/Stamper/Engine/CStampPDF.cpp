/*
 * Builds a stamp whose content is one page of another file. PrepareStamp reads the options,
 * creates a PDF writer element and runs the common preparation. It then opens the source through
 * OpenSource, which sends PDFs to OpenPdf and converts images and Office files through
 * StampSource. Once the source is open, it checks the source's security and page number, sets the
 * scale and builds the page content and resources. Any failure leaves its message in mError,
 * reports it with Fail, stops the run through mCanContinue and destroys the prepared stamp.
 */
#include <QFile>
#include <QFileInfo>

#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "Libraries/Pdf/Pdf/CPDFPdf.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Engine/CStamp.h"
#include "Stamper/Engine/StampSource.h"
#include "host/core.h"
#include "host/files.h"
#include "host/pd.h"

using namespace StampParams;

CStampPDF::CStampPDF() : CStamp(kPdfStamp) {}

CStampPDF::CStampPDF(StampKind kind) : CStamp(kind) {}

CStampPDF::CStampPDF(host::ASCab* cab, bool own) : CStamp(cab, own) {}

// An image stamp made with the default constructor goes through the same PrepareStamp as a PDF
// stamp; only the kind passed down differs.
CStampImage::CStampImage() : CStampPDF(kImageStamp) {}

CStampImage::CStampImage(host::ASCab* cab, bool own) : CStampPDF(cab, own) {}

namespace {

// The source PDF opened for the writer, or null with the message naming
// what is wrong with the file: empty, no PDF, needing a password, damaged.
host::PDDoc OpenPdf(const QString& path, std::string& error)
{
    const std::string name = path.toStdString();
    const std::string prefix = "Cannot open document " + name + ": ";
    // An empty file is reported before any open is tried, so it gets its own message and not a
    // read or parse error.
    if (QFileInfo(path).size() == 0) {
        error = prefix + "the file is empty";
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = prefix + file.errorString().toStdString();
        return {};
    }
    // peek reads the first 1024 bytes without consuming them; a file whose "%PDF-" marker lies
    // further in is treated as no PDF.
    if (!file.peek(1024).contains("%PDF-")) {
        // An image of a format that has no reader here is named as one.
        if (const QString format = StampSource::UnreadableImageFormat(path); !format.isEmpty())
            error = prefix + "this system cannot read " + format.toStdString() + " images";
        else
            error = prefix + "it is no PDF document (it does not begin as one), nor an image or an Office document";
        return {};
    }
    // The Qt handle is closed before the host opens the same path itself.
    file.close();
    try {
        host::OpenOptions options;
        // With repair off, a damaged file raises PDDocDamaged instead of being opened in repaired
        // form, so the switch below can say it is damaged.
        options.allowRepair = false;
        return host::openDocument(host::pathFromText(name, host::PathSpecType::CString), options);
    } catch (const host::HostError& e) {
        switch (e.code()) {
        case host::errors::PDDocPassword:
            error = prefix + "it is encrypted and opens only with a password";
            break;
        case host::errors::PDDocDamaged:
            error = prefix + "it is damaged (" + e.what() + ")";
            break;
        default:
            error = prefix + e.what();
            break;
        }
    }
    // Reached only after a caught host error, with `error` already set by the switch.
    return {};
}

// Opens the source into the writer: a PDF as it is, other files converted.
// False with the message in `error`.
bool OpenSource(CPDFPdf& pdf, const QString& path, std::string& error)
{
    // Each convertible kind ends with the resulting document handed to the writer by SetPDDoc; a
    // null document from any opener or converter returns false, with the message left in `error`
    // by that opener.
    switch (StampSource::KindOf(path)) {
    case StampSource::Kind::Pdf: {
        const host::PDDoc doc = OpenPdf(path, error);
        if (doc.isNull())
            return false;
        pdf.SetPDDoc(doc, true);
        return true;
    }
    case StampSource::Kind::Unconvertible:
        error = StampSource::UnconvertibleReason(path);
        return false;
    case StampSource::Kind::Image: {
        const host::PDDoc doc = StampSource::ImageToPdf(path, error);
        if (doc.isNull())
            return false;
        pdf.SetPDDoc(doc, true);
        return true;
    }
    case StampSource::Kind::Office: {
        const host::PDDoc doc = StampSource::OfficeToPdf(path, error);
        if (doc.isNull())
            return false;
        pdf.SetPDDoc(doc, true);
        return true;
    }
    }
    // Reached only for a kind value outside the cases listed above.
    return false;
}

} // namespace

bool CStampPDF::PrepareStamp(const host::PDDoc& doc)
{
    // A failure to read the options returns at once, before any element exists, so there is
    // nothing to destroy.
    if (!ReadOptions())
        return false;
    mElement = std::make_unique<CPDFPdf>();
    auto* pdf = static_cast<CPDFPdf*>(mElement.get());
    // result keeps the common step's outcome, so a common failure that still lets the run continue
    // makes this return false even when the source page works.
    bool result = PrepareCommon(doc);
    // When the common step has stopped the run, this returns without the failure handling below.
    if (!mCanContinue)
        return false;
    mError = "Unknown Error";
    const std::string name = mOptions.name;
    // Stays true unless every check and both writer steps below succeed.
    bool failed = true;
    try {
        const QString path = UOrvindaleUtils::GetRelativePath(QString::fromStdString(mOptions.sourceFile));
        std::string error;
        // Each branch of this chain sets mError and stops there; only the last else can clear
        // `failed`.
        if (const std::string missing = StampSource::NotAFile(path); !missing.empty()) {
            mError = missing;
        } else if (!OpenSource(*pdf, path, error)) {
            mError = error;
        } else if (pdf->GetSecure() != 0) {
            mError = "Document cannot be modified. Please review security settings";
        } else if (mOptions.sourcePage <= 0 || mOptions.sourcePage > pdf->GetPageCount()) {
            mError = name + " is referencing a page that does not exist";
        } else {
            // Turned into a 0-based index, so source page 3 becomes index 2.
            pdf->SetSourcePageNum(mOptions.sourcePage - 1);
            // The scale option is a percentage: 150 gives a factor of 1.5 on both axes.
            mMatrix->SetScale(mOptions.scale / 100.0, mOptions.scale / 100.0);
            // The page content is built before its resources are inserted; a resource failure is
            // reported only for a page whose content was built.
            if (!pdf->CreatePageContent(mOptions.sourcePage - 1))
                mError = name + " is referencing a page that is corrupted";
            else if (!pdf->InsertResources())
                mError = name + " is referencing a page that has corrupted resources";
            else
                failed = false;
        }
    } catch (const host::HostError& e) {
        // A source the host opened but cannot read through: say what it met.
        mError = "Cannot use document " + UOrvindaleUtils::GetRelativePath(QString::fromStdString(mOptions.sourceFile)).toStdString() +
                 " as the stamp's page: it is damaged (" + e.what() + ")";
    }
    if (failed) {
        // A failure here both reports the error and stops the run, unlike a failed common step
        // that left mCanContinue set.
        Fail(mError);
        mCanContinue = false;
        result = false;
        DestroyPreparedStamp();
    }
    return result;
}
