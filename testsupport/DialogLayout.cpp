#include "DialogLayout.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace testsupport {

namespace {

bool LayoutHolds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || LayoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

std::string NameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    return (name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name).toStdString();
}

void Collect(QWidget* parent, std::vector<std::string>& problems)
{
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->isWindow() || !LayoutHolds(parent->layout(), child))
            continue;
        if (!parent->rect().contains(child->geometry()))
            problems.push_back(NameOf(child) + " sticks out of " + NameOf(parent));
        const auto* label = qobject_cast<QLabel*>(child);
        const auto* button = qobject_cast<QPushButton*>(child);
        const QSize least = label && label->wordWrap()
                                ? QSize(0, label->heightForWidth(label->width()))
                                : (button ? QSize(button->fontMetrics().horizontalAdvance(button->text()),
                                                  button->fontMetrics().height())
                                          : child->minimumSizeHint());
        const bool scrolls = qobject_cast<QAbstractScrollArea*>(child) != nullptr;
        if (!scrolls && (child->width() < least.width() || child->height() < least.height()))
            problems.push_back(NameOf(child) + " is smaller than its content: " + std::to_string(child->width()) + "x"
                               + std::to_string(child->height()) + " for " + std::to_string(least.width()) + "x"
                               + std::to_string(least.height()));
        if (!scrolls)
            Collect(child, problems);
    }
}

} // namespace

std::vector<std::string> LayoutProblems(QWidget* parent)
{
    std::vector<std::string> problems;
    Collect(parent, problems);
    return problems;
}

bool ShowAndGrab(QWidget& dialog, const QString& name)
{
    dialog.show();
    QApplication::processEvents();
    const QString shot = QDir::cleanPath(QStringLiteral(ORVINDALE_BIN_DIR "/../tests/screenshots/%1.png").arg(name));
    QDir().mkpath(QFileInfo(shot).path());
    return dialog.grab().toImage().save(shot);
}

} // namespace testsupport
