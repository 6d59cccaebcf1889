// Actions, view destinations and file specifications.
//
// An action is a Cos dictionary with /S, or a bare named destination (a
// string or a name) standing where an action may stand. A view destination
// is an explicit destination array [page /Fit ...], a named destination
// (string or name), or a dictionary holding one under /D. File
// specifications are a string or a dictionary with /F and /UF.
//
// Handles are values over the Cos object; the null object makes the null
// handle. Every change made here sets the document's needs-save flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/cos.h"
#include "host/files.h"
#include "host/pd.h"

namespace host {

class PDAction {
public:
    PDAction() = default;
    explicit PDAction(CosObj obj) : m_obj(std::move(obj)) {}
    const CosObj& cosObj() const { return m_obj; }
    bool isNull() const { return m_obj.isNull(); }
    bool operator==(const PDAction& other) const { return m_obj == other.m_obj; }

private:
    CosObj m_obj;
};

class PDViewDestination {
public:
    PDViewDestination() = default;
    explicit PDViewDestination(CosObj obj) : m_obj(std::move(obj)) {}
    const CosObj& cosObj() const { return m_obj; }
    bool isNull() const { return m_obj.isNull(); }
    bool operator==(const PDViewDestination& other) const { return m_obj == other.m_obj; }

private:
    CosObj m_obj;
};

class PDFileSpec {
public:
    PDFileSpec() = default;
    explicit PDFileSpec(CosObj obj) : m_obj(std::move(obj)) {}
    const CosObj& cosObj() const { return m_obj; }
    bool isNull() const { return m_obj.isNull(); }

private:
    CosObj m_obj;
};

// ---- Actions ----------------------------------------------------------------

// A dictionary, a string or a name makes an action; anything else the null
// action.
PDAction actionFromCosObj(const CosObj& obj);
// A dictionary with a name /S, or a bare named destination.
bool actionIsValid(const PDAction& action);
// The /S of an action dictionary; NullAtom for a bare named destination (no
// subtype-driven step applies to it). Raises PDBadObject for an invalid
// action.
ASAtom actionSubtype(const PDAction& action);
// A new indirect action of `subtype` in `doc`: a dictionary with /S only.
PDAction newAction(const PDDoc& doc, ASAtom subtype);
// A new indirect GoTo action in `actionDoc` whose /D is the explicit form
// of `dest`, resolved in `destDoc`. Raises BadParameter when the
// destination does not resolve.
PDAction newGoToAction(const PDDoc& actionDoc, const PDViewDestination& dest, const PDDoc& destDoc);
// The same for a new destination of `page`, a page of `doc`, with the
// shape createDestination gives `fit`, made straight into the action:
// what links made by the thousand use. A null page raises BadParameter.
PDAction newGoToPageAction(const PDDoc& doc, const PDPage& page, ASAtom fit, const ASFixedRect& rect, ASFixed zoom);
// Go-to actions by the thousand to one destination of a page, each as
// newGoToPageAction(doc, page, fit, rect, zoom) makes it: the destination's
// items are made once, and every action gets an array of its own holding
// them. Raises as newGoToPageAction does.
class PageGoToActions {
public:
    PageGoToActions(const PDDoc& doc, const PDPage& page, ASAtom fit, const ASFixedRect& rect, ASFixed zoom);
    PDAction make() const;

private:
    PDDoc m_doc;
    std::vector<QPDFObjectHandle> m_items;
};
// A new indirect action of `subtype` ("Launch", "GoToR") whose /F is `spec`.
PDAction newActionFromFileSpec(const PDDoc& doc, ASAtom subtype, const PDFileSpec& spec);
// Empties the action's dictionary and, when it is indirect, frees its
// object number (references to it read as null). Objects its entries
// referred to stay: they may be shared.
void destroyAction(const PDAction& action);
// The action followed by its /Next actions (a dictionary or an array of
// them), depth first, each action once. A chain that comes back on itself
// or grows past a million actions ends there.
std::vector<PDAction> actionChain(const PDAction& first);

// ---- File specifications ------------------------------------------------------

// A file specification dictionary {/Type /Filespec /F path} for `path`,
// written relative to the folder of `base` with "/" separators (as given
// when `base` is null). A path that is not ASCII also gets /UF.
PDFileSpec fileSpecFromPath(const PDDoc& doc, const ASPathName& path, const ASPathName& base = {});
PDFileSpec fileSpecFromCosObj(const CosObj& obj);
// A string, or a dictionary with a path under /UF, /F, /Unix or /DOS.
bool fileSpecIsValid(const PDFileSpec& spec);
// The device-independent path as UTF-8: /UF decoded as PDF text, else the
// bytes of /F (or of the string). Empty for an invalid specification.
std::string fileSpecPathText(const PDFileSpec& spec);
// The /F of an action; the null specification when there is none.
PDFileSpec actionFileSpec(const PDAction& action);
// The /URI of an action cut to `longest` bytes, with NUL bytes as blanks;
// none when the action has no /URI string.
std::optional<std::string> actionURI(const PDAction& action, size_t longest);

// ---- View destinations ---------------------------------------------------------

// Zoom written as null: keep the current magnification.
constexpr ASFixed NoZoom = static_cast<ASFixed>(0x80000000);

// The destination of an action as stored: /D of a GoTo or GoToR, or the
// bare named destination itself. Null for other actions.
PDViewDestination actionDestination(const PDAction& action);
// An explicit destination. A name or string is looked up among the named
// destinations of `doc` (the /Names /Dests tree, then the catalog /Dests), a
// dictionary gives its /D. The null destination when it does not resolve.
PDViewDestination resolveDestination(const PDViewDestination& dest, const PDDoc& doc);
// The resolved destination of a GoTo, or the explicit destination of a
// GoToR as written (a remote name is never looked up in this document).
PDViewDestination resolveActionDestination(const PDAction& action, const PDDoc& doc);
// An explicit destination array: a page dictionary or an integer page,
// then a fit name.
bool destinationIsValid(const PDViewDestination& dest);

// The page of `doc` a GoTo action (a link's /Dest reads as one) leads to,
// looked at before anything is resolved: its destination, explicit or a
// name of `doc`, names its page first. Answers the 0-based page, or
// GoToNoPage when that entry is no page of `doc` (null, say, where a copy
// left out the page it named), or GoToNotJudged when there is nothing to
// judge: another action, a name `doc` does not hold, an integer page.
constexpr int GoToNoPage = -1;
constexpr int GoToNotJudged = -2;
int goToPage(const PDAction& action, const PDDoc& doc);

struct DestinationAttributes {
    // 0-based; an integer page is taken as it stands (remote and scratch
    // documents). -1 for a page dictionary that is not a page of the
    // document asked about.
    int page = 0;
    ASAtom fit = NullAtom;
    // Missing or null coordinates read as 0.
    ASFixedRect rect{};
    ASFixed zoom = NoZoom;
};
// Raises BadParameter for an invalid destination.
DestinationAttributes destinationAttributes(const PDViewDestination& dest, const PDDoc& doc);

// A new explicit destination (a direct array in `doc`) with the shape of
// its fit: [p /XYZ left top zoom|null], [p /FitH top], [p /FitV left],
// [p /Fit], [p /FitB], [p /FitR left bottom right top], [p /FitBH top],
// [p /FitBV left]. The page is `page`'s dictionary, or the integer
// `pageNumber` when `page` is null. An unknown fit raises BadParameter.
PDViewDestination createDestination(const PDDoc& doc, const PDPage& page, ASAtom fit, const ASFixedRect& rect,
                                    ASFixed zoom, int pageNumber);

} // namespace host
