/*
 * Turns host menu titles and key codes into Qt action texts and key sequences, each by a fixed
 * rule with no state.
 */
#include "MenuTexts.h"

#include <QChar>

#include "host/menus.h"

namespace workbench {

QString actionText(const std::string& title)
{
    QString text = QString::fromStdString(title);
    // Example: the title A&B becomes A&&B, which Qt shows as A&B.
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

QKeySequence shortcutOf(char key, unsigned flags)
{
    // Space, control characters and anything past the tilde give no shortcut.
    if (key <= ' ' || key > '~')
        return {};
    Qt::KeyboardModifiers modifiers;
    if (!(flags & host::ShortcutNone))
        modifiers |= Qt::ControlModifier;
    if (flags & host::ShortcutShift)
        modifiers |= Qt::ShiftModifier;
    if (flags & host::ShortcutOption)
        modifiers |= Qt::AltModifier;
    // Qt's key codes of printable ASCII are the upper-case characters.
    const auto code = static_cast<Qt::Key>(QChar(QLatin1Char(key)).toUpper().unicode());
    return QKeySequence(QKeyCombination(modifiers, code));
}

QKeySequence standardShortcutOf(const std::string& itemName)
{
    static const std::pair<const char*, QKeySequence::StandardKey> kStandard[] = {
        {"Cut", QKeySequence::Cut},
        {"Copy", QKeySequence::Copy},
        {"Paste", QKeySequence::Paste},
        {"SelectAll", QKeySequence::SelectAll},
    };
    for (const auto& [name, key] : kStandard)
        if (itemName == name)
            return QKeySequence(key);
    return {};
}

} // namespace workbench
