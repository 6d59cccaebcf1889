// Drives modal dialogs the way a user would: each step waits until the
// active modal widget is the one it expects, then acts on it (types,
// clicks). Steps run in order, each from the event loop of whatever modal
// loop is running then, so an action may open the next dialog.
//
// A dialog that no step expects for a minute fails the test and is closed,
// so that a wrong script cannot hang the run.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

class ModalScript : public QObject {
public:
    using Match = std::function<bool(QWidget*)>;
    using Act = std::function<void(QWidget*)>;

    ModalScript();
    // Adds a step; steps run in the order added.
    ModalScript& on(Match match, Act act);
    bool finished() const { return m_steps.empty() && !m_acting; }

    // Matches a widget of class T.
    template <typename T>
    static Match is()
    {
        return [](QWidget* widget) { return qobject_cast<T*>(widget) != nullptr; };
    }
    // Matches a widget of class T with this window title.
    template <typename T>
    static Match titled(const QString& title)
    {
        return [title](QWidget* widget) { return qobject_cast<T*>(widget) && widget->windowTitle() == title; };
    }

private:
    struct Step {
        Match match;
        Act act;
    };
    void poll();

    QTimer m_timer;
    QElapsedTimer m_waiting;
    std::deque<Step> m_steps;
    bool m_acting = false;
};
