// The audit walks: every link of a document (or of one page) and every
// bookmark of its outline is tested with the link reports' link check, and
// each one that fails gets a row (page or title, description and reason,
// status) in the results table and its handle in the list beside it: row i
// and item i name the same object.
#pragma once

#include <QList>

#include <string>

#include "host/actions.h"
#include "host/cos.h"
#include "host/pd.h"

class QTableWidget;

// The objects of the rows: link annotations or bookmarks, by Cos object.
using AuditObjects = QList<host::CosObj>;

// `page` -1: every page.
void AuditAllLinks(const host::PDDoc& doc, long page, QTableWidget* table, AuditObjects* objects);
unsigned short AuditAllLinksOnThisPage(QTableWidget* table, const host::PDDoc& doc, long page,
                                       AuditObjects* objects);
void AuditBookmarks(const host::PDDoc& doc, QTableWidget* table, AuditObjects* objects);
// The description of an action in a row: "[page: N]", "[dest: name]",
// the file before either for another document, "[url: address]".
std::string AuditActionDescription(const host::PDAction& action);
