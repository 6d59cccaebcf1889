// Asks how the file list of a several-files contents is sorted: by file
// name, path, title or subject, ascending or descending. The last choice is
// kept in the named settings "SortMasterDlgSettings" and offered again.
// The dialog sorts nothing itself; its opener reads the choice after OK.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_SortOptionsDlg;

class CSortOptionsDlg : public CHostModalDlg {
    Q_OBJECT
public:
    static constexpr const char* kSettingsName = "SortMasterDlgSettings";
    static constexpr const char* kSortByKey = "masterSortBy";
    static constexpr const char* kOrderKey = "masterOrder";

    explicit CSortOptionsDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CSortOptionsDlg() override;

    // Meaningful after OK: the sort key (CMasterTocComparator::ESortBy) and
    // the order (0 ascending, 1 descending); -1 for a list that showed no
    // item.
    int GetSortBy() const { return mSortBy; }
    int GetOrder() const { return mOrder; }

    // Takes the lists' choice and stores it under the settings name.
    void Save();

    std::unique_ptr<Ui_SortOptionsDlg> mForm;

public slots:
    void doUpdate() {}
    void accept() override;

private:
    int mSortBy = 0;
    int mOrder = 0;
    host::ASCab mSettings;
};
