/*
 * Edits the heading settings loaded from the cabinet into mBuilder. Each row opens the criteria
 * dialog on its level or clears it. doUpdate refreshes the captions and enables the rows by how
 * many levels are defined, and OK writes the copy back to the cabinet. OK and Cancel both schedule
 * the dialog's deletion and show its parent.
 */
#include "TOC/Ui/CSetHeadingLevelsDlg.h"

#include "Services/Widgets/ElidedLabel.h"
#include "ui_CSetHeadingLevelsDlg.h"

#include <QPointer>

#include "Services/RectangleSelectionTool.h"
#include "TOC/Ui/CSelLevelAtribDlg.h"

namespace {

// One row's widgets, so doUpdate can handle the five rows in a loop.
struct LevelRow {
    QPushButton* button;
    QLabel* label;
    QPushButton* clear;
};

} // namespace

CSetHeadingLevelsDlg::CSetHeadingLevelsDlg(QWidget* parent, host::ASCab* cabinet, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_SetHeadingLevelsDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    lSelLevelAtribDlg = nullptr;
    mpCabinet = cabinet;
    mBuilder.LoadFromASCab(mpCabinet);
    ui->textOnlyCheckBox->setChecked(mBuilder.mTextOnly);
    doUpdate();
}

CSetHeadingLevelsDlg::~CSetHeadingLevelsDlg() = default;

void CSetHeadingLevelsDlg::OpenLevel(int index)
{
    CLevelEntry& level = mBuilder.mLevels[index];
    const int32_t typeBefore = level.mType;
    // The level is marked in use under its own index while its criteria are edited. Confirming
    // keeps that, and cancelling puts the old type back, so a cleared level 3 goes from -1 to 2,
    // and back to -1 on Cancel.
    level.mType = index;
    auto* criteria = new CSelLevelAtribDlg(this, {}, &level);
    lSelLevelAtribDlg = criteria;
    connect(criteria, &QDialog::accepted, this, &CSetHeadingLevelsDlg::doUpdate);
    // A level the user did not confirm is no more in use than it was.
    QPointer<CSetHeadingLevelsDlg> self = this;
    // The restore happens only while this dialog still exists.
    connect(criteria, &QDialog::rejected, this, [self, index, typeBefore] {
        if (self)
            self->mBuilder.mLevels[index].mType = typeBefore;
    });
    if (isModal()) {
        // Hiding a dialog that runs its own loop would end it: the criteria
        // dialog runs modally over this one instead.
        criteria->exec();
        return;
    }
    criteria->show();
    hide();
}

void CSetHeadingLevelsDlg::ClearLevel(int index)
{
    // -1 marks the level as unused, and the enabling in doUpdate follows from that.
    mBuilder.mLevels[index].mType = -1;
    doUpdate();
}

void CSetHeadingLevelsDlg::LevelCaptions()
{
    QLabel* labels[] = {ui->level1Label, ui->level2Label, ui->level3Label, ui->level4Label, ui->level5Label};
    for (int i = 0; i < CHeadingsBuilder::kLevelCount; ++i)
        UOrvindaleUtils::ShowElided(labels[i],
                                    QString::fromUtf8(static_cast<const char*>(mBuilder.mLevels[i].GetCaption())),
                                    Qt::ElideRight);
}

void CSetHeadingLevelsDlg::doUpdate()
{
    LevelCaptions();
    const int count = mBuilder.GetNumberOfLevels();
    const LevelRow rows[] = {{ui->level1Button, ui->level1Label, ui->clear1Button},
                             {ui->level2Button, ui->level2Label, ui->clear2Button},
                             {ui->level3Button, ui->level3Label, ui->clear3Button},
                             {ui->level4Button, ui->level4Label, ui->clear4Button},
                             {ui->level5Button, ui->level5Label, ui->clear5Button}};
    for (int k = 1; k <= CHeadingsBuilder::kLevelCount; ++k) {
        const LevelRow& row = rows[k - 1];
        // Level 1's button and caption are always live.
        if (k > 1) {
            // A level's button is live once every level before it is defined. With two levels
            // defined, buttons 1 to 3 are live, and captions and clear buttons 1 and 2.
            row.button->setEnabled(count >= k - 1);
            row.label->setEnabled(count >= k);
        }
        row.clear->setEnabled(count >= k);
    }
}

void CSetHeadingLevelsDlg::Save()
{
    mBuilder.mTextOnly = ui->textOnlyCheckBox->isChecked();
    mBuilder.SaveToASCab(mpCabinet);
}

void CSetHeadingLevelsDlg::accept()
{
    Save();
    // deleteLater only schedules the deletion for the event loop, so the rest of this method still
    // runs on a live object.
    deleteLater();
    QDialog::accept();
    if (parentWidget())
        parentWidget()->show();
}

void CSetHeadingLevelsDlg::reject()
{
    // Closes without Save, so the cabinet keeps what it had.
    deleteLater();
    QDialog::reject();
    if (parentWidget())
        parentWidget()->show();
}
