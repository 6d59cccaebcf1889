// The audit walks: every link of a document (or of one page) and every
// bookmark of its outline is tested with the link reports' link check, and
// each one that fails gets a row (page or title, description and reason,
// status) in the results table and its handle in the list beside it: row i
// and item i name the same object.
#pragma once

#include <QList>

#include <string>

#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/pd.h"

class QTableWidget;

// The objects of the rows: link annotations or bookmarks, by Cos object.
using AuditObjects = QList<host::CosObj>;

// How an audit runs: the link check's settings, read once, and whether the
// walk shows its progress (and may be cancelled).
struct LinkAuditOptions {
    LinkReportSettings settings;
    bool showProgress = true;
};

// `page` -1: every page.
void AuditAllLinks(const host::PDDoc& doc, long page, QTableWidget* table, AuditObjects* objects,
                   const LinkAuditOptions& options);
unsigned short AuditAllLinksOnThisPage(QTableWidget* table, const host::PDDoc& doc, long page,
                                       AuditObjects* objects, const LinkReportSettings& settings);
void AuditBookmarks(const host::PDDoc& doc, QTableWidget* table, AuditObjects* objects,
                    const LinkAuditOptions& options);
// The description of an action in a row: "[page: N]", "[dest: name]",
// the file before either for another document, "[url: address]".
std::string AuditActionDescription(const host::PDAction& action);
