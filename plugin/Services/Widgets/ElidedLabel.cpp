#include "Services/Widgets/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QVariant>

namespace UOrvindaleUtils {
namespace {

constexpr const char* kFullText = "orvindaleFullText";
constexpr const char* kElideMode = "orvindaleElideMode";
// A label without a least width of its own keeps room for this many
// average characters.
constexpr int kLeastCharacters = 16;

// A hidden label holds its whole text (its width is not known yet, and it
// does not size the dialog: its least width is its own); shown, the part
// that fits.
void Elide(QLabel* label)
{
    const QString full = label->property(kFullText).toString();
    if (!label->isVisible()) {
        if (label->text() != full)
            label->setText(full);
        return;
    }
    const auto mode = static_cast<Qt::TextElideMode>(label->property(kElideMode).toInt());
    const auto show = [&](int room) {
        const QString shown = label->fontMetrics().elidedText(full, mode, qMax(room, 0));
        if (label->text() != shown)
            label->setText(shown);
    };
    // A framed label without an indent of its own keeps half an "x" beside
    // its text.
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin() : 0;
    int room = label->contentsRect().width() - 2 * label->margin() - qMax(indent, 0);
    show(room);
    // Glyphs may reach past their advance: shorten until the text fits.
    for (int round = 0; round < 4; ++round) {
        const int over = label->minimumSizeHint().width() - label->width();
        if (over <= 0 || room <= 0)
            break;
        room -= over;
        show(room);
    }
}

// Shortens the text again whenever its label changes width.
class ElideOnResize : public QObject {
public:
    explicit ElideOnResize(QLabel* label) : QObject(label) { label->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            Elide(static_cast<QLabel*>(watched));
        return false;
    }
};

} // namespace

void ShowElided(QLabel* label, const QString& text, Qt::TextElideMode mode)
{
    if (!label)
        return;
    if (!label->findChild<ElideOnResize*>(QString(), Qt::FindDirectChildrenOnly)) {
        new ElideOnResize(label);
        label->setWordWrap(false);
        label->setTextFormat(Qt::PlainText);
        // The text follows the width; the width never follows the text.
        if (label->minimumWidth() == 0)
            label->setMinimumWidth(label->fontMetrics().averageCharWidth() * kLeastCharacters);
    }
    label->setProperty(kFullText, text);
    label->setProperty(kElideMode, int(mode));
    label->setToolTip(text);
    Elide(label);
}

QString FullText(const QLabel* label)
{
    if (!label)
        return {};
    const QVariant full = label->property(kFullText);
    return full.isValid() ? full.toString() : label->text();
}

} // namespace UOrvindaleUtils
