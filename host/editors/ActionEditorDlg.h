// Base of the host's action editors: the dialog reads the action
// dictionary when it is made and writes it only through store(), which the
// presenter calls after OK.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "host/action_handlers.h"
#include "host/cos.h"
#include "host/pd.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class ActionEditorDlg : public QDialog {
public:
    ActionEditorDlg(QWidget* parent, const host::ActionEditRequest& request);
    // Writes what the dialog shows into the action dictionary.
    virtual void store() = 0;
    // Checks the entries again: OK is enabled while they can be kept.
    void refresh();

protected:
    // Connects OK and Cancel; OK is enabled while `valid` answers true.
    void setUpButtons(QDialogButtonBox* box, std::function<bool()> valid = {});
    // The same for a web address typed into `edit`: OK is enabled while it
    // can be kept, and `problem` says what is wrong with it.
    void setUpWebAddressButtons(QDialogButtonBox* box, QLineEdit* edit, QLabel* problem);

    host::PDDoc document() const;
    host::CosDoc cosDoc() const { return host::cosDocOf(m_dict); }
    // A text entry (string) of the dictionary, as UTF-8.
    QString textEntry(std::string_view key) const;
    void putText(std::string_view key, const QString& text);
    // An integer entry of the dictionary; 0 when it is missing or no integer.
    int32_t integerEntry(std::string_view key) const;
    // The path of the file specification under /F.
    QString fileEntry() const;
    // Puts /F as a file specification for `path`, relative to the
    // document's folder when `relative` and both are absolute.
    void putFile(const QString& path, bool relative);
    // Browse: a file dialog that fills `edit`.
    void browseInto(QLineEdit* edit, const QString& filter);

    host::CosObj m_dict;
    host::AVDoc* m_doc = nullptr;

private:
    QDialogButtonBox* m_buttons = nullptr;
    std::function<bool()> m_valid;
};

// One factory per kind (each in its own file).
using ActionEditorFactory = std::unique_ptr<ActionEditorDlg> (*)(QWidget*, const host::ActionEditRequest&);
std::unique_ptr<ActionEditorDlg> makeUriEditor(QWidget*, const host::ActionEditRequest&);
std::unique_ptr<ActionEditorDlg> makeFileActionEditor(QWidget*, const host::ActionEditRequest&);
std::unique_ptr<ActionEditorDlg> makeNamedActionEditor(QWidget*, const host::ActionEditRequest&);
std::unique_ptr<ActionEditorDlg> makeScriptEditor(QWidget*, const host::ActionEditRequest&);
std::unique_ptr<ActionEditorDlg> makeSubmitFormEditor(QWidget*, const host::ActionEditRequest&);
std::unique_ptr<ActionEditorDlg> makeResetFormEditor(QWidget*, const host::ActionEditRequest&);
std::unique_ptr<ActionEditorDlg> makeGoToEmbeddedEditor(QWidget*, const host::ActionEditRequest&);
std::unique_ptr<ActionEditorDlg> makeThreadEditor(QWidget*, const host::ActionEditRequest&);
std::unique_ptr<ActionEditorDlg> makeLayerStateEditor(QWidget*, const host::ActionEditRequest&);
