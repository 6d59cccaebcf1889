// One contents entry edited by hand: its text and the link it carries (no
// link, a page of the document that receives the contents, a page of
// another PDF file, a file to open, or a web address), a page by number
// with its view or by named destination. OK writes every control back into
// the item's text and payload; Cancel writes nothing.
#pragma once

#include <QDialog>
#include <QStandardItem>
#include <memory>

#include "Platform/CString.h"

class CTocData;
class Ui_EditTOCDlg;

class CEditTOCDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kFilenameKey = "TOCEDITTYPE::Filename";
    static constexpr const char* kNoFileSelected = "No file has been selected";
    static constexpr const char* kNoNamedDests = "Selected file is missing named destinations";
    static constexpr const char* kFileNotOpened = "Selected file could not be opened";
    static constexpr const char* kNoFrontDocument = "No document is open";

    // `item` carries its payload at UTocUtils::kTocDataRole.
    CEditTOCDlg(QWidget* parent, QStandardItem* item, Qt::WindowFlags flags = {});
    ~CEditTOCDlg() override;

    void Save();

    std::unique_ptr<Ui_EditTOCDlg> mForm;

public slots:
    // The file picker for the kinds that name a file.
    void onDestButton();
    // The named-destination chooser, for the two page kinds.
    void onBrowse();
    // Any file when `allFiles` is not 0, else PDF files only.
    void openDialog(int allFiles);
    void doUpdate();
    void accept() override;
    void reject() override;

private:
    QStandardItem* mpItem;
    CTocData* mpData;
    // The destination name as bytes, exactly as the payload or the chooser
    // gave it; the label shows it as text.
    CString mNamedDest;
};
