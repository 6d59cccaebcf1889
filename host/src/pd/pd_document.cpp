// Documents: open, create, close, flags and observers.
#include <filesystem>

#include <qpdf/QPDFExc.hh>

#include "cos/cos_helpers.h"
#include "pd/pd_input.h"
#include "pd/source_file.h"

namespace host {
namespace {

using detail::openState;

// Wraps an opened qpdf in a new DocState. The path is empty for documents from memory or created
// here, and fileInMemory records whether the source bytes are all held in memory.
PDDoc adopt(std::shared_ptr<QPDF> qpdf, std::string path, bool fileInMemory)
{
    auto state = std::make_shared<detail::DocState>(std::move(qpdf));
    state->path = std::move(path);
    state->fileInMemory = fileInMemory;
    return PDDoc(state);
}

std::shared_ptr<QPDF> newQpdf(const OpenOptions& options)
{
    auto qpdf = std::make_shared<QPDF>();
    // Recovery of a damaged file is attempted only when the caller allows repair.
    qpdf->setSuppressWarnings(true);
    qpdf->setAttemptRecovery(options.allowRepair);
    return qpdf;
}

// Opens with `process`, mapping qpdf's failures to the host's codes.
// Memory that ran out while it read (qpdf may catch the allocation that
// failed and go on to call the file damaged) is said as such.
template <typename Process>
void processGuarded(const std::string& name, Process&& process)
{
    // Comparing the run-out count before and after tells whether an allocation failed while
    // reading, even when qpdf caught it and reported the file as damaged instead.
    const unsigned runOutsBefore = memoryRunOuts();
    try {
        process();
    } catch (const QPDFExc& error) {
        if (memoryRunOuts() != runOutsBefore)
            raise(errors::OutOfMemory);
        switch (error.getErrorCode()) {
        case qpdf_e_password:
            raise(errors::PDDocPassword, name);
        case qpdf_e_damaged_pdf:
            // Password failures carry only the name, while damage and other open failures append
            // qpdf's detail message.
            raise(errors::PDDocDamaged, name + ": " + error.getMessageDetail());
        default:
            raise(errors::PDDocOpen, name + ": " + error.getMessageDetail());
        }
    } catch (const HostError&) {
        // Errors already raised with a host code pass through unchanged.
        throw;
    } catch (const std::exception& error) {
        if (isOutOfMemory(error) || memoryRunOuts() != runOutsBefore)
            raise(errors::OutOfMemory);
        raise(errors::PDDocOpen, name + ": " + error.what());
    }
}

} // namespace

PDDoc openDocument(const ASPathName& path, const OpenOptions& options)
{
    std::error_code error;
    // The error_code overload keeps a failing status call from throwing; any such error is
    // reported as file not found.
    const auto status = std::filesystem::status(path.path(), error);
    if (error || !std::filesystem::exists(status))
        raise(errors::FileNotFound, path.path());
    // A FIFO or a device would block the reader or never end.
    if (!std::filesystem::is_regular_file(status))
        raise(errors::PDDocOpen, path.path() + " is not a regular file");
    auto qpdf = newQpdf(options);
    bool inMemory = false;
    processGuarded(path.path(), [&] {
        std::shared_ptr<InputSource> input = detail::openDocumentInput(path.path());
        // The flag is set inside the guarded lambda and read after it, once the input has been
        // opened and processed.
        inMemory = detail::inputInMemory(*input);
        qpdf->processInputSource(std::move(input), options.password.empty() ? nullptr : options.password.c_str());
    });
    // The state keeps the absolute form of the path.
    PDDoc doc = adopt(std::move(qpdf), std::filesystem::absolute(path.path()).string(), inMemory);
    // Only a file read as needed, above the memory read limit, is held through holdSourceFile; a
    // file read whole no longer needs it.
    if (!inMemory)
        detail::holdSourceFile(*doc.state(), path.path());
    return doc;
}

PDDoc openDocumentFromMemory(std::string bytes, const std::string& name, const OpenOptions& options)
{
    auto qpdf = newQpdf(options);
    // qpdf reads the bytes lazily: its input keeps them.
    auto data = std::make_shared<const std::string>(std::move(bytes));
    processGuarded(name, [&] {
        qpdf->processInputSource(detail::memoryDocumentInput(name, std::move(data)),
                                 options.password.empty() ? nullptr : options.password.c_str());
    });
    return adopt(std::move(qpdf), std::string(), true);
}

PDDoc createDocument()
{
    auto qpdf = std::make_shared<QPDF>();
    qpdf->setSuppressWarnings(true);
    qpdf->emptyPDF();
    // Setting the catalog /Version makes pdfVersion, which takes the later of header and catalog,
    // report at least 1.7 for a new document.
    qpdf->getRoot().replaceKey("/Version", QPDFObjectHandle::newName("/1.7"));
    return adopt(std::move(qpdf), std::string(), true);
}

void closeDocument(const PDDoc& doc)
{
    // A handle without a state is ignored.
    if (doc.state())
        doc.state()->close();
}

bool isDocumentOpen(const PDDoc& doc)
{
    // A document counts as open only while it has a state that still holds its qpdf.
    return doc.state() && doc.state()->qpdf;
}

CosDoc cosDocOf(const PDDoc& doc)
{
    openState(doc);
    return CosDoc(doc.state());
}

PDDoc pdDocOf(const CosDoc& doc)
{
    // Checks the state directly, raising PDBadObject when the document is not open.
    if (!doc.state() || !doc.state()->qpdf)
        raise(errors::PDBadObject, "the document is not open");
    return PDDoc(doc.state());
}

ASPathName documentPath(const PDDoc& doc)
{
    return ASPathName(openState(doc).path);
}

void setDocumentSaveFolder(const PDDoc& doc, const std::string& folder) { openState(doc).saveFolder = folder; }

std::string documentSaveFolder(const PDDoc& doc) { return openState(doc).saveFolder; }

CosObj documentCatalog(const PDDoc& doc)
{
    QPDF& qpdf = openState(doc).document();
    // Failures while reading the catalog are reported as PDBadObject.
    return detail::translateErrors(errors::PDBadObject, [&] { return CosObj(qpdf.getRoot()); });
}

CosObj documentInfoDict(const PDDoc& doc)
{
    QPDF& qpdf = openState(doc).document();
    return detail::translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle info = qpdf.getTrailer().getKey("/Info");
        // A missing or non-dictionary /Info gives a null CosObj rather than an error.
        return info.isDictionary() ? CosObj(info) : CosObj();
    });
}

uint32_t documentFlags(const PDDoc& doc)
{
    return openState(doc).flags;
}

void setDocumentFlags(const PDDoc& doc, uint32_t flags)
{
    // Bits are only added here: flags 0b01 set with 0b10 become 0b11, and removing bits goes
    // through clearDocumentFlags.
    openState(doc).flags |= flags;
}

void clearDocumentFlags(const PDDoc& doc, uint32_t flags)
{
    openState(doc).flags &= ~flags;
}

uint64_t documentChangeCount(const PDDoc& doc)
{
    return openState(doc).changeCount;
}

int addDocumentObserver(const PDDoc& doc, DocObserver observer)
{
    auto& state = openState(doc);
    // Ids come from a per-document counter that only grows, so an id is not handed out twice
    // within one state.
    const int id = state.nextObserverId++;
    state.observers.emplace_back(id, std::move(observer));
    return id;
}

void removeDocumentObserver(const PDDoc& doc, int id)
{
    // Removing from a closed document, or with an unknown id, changes nothing.
    if (!isDocumentOpen(doc))
        return;
    auto& observers = doc.state()->observers;
    std::erase_if(observers, [id](const auto& entry) { return entry.first == id; });
}

} // namespace host
