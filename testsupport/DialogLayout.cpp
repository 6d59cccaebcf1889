#include "DialogLayout.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>

namespace testsupport {
namespace {

std::string nameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    return (name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name).toStdString();
}

std::string sizeText(const QSize& size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

bool layoutHolds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || layoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

// The widgets a layout places inside `parent` and shows.
std::vector<QWidget*> placedChildren(QWidget* parent)
{
    std::vector<QWidget*> placed;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow() && layoutHolds(parent->layout(), child))
            placed.push_back(child);
    return placed;
}

// The size the widget's text (or content) needs; empty when it has none to
// check.
QSize leastSize(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->wordWrap())
            return {0, label->heightForWidth(label->width())};
        return label->minimumSizeHint();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // A button needs its text, not the style's usual button width.
        if (button->text().isEmpty())
            return button->minimumSizeHint();
        const QFontMetrics metrics(button->font());
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        return {metrics.horizontalAdvance(button->text()) + margin, metrics.height()};
    }
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))
        return widget->sizeHint();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Its longest entry shows whole.
        if (combo->sizeAdjustPolicy() != QComboBox::AdjustToMinimumContentsLengthWithIcon)
            return {combo->sizeHint().width(), combo->minimumSizeHint().height()};
    }
    return widget->minimumSizeHint();
}

// Where a label's text is drawn, in `frame`'s coordinates; empty for a
// label without text.
QRect textArea(const QLabel* label, const QWidget* frame)
{
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return {};
    int flags = int(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect inside = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    QString text = label->text();
    if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text))
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    const QRect drawn = QFontMetrics(label->font()).boundingRect(inside, flags, text).intersected(label->rect());
    return QRect(label->mapTo(frame, drawn.topLeft()), drawn.size());
}

