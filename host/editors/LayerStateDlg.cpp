// "SetOCGState": what the action does to each of the document's layers.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <vector>

#include "ActionEditorDlg.h"
#include "host/text.h"
#include "ui_LayerStateDlg.h"

namespace {

// The list's entries; index 0 leaves the layer out of the action.
constexpr const char* kStates[] = {"Unchanged", "ON", "OFF", "Toggle"};
// Shown titles in the same order as kStates, so a combo box index selects from both arrays.
constexpr const char* kStateTitles[] = {"Unchanged", "On", "Off", "Toggle"};

// Edits /State and /PreserveRB, with one table row per layer dictionary found in the catalog's
// /OCProperties /OCGs.
class LayerStateDlg : public ActionEditorDlg {
public:
    LayerStateDlg(QWidget* parent, const host::ActionEditRequest& request) : ActionEditorDlg(parent, request)
    {
        ui.setupUi(this);
        // If /OCProperties is not a dictionary, or /OCGs is not an array, m_layers stays empty and
        // OK remains disabled.
        const host::CosObj properties = host::cosDictGet(host::documentCatalog(document()), "OCProperties");
        const host::CosObj groups = host::cosType(properties) == host::CosType::Dictionary
                                        ? host::cosDictGet(properties, "OCGs")
                                        : host::cosNewNull();
        // Entries that are not dictionaries are skipped, so a row number indexes m_layers, not
        // /OCGs.
        for (int i = 0, n = host::cosType(groups) == host::CosType::Array ? host::cosArrayLength(groups) : 0; i < n; ++i)
            if (host::cosType(host::cosArrayGet(groups, i)) == host::CosType::Dictionary)
                m_layers.push_back(host::cosArrayGet(groups, i));
        ui.layersTableWidget->setColumnCount(2);
        ui.layersTableWidget->setHorizontalHeaderLabels({QStringLiteral("Layer"), QStringLiteral("State")});
        ui.layersTableWidget->horizontalHeader()->setStretchLastSection(true);
        ui.layersTableWidget->setRowCount(static_cast<int>(m_layers.size()));
        for (int row = 0; row < static_cast<int>(m_layers.size()); ++row) {
            const host::CosObj name = host::cosDictGet(m_layers[row], "Name");
            // A layer without a string /Name is titled by its row, counted from one: row 0 is
            // "Layer 1".
            auto* item = new QTableWidgetItem(
                host::cosType(name) == host::CosType::String
                    ? QString::fromStdString(host::pdfTextToUtf8(host::cosStringValue(name)))
                    : QStringLiteral("Layer %1").arg(row + 1));
            // The title is read-only; only the state combo box in column 1 can change.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            ui.layersTableWidget->setItem(row, 0, item);
            // Each box starts at index 0, Unchanged, until load() sets it from /State.
            auto* state = new QComboBox(ui.layersTableWidget);
            for (const char* title : kStateTitles)
                state->addItem(QString::fromLatin1(title));
            ui.layersTableWidget->setCellWidget(row, 1, state);
        }
        // Must come after the boxes exist, since it sets their indexes.
        load();
        const host::CosObj preserve = host::cosDictGet(m_dict, "PreserveRB");
        // Checked unless /PreserveRB is an explicit false; a missing or non-boolean entry counts
        // as true.
        ui.radioGroupsCheckBox->setChecked(host::cosType(preserve) != host::CosType::Boolean ||
                                           host::cosBooleanValue(preserve));
        setUpButtons(ui.buttonBox, [this] { return !m_layers.empty(); });
    }

    // Groups rows by state in kStates order; Unchanged rows are left out. For example, A On, B Off
    // and C On give [/ON A C /OFF B]. /State is written even when it ends up empty.
    void store() override
    {
        const host::CosDoc doc = cosDoc();
        host::CosObj state = host::cosNewArray(doc, false);
        int at = 0;
        for (int s = 1; s < static_cast<int>(std::size(kStates)); ++s) {
            bool named = false;
            for (int row = 0; row < static_cast<int>(m_layers.size()); ++row) {
                if (stateBox(row)->currentIndex() != s)
                    continue;
                // The state's name goes in once, before the first layer that has it.
                if (!named)
                    host::cosArrayPut(state, at++, host::cosNewName(doc, false, host::atomFromString(kStates[s])));
                named = true;
                // The layer object from /OCGs itself is stored, so that load()'s equality test
                // finds it on the next edit.
                host::cosArrayPut(state, at++, m_layers[row]);
            }
        }
        // Replaces any previous /State whole.
        host::cosDictPut(m_dict, "State", state);
        host::cosDictPut(m_dict, "PreserveRB", host::cosNewBoolean(doc, false, ui.radioGroupsCheckBox->isChecked()));
    }

private:
    // The combo box set on each row by the constructor.
    QComboBox* stateBox(int row) const { return static_cast<QComboBox*>(ui.layersTableWidget->cellWidget(row, 1)); }

    // /State: a state name, then the layers it applies to, and so on.
    void load()
    {
        // Walks the array keeping the last name seen; a name outside kStates resets it to 0, so
        // the layers after it show Unchanged.
        const host::CosObj state = host::cosDictGet(m_dict, "State");
        int current = 0;
        for (int i = 0, n = host::cosType(state) == host::CosType::Array ? host::cosArrayLength(state) : 0; i < n; ++i) {
            const host::CosObj entry = host::cosArrayGet(state, i);
            if (host::cosType(entry) == host::CosType::Name) {
                const std::string_view name = host::atomToString(host::cosNameValue(entry));
                current = 0;
                for (int s = 1; s < static_cast<int>(std::size(kStates)); ++s)
                    if (name == kStates[s])
                        current = s;
                continue;
            }
            // Entries that match no listed layer are ignored; a layer named twice keeps the later
            // state.
            for (int row = 0; row < static_cast<int>(m_layers.size()); ++row)
                if (m_layers[row] == entry)
                    stateBox(row)->setCurrentIndex(current);
        }
    }

    Ui::LayerStateDlg ui;
    // The layer dictionaries in row order; store() writes these same objects.
    std::vector<host::CosObj> m_layers;
};

} // namespace

std::unique_ptr<ActionEditorDlg> makeLayerStateEditor(QWidget* parent, const host::ActionEditRequest& request)
{
    return std::make_unique<LayerStateDlg>(parent, request);
}
