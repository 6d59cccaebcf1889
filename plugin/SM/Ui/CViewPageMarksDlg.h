// The page-mark viewer: every mark of the front document as one row; Edit
// opens the page-mark dialog for each selected row, Delete takes rows out.
// Changes stay in the caller's entry list until the caller writes them.
#pragma once

#include <QList>
#include <QModelIndex>
#include <QVariant>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "SM/Engine/PageMarks/PageMarkFormat.h"

class QStandardItemModel;
class Ui_ViewPageMarksDlg;

// One listed mark: the five values, the 1-based page, the page count when
// the list was built, and the row's text.
using PageMarkEntry = QList<QVariant>;
using PageMarkEntries = QList<PageMarkEntry>;

namespace pagemark::entry {
constexpr int kPage = 5;
constexpr int kPageCount = 6;
constexpr int kListText = 7;

// "[<file name>] Page <page> - [<Title>]".
QString ListText(const QString& fileName, int page, const QString& title);
PageMarkEntry Make(const Record& mark, int pageCount);
Record RecordOf(const PageMarkEntry& entry);
} // namespace pagemark::entry

class CViewPageMarksDlg : public CHostModalDlg {
    Q_OBJECT
public:
    // The list stays the caller's; the viewer changes it in place.
    CViewPageMarksDlg(PageMarkEntries* entries, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CViewPageMarksDlg() override;

    void AddEntries(PageMarkEntries* entries);
    // The column-0 index of every selected row, top to bottom.
    QList<QModelIndex> GetEntriesSelection() const;

public slots:
    void doUpdateDlg();
    void doEditPageMark();
    void doDeletePageMark();
    void accept() override;
    void reject() override;

private:
    // The front document may have its marks changed; says why not when it
    // may not.
    bool MayChangeMarks() const;

    const std::unique_ptr<Ui_ViewPageMarksDlg> ui;
    QStandardItemModel* mModel;
    PageMarkEntries* mEntries = nullptr;
};
