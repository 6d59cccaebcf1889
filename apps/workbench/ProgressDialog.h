// The host's progress monitor on screen: a window with the job's text, a
// bar and Cancel, shown while an operation runs, with the busy cursor.
//
// Jobs run on the one thread, so the dialog takes pending events whenever
// the job reports progress or polls for cancel: that is when Cancel, Escape
// or closing the window reach it, and when it repaints. Each of them
// requests cancel; the job polls for it and ends the operation, which
// closes the dialog. While the job is in a phase it cannot stop, Cancel is
// greyed out and Escape does nothing; the job's text says why.
//
// It holds every window of the program while it shows, except a modal
// dialog that runs the job (the stamp profile manager's Stamp): over such
// a dialog it stands as the dialog's child and holds nothing the dialog
// does not hold already, so the dialog's own Cancel reaches the job too.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "host/view_alerts.h"
#include "host/view_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace workbench {

class ProgressDialog : public QDialog, public host::ProgressPresenter {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

    void began(const host::ProgressState& state) override;
    void changed(const host::ProgressState& state) override;
    void ended(const host::ProgressState& state) override;
    void polled(const host::ProgressState& state) override;

    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // The job's operation has ended (sent as the window hides).
    void operationEnded();

public slots:
    // Cancel, Escape and closing the window all come here.
    void reject() override;

private:
    // Modal over the whole program, standing over the window that has the
    // keyboard (a modeless dialog whose run it shows) or the main window;
    // or the child of the modal dialog that is open.
    void standOver(QWidget* modal);
    void show(const host::ProgressState& state);
    void takePendingEvents(bool now);

    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QElapsedTimer m_sinceEvents;
    bool m_busyCursor = false;
};

} // namespace workbench
