// Page files (see host/page_files.h): the file beside its target under a
// temporary name, the sources' pages written into it, and its placing.
#include "host/page_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/QPDFExc.hh>

#include "pd/source_file.h"
#include "pd/page_file_writing.h"
#include "pd/save_files.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace detail;

fs::path absoluteTarget(const ASPathName& path)
{
    if (path.isNull())
        raise(errors::PDDocSave, "no path");
    fs::path target(path.path());
    return target.is_relative() ? fs::absolute(target) : target;
}

// Raises PDPageRange for a page the source does not have; true when the
// pages need the general way (`formFields`: widgets come with their fields).
bool needGeneralWay(DocState& state, const std::vector<int>& pages, bool formFields = false)
{
    const int count = static_cast<int>(translateErrors(errors::PDBadObject, [&] { return state.pages().size(); }));
    for (int index : pages)
        if (index < 0 || index >= count)
            raise(errors::PDPageRange, "source page " + std::to_string(index) + " of " + std::to_string(count));
    return translateErrors(errors::PDBadObject,
                           [&] { return PageFileWriting::needsGeneralWay(state, pages, formFields); });
}

} // namespace

struct PageFileWriter::Impl {
    fs::path target;
    std::string temporary;
    int descriptor = -1;
    std::optional<FileOutput> output;
    std::optional<PageFileWriting> writing;

    // Runs a step of the writing; a failure leaves the file to be removed.
    template <typename Step>
    void run(Step step)
    {
        if (!writing)
            raise(errors::PDDocSave, target.string() + ": the file was not written to the end");
        try {
            step();
        } catch (const HostError&) {
            writing.reset();
            throw;
        } catch (const std::bad_alloc&) {
            writing.reset();
            raise(errors::OutOfMemory);
        } catch (const std::exception& failure) {
            writing.reset();
            // What qpdf could not read is the source's fault; the rest the file's.
            if (dynamic_cast<const QPDFExc*>(&failure) || dynamic_cast<const std::logic_error*>(&failure))
                raise(errors::PDBadObject, failure.what());
            raise(errors::PDDocSave, target.string() + ": " + failure.what());
        }
    }

    void removeTemporary()
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        temporary.clear();
    }
};

PageFileWriter::PageFileWriter(const ASPathName& path) : m_impl(std::make_unique<Impl>())
{
    m_impl->target = absoluteTarget(path);
    // A folder that is missing fails the temporary file's creation.
    m_impl->temporary = detail::temporaryPatternBeside(m_impl->target.string());
    m_impl->descriptor = createTemporary(m_impl->temporary, 0666);
    if (m_impl->descriptor < 0) {
        m_impl->temporary.clear();
        raise(errors::PDDocSave, m_impl->target.string() + ": " + std::strerror(errno));
    }
    // The temporary is there: a failure from here on removes it, as no
    // destructor will.
    try {
        m_impl->output.emplace(m_impl->descriptor);
        m_impl->writing.emplace(*m_impl->output);
    } catch (const std::bad_alloc&) {
        m_impl->writing.reset();
        m_impl->removeTemporary();
        raise(errors::OutOfMemory);
    } catch (...) {
        m_impl->writing.reset();
        m_impl->removeTemporary();
        throw;
    }
}

PageFileWriter::~PageFileWriter()
{
    m_impl->writing.reset();
    m_impl->removeTemporary();
}

PageFileResult PageFileWriter::addPages(const PDDoc& source, const std::vector<int>& pages,
                                        const SourceOptions& options)
{
    if (needGeneralWay(openState(source), pages, options.formFields))
        return PageFileResult::NotDirect;
    addCheckedPages(source, pages, options);
    return PageFileResult::Written;
}

void PageFileWriter::addCheckedPages(const PDDoc& source, const std::vector<int>& pages,
                                     const SourceOptions& options)
{
    DocState& state = openState(source);
    m_impl->run([&] {
        m_impl->writing->addPages(state, pages, options);
        // Pages whose objects were read from a file changed meanwhile are
        // not kept.
        detail::requireSourceFileUnchanged(state);
    });
}

PageFileResult PageFileWriter::finish(const std::vector<std::pair<std::string, std::string>>& info,
                                      const std::function<std::string(int attempt)>& next)
{
    m_impl->run([&] {
        m_impl->writing->finish(info);
        m_impl->output->flush();
    });
    m_impl->writing.reset();
    const int descriptor = m_impl->descriptor;
    m_impl->descriptor = -1;
    if (::close(descriptor) != 0) {
        const std::string reason = std::strerror(errno);
        m_impl->removeTemporary();
        raise(errors::PDDocSave, m_impl->target.string() + ": " + reason);
    }
    const std::string temporary = m_impl->temporary;
    m_impl->temporary.clear();
    // A temporary not placed is removed.
    for (int attempt = 2;; ++attempt) {
        if (tryPlacingWithoutReplacing(temporary, m_impl->target.string()))
            return PageFileResult::Written;
        const std::string another = next ? next(attempt) : std::string();
        if (another.empty())
            break;
        m_impl->target = absoluteTarget(ASPathName(another));
    }
    ::unlink(temporary.c_str());
    return PageFileResult::NameTaken;
}

std::string PageFileWriter::placedPath() const
{
    return m_impl->target.string();
}

int PageFileWriter::pageCount() const
{
    return m_impl->writing ? m_impl->writing->pageCount() : 0;
}

PageFileResult writePageFile(const PDDoc& source, const std::vector<int>& pages, const ASPathName& path,
                             const PageFileOptions& options)
{
    if (needGeneralWay(openState(source), pages))
        return PageFileResult::NotDirect;
    // A name taken now is answered before anything is written (the path as
    // given names the same entry as the absolute one the writer makes).
    struct stat status {};
    if (!path.isNull() && ::lstat(path.path().c_str(), &status) == 0)
        return PageFileResult::NameTaken;

    PageFileWriter writer(path);
    PageFileWriter::SourceOptions sourceOptions;
    sourceOptions.leaveOutAnnotSubtypes = options.leaveOutAnnotSubtypes;
    sourceOptions.outline = options.outline;
    writer.addCheckedPages(source, pages, sourceOptions);
    return writer.finish(options.info);
}

} // namespace host
