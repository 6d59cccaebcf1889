// Driving the link audit dialog through its widgets, for the tests that
// open it.
#pragma once

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <string>
#include <vector>

#include "DialogDriving.h"
#include "Vezavi/Ui/Audit/CAuditorDlg.h"

namespace linktest {

// The texts of the result table, row by row (its three columns).
inline std::vector<std::vector<std::string>> AuditRows(CAuditorDlg* dialog)
{
    auto* table = testsupport::Child<QTableWidget>(dialog, "auditTableWidget");
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows.push_back({table->item(r, 0)->text().toStdString(), table->item(r, 1)->text().toStdString(),
                        table->item(r, 2)->text().toStdString()});
    return rows;
}

// Chooses bad bookmarks or bad links and presses Find.
inline void AuditFind(CAuditorDlg* dialog, bool bookmarks)
{
    testsupport::Child<QRadioButton>(dialog, bookmarks ? "badBookmarksRadioButton" : "badLinksRadioButton")
        ->setChecked(true);
    testsupport::Child<QPushButton>(dialog, "findButton")->click();
}

} // namespace linktest
