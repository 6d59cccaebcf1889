// Documents and links the action tests share.
#pragma once

#include <functional>
#include <string>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "PdfFixtures.h"
#include "host/actions.h"
#include "host/pd.h"

namespace actiontest {

// The builder's document, opened by the host from memory.
host::PDDoc OpenBuilt(const testsupport::PdfBuilder& builder);

// The builder's document changed with qpdf by `edit` before the host opens
// it: for actions the plug-in never writes itself.
host::PDDoc OpenEdited(const testsupport::PdfBuilder& builder, const std::function<void(QPDF&)>& edit);

// With qpdf: a link on the page (0-based) whose /A is `action` (PDF syntax,
// or an object), made indirect; answers the action object.
QPDFObjectHandle AddLinkWithAction(QPDF& qpdf, int page, const std::string& action);
QPDFObjectHandle AddLinkWithAction(QPDF& qpdf, int page, QPDFObjectHandle action);

// Gives the action to a new link at the end of the page's annotations, so
// that a saved file keeps it; answers the link's index.
int AttachToNewLink(const host::PDDoc& doc, int page, const host::PDAction& action);

// The action of annotation `index` of the page, as the link reads it.
host::PDAction LinkAction(const host::PDDoc& doc, int page, int index);

} // namespace actiontest
