#pragma once
// Driving dialogs through their widgets in offscreen tests: finding a form's
// widget by its object name, answering a modal dialog from inside its own
// event loop, and answering a file chooser as the user types names in it.
#include <functional>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace testsupport {

// A widget of a form by its object name; the test stops when it is missing.
template <typename T = QWidget>
T* Child(QWidget* form, const char* name)
{
    T* child = form->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        throw std::runtime_error(std::string("no widget named ") + name);
    return child;
}

template <typename T = QWidget>
T* Child(QWidget& form, const char* name)
{
    return Child<T>(&form, name);
}

// Chooses an item of a list as the user does: the index, then the
// activation signal the forms listen to.
inline void Choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Runs `act` on the modal dialog of type T as soon as it is the active
// modal widget and shows. Schedule it before the call that runs the dialog.
template <typename T>
void WhenModal(std::function<void(T*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible())
            act(dialog);
        else
            WhenModal<T>(act);
    });
}

// Answers the next file chooser with these names typed in `folder`, several
// quoted as the chooser takes them; no names cancels it.
inline void ChooseFiles(const QString& folder, const QStringList& names)
{
    WhenModal<QFileDialog>([folder, names](QFileDialog* chooser) {
        if (names.isEmpty()) {
            chooser->reject();
            return;
        }
        chooser->setDirectory(folder);
        QString typed;
        for (const QString& name : names)
            typed += names.size() > 1 ? "\"" + name + "\" " : name;
        Child<QLineEdit>(chooser, "fileNameEdit")->setText(typed.trimmed());
        QMetaObject::invokeMethod(chooser, "accept");
    });
}

} // namespace testsupport