// The resource files of the plug-in's .qrc lists (":/prefix/file" -> the
// file in the source tree), read once.
const QHash<QString, QString>& sourceResources()
{
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> found;
        static const QRegularExpression prefix(QStringLiteral("<qresource[^>]*prefix=\"([^\"]*)\""));
        static const QRegularExpression entry(QStringLiteral("<file(?:\\s+alias=\"([^\"]*)\")?\\s*>([^<]+)</file>"));
        QDirIterator lists(QStringLiteral(ORVINDALE_SOURCE_DIR "/plugin"), {QStringLiteral("*.qrc")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (lists.hasNext()) {
            QFile list(lists.next());
            if (!list.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(list.readAll());
            const QString folder = QFileInfo(list.fileName()).path();
            // One prefix a list, as the plug-in's lists have.
            const QString root = prefix.match(text).captured(1);
            for (auto it = entry.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch file = it.next();
                const QString name = file.captured(1).isEmpty() ? file.captured(2).trimmed() : file.captured(1);
                found.insert(QStringLiteral(":") + QDir::cleanPath(root + QLatin1Char('/') + name),
                             folder + QLatin1Char('/') + file.captured(2).trimmed());
            }
        }
        return found;
    }();
    return files;
}

// A picture a style sheet names: from the resources the program holds,
// else (a test program that does not link a module's resources) from the
// plug-in's source tree, so that the check sees every banner's picture.
QSize loadedPictureSize(const QString& path)
{
    QSize size = QPixmap(path).size();
    if (size.isEmpty() && path.startsWith(QLatin1Char(':')))
        size = QPixmap(sourceResources().value(QDir::cleanPath(path))).size();
    return size;
}

// The picture a widget's style sheet paints as its background, in its own
// coordinates; empty when it paints none.
QRect styleSheetPicture(const QWidget* widget, QSize* pictureSize = nullptr)
{
    static const QRegularExpression url(QStringLiteral("url\\(\\s*['\"]?([^)'\"]+)['\"]?\\s*\\)"));
    const QString sheet = widget->styleSheet();
    const QRegularExpressionMatch match = url.match(sheet);
    if (!match.hasMatch())
        return {};
    const QSize size = loadedPictureSize(match.captured(1).trimmed());
    if (pictureSize)
        *pictureSize = size;
    if (size.isEmpty())
        return {};
    // The CSS position keywords; with none the picture sits top left, with
    // only a horizontal one it is centred vertically.
    const QString lower = sheet.toLower();
    const bool right = lower.contains(QLatin1String("right")), top = lower.contains(QLatin1String("top")),
               bottom = lower.contains(QLatin1String("bottom"));
    const bool positioned = right || top || bottom || lower.contains(QLatin1String("left")) ||
                            lower.contains(QLatin1String("center"));
    const int x = right ? widget->width() - size.width() : 0;
    const int y = !positioned || top ? 0 : bottom ? widget->height() - size.height()
                                                  : (widget->height() - size.height()) / 2;
    return QRect(QPoint(x, y), size).intersected(widget->rect());
}

// Text over the picture a widget's style sheet paints.
void checkPicture(QWidget* widget, std::vector<std::string>& problems)
{
    QSize size;
    const QRect picture = styleSheetPicture(widget, &size);
    if (picture.isEmpty())
        return;
    if (widget->height() < size.height() || widget->width() < size.width())
        problems.push_back("the picture of " + nameOf(widget) + " is cut: " + sizeText(size) + " in " +
                           sizeText(widget->size()));
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        const QRect text = textArea(label, widget);
        if (label->isVisible() && text.intersects(picture))
            problems.push_back(nameOf(label) + " runs over the picture of " + nameOf(widget) + ": text to x " +
                               std::to_string(text.right()) + ", picture from x " + std::to_string(picture.left()));
    }
}

// Text over a label's picture elsewhere in the dialog.
void checkPixmapLabels(QWidget* dialog, std::vector<std::string>& problems)
{
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    for (QLabel* picture : labels) {
        if (!picture->isVisible() || picture->pixmap().isNull())
            continue;
        const QRect pictureArea(picture->mapTo(dialog, QPoint()), picture->size());
        for (QLabel* text : labels)
            if (text != picture && text->isVisible() && textArea(text, dialog).intersects(pictureArea))
                problems.push_back(nameOf(text) + " runs over the picture " + nameOf(picture));
    }
}

void collectProblems(QWidget* parent, std::vector<std::string>& problems)
{
    const std::vector<QWidget*> placed = placedChildren(parent);
    for (size_t i = 0; i < placed.size(); ++i) {
        QWidget* child = placed[i];
        if (!parent->rect().contains(child->geometry()))
            problems.push_back(nameOf(child) + " sticks out of " + nameOf(parent));
        const bool scrolls = qobject_cast<QAbstractScrollArea*>(child) != nullptr;
        const QSize least = leastSize(child);
        if (!scrolls && (child->width() < least.width() || child->height() < least.height()))
            problems.push_back(nameOf(child) + " is smaller than its content: " + sizeText(child->size()) + " for " +
                               sizeText(least));
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (child->geometry().intersects(placed[j]->geometry()))
                problems.push_back(nameOf(child) + " overlaps " + nameOf(placed[j]));
        if (!scrolls)
            collectProblems(child, problems);
    }
}

} // namespace

std::vector<std::string> layoutProblems(QWidget* dialog)
{
    std::vector<std::string> problems;
    collectProblems(dialog, problems);
    // Banners are found wherever they are, placed by a layout or by hand.
    checkPicture(dialog, problems);
    for (QWidget* widget : dialog->findChildren<QWidget*>())
        if (widget->isVisible() && !widget->isWindow())
            checkPicture(widget, problems);
    checkPixmapLabels(dialog, problems);
    return problems;
}

std::vector<std::string> layoutProblemsAtEverySize(QWidget* dialog, const QString& name)
{
    std::vector<std::string> problems;
    const auto checkAt = [&](const char* where, const QString& shot) {
        QApplication::processEvents();
        if (!name.isEmpty())
            saveScreenshot(dialog, shot);
        for (const std::string& problem : layoutProblems(dialog))
            problems.push_back(std::string(where) + ": " + problem);
    };
    const QSize given = dialog->size();
    checkAt("at its size", name);
    // A window cannot be made smaller than its least size; asking for less
    // gives that.
    dialog->resize(1, 1);
    checkAt("at the smallest size", name + QStringLiteral("-smallest"));
    dialog->resize(given);
    QApplication::processEvents();
    return problems;
}

bool saveScreenshot(QWidget* widget, const QString& name)
{
    const QString path = QStringLiteral(ORVINDALE_BIN_DIR "/../tests/screenshots/%1.png").arg(name);
    QDir().mkpath(QFileInfo(path).path());
    return widget->grab().toImage().save(path);
}

} // namespace testsupport
