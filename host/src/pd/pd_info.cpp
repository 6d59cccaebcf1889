// Document-level facts: PDF version, information entries, page mode,
// permissions and security handler.
#include <array>
#include <cstdio>

#include "cos/cos_access.h"
#include "host/text.h"
#include "cos/cos_helpers.h"

namespace host {
namespace {

using detail::openState;
using detail::translateErrors;

PdfVersion parseVersion(const std::string& text)
{
    PdfVersion version;
    int major = 0;
    int minor = 0;
    // Needs both numbers and a positive major: "1.4" gives {1,4}, while "2" matches once and
    // leaves the default version.
    if (std::sscanf(text.c_str(), "%d.%d", &major, &minor) == 2 && major > 0) {
        version.major = major;
        version.minor = minor;
    }
    return version;
}

bool later(const PdfVersion& a, const PdfVersion& b)
{
    // Major decides first: 2.0 is later than 1.7; equal versions are not later.
    return a.major != b.major ? a.major > b.major : a.minor > b.minor;
}

// The page modes by their code; index = PageMode value.
constexpr std::array<const char*, 7> PageModeNames = {
    nullptr, "/UseNone", "/UseThumbs", "/UseOutlines", "/FullScreen", "/UseOC", "/UseAttachments",
};

} // namespace

PdfVersion pdfVersion(const PDDoc& doc)
{
    QPDF& qpdf = openState(doc).document();
    return translateErrors(errors::PDBadObject, [&] {
        PdfVersion version = parseVersion(qpdf.getPDFVersion());
        QPDFObjectHandle catalogVersion = qpdf.getRoot().getKey("/Version");
        if (catalogVersion.isName()) {
            // substr(1) drops the name's slash; the catalog wins only when strictly later, so
            // header 1.4 with /1.7 gives 1.7 and /1.3 is ignored.
            const PdfVersion fromCatalog = parseVersion(catalogVersion.getName().substr(1));
            if (later(fromCatalog, version))
                version = fromCatalog;
        }
        return version;
    });
}

std::string infoEntry(const PDDoc& doc, std::string_view key)
{
    CosObj info = documentInfoDict(doc);
    // Empty is answered for no /Info, a missing key or a non-string value alike, so absence cannot
    // be told from an empty string.
    if (info.isNull())
        return {};
    CosObj value = cosDictGet(info, key);
    return cosType(value) == CosType::String ? cosStringValue(value) : std::string();
}

std::string infoText(const PDDoc& doc, std::string_view key)
{
    return pdfTextToUtf8(infoEntry(doc, key));
}

void setInfoEntry(const PDDoc& doc, std::string_view key, std::string_view bytes)
{
    auto& state = openState(doc);
    QPDF& qpdf = state.document();
    translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle trailer = qpdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        // Without an /Info dictionary a removal does nothing, while a new value creates an
        // indirect dictionary and links it from the trailer.
        if (!info.isDictionary()) {
            if (bytes.empty())
                return;
            info = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        // Empty bytes remove the key, so an entry cannot be set to an empty string.
        if (bytes.empty())
            info.removeKey(detail::nameKey(key));
        else
            info.replaceKey(detail::nameKey(key), QPDFObjectHandle::newString(std::string(bytes)));
    });
    state.touch();
}

void setInfoText(const PDDoc& doc, std::string_view key, std::string_view utf8)
{
    setInfoEntry(doc, key, utf8ToPdfText(utf8));
}

PageMode pageMode(const PDDoc& doc)
{
    QPDF& qpdf = openState(doc).document();
    return translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle mode = qpdf.getRoot().getKey("/PageMode");
        if (mode.isName()) {
            // The search starts at 1 because index 0, DontCare, has no name; an unknown name also
            // yields DontCare.
            for (size_t code = 1; code < PageModeNames.size(); ++code) {
                if (mode.getName() == PageModeNames[code])
                    return static_cast<PageMode>(code);
            }
        }
        return PageMode::DontCare;
    });
}

void setPageMode(const PDDoc& doc, PageMode mode)
{
    const auto code = static_cast<size_t>(mode);
    // The mode is range-checked before the document is touched; DontCare removes /PageMode instead
    // of writing a name.
    if (code >= PageModeNames.size())
        raise(errors::BadParameter, "unknown page mode");
    auto& state = openState(doc);
    QPDF& qpdf = state.document();
    translateErrors(errors::PDBadObject, [&] {
        if (mode == PageMode::DontCare)
            qpdf.getRoot().removeKey("/PageMode");
        else
            qpdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName(PageModeNames[code]));
    });
    state.touch();
}

uint32_t documentPermissions(const PDDoc& doc)
{
    QPDF& qpdf = openState(doc).document();
    return translateErrors(errors::PDBadObject, [&]() -> uint32_t {
        // An unencrypted file, or one opened with the owner password, grants every permission.
        if (!qpdf.isEncrypted() || qpdf.ownerPasswordMatched())
            return permissions::All;
        // Open and Secure are always granted to an encrypted file opened by its user; each
        // permission qpdf allows then adds its own bit.
        uint32_t word = permissions::Open | permissions::Secure;
        if (qpdf.allowPrintLowRes())
            word |= permissions::Print;
        if (qpdf.allowPrintHighRes())
            word |= permissions::HighPrint;
        if (qpdf.allowModifyOther())
            word |= permissions::Edit;
        if (qpdf.allowExtractAll())
            word |= permissions::Copy;
        if (qpdf.allowModifyAnnotation())
            word |= permissions::EditNotes;
        if (qpdf.allowModifyForm())
            word |= permissions::FillAndSign;
        if (qpdf.allowAccessibility())
            word |= permissions::Accessible;
        if (qpdf.allowModifyAssembly())
            word |= permissions::DocAssembly;
        return word;
    });
}

namespace {

// The permission bit that answers each request this host defines.
struct PermissionRequestBit {
    int object;
    int operation;
    uint32_t bit;
};

// Only document-level requests appear; each pairs an object and operation with the permission bit
// that answers it.
constexpr PermissionRequestBit kPermissionRequests[] = {
    {permissionrequest::Document, permissionrequest::Modify, permissions::Edit},
    {permissionrequest::Document, permissionrequest::Copy, permissions::Copy},
    {permissionrequest::Document, permissionrequest::Accessible, permissions::Accessible},
    {permissionrequest::Document, permissionrequest::Assemble, permissions::DocAssembly},
};

} // namespace

int permissionRequest(const PDDoc& doc, int object, int operation)
{
    // Document+Copy, for example, answers from the Copy bit; a pair missing from the table gives
    // PermissionUnknownRequest.
    for (const auto& request : kPermissionRequests)
        if (request.object == object && request.operation == operation)
            return (documentPermissions(doc) & request.bit) ? PermissionGranted : PermissionDenied;
    return PermissionUnknownRequest;
}

bool hasSecurityData(const PDDoc& doc)
{
    QPDF& qpdf = openState(doc).document();
    return translateErrors(errors::PDBadObject, [&] { return qpdf.isEncrypted(); });
}

ASAtom securityHandler(const PDDoc& doc)
{
    QPDF& qpdf = openState(doc).document();
    return translateErrors(errors::PDBadObject, [&] {
        if (!qpdf.isEncrypted())
            return NullAtom;
        // The /Filter name loses its slash, so /Standard becomes the atom "Standard"; a missing or
        // non-name filter gives NullAtom.
        QPDFObjectHandle filter = qpdf.getTrailer().getKey("/Encrypt").getKey("/Filter");
        return filter.isName() ? atomFromString(filter.getName().substr(1)) : NullAtom;
    });
}

} // namespace host
