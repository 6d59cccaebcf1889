#include "ProgressDialog.h"

#include <QApplication>
#include <algorithm>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace workbench {
namespace {

// How often, at most, a busy job lets the window take its events.
constexpr qint64 kEventIntervalMs = 30;

} // namespace

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent), m_text(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(QString::fromLatin1(host::DefaultAlertTitle));
    setWindowModality(Qt::ApplicationModal);
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressDialog::reject);
    host::setProgressPresenter(this);
}

ProgressDialog::~ProgressDialog()
{
    host::setProgressPresenter(nullptr);
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
}

void ProgressDialog::began(const host::ProgressState& state)
{
    show(state);
    if (!m_busyCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_busyCursor = true;
    }
    standOver(QApplication::activeModalWidget());
    QDialog::show();
    raise();
    takePendingEvents(true);
}

void ProgressDialog::standOver(QWidget* modal)
{
    const bool overDialog = modal && modal != this && modal->isVisible() && modal->windowHandle();
    setWindowModality(overDialog ? Qt::NonModal : Qt::ApplicationModal);
    if (!windowHandle())
        create();
    // Over a modeless dialog whose button started the job, that dialog:
    // the window system shows the progress window above it (not under it,
    // with its Cancel out of reach) and, when it closes, hands the keyboard
    // back to it rather than to the main window.
    QWidget* below = overDialog ? modal : QApplication::activeWindow();
    if (!below || below == this || !below->isVisible() || !below->windowHandle())
        below = parentWidget() ? parentWidget()->window() : nullptr;
    windowHandle()->setTransientParent(below ? below->windowHandle() : nullptr);
    // Centred over what it stands over, each time it shows.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    if (below)
        adjustPosition(below);
}

void ProgressDialog::changed(const host::ProgressState& state)
{
    show(state);
    takePendingEvents(false);
}

void ProgressDialog::polled(const host::ProgressState&) { takePendingEvents(false); }

void ProgressDialog::ended(const host::ProgressState&)
{
    hide();
    if (m_busyCursor) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    emit operationEnded();
}

void ProgressDialog::reject()
{
    // The dialog stays until the job has seen the request and ended; a
    // phase that cannot be stopped takes no request.
    if (host::progressState().running && !host::progressState().stoppable)
        return;
    host::requestCancel();
    m_cancel->setEnabled(false);
}

void ProgressDialog::show(const host::ProgressState& state)
{
    // A job reports every item of a long walk: only what changed is set,
    // so that a step costs no new layout of the window.
    const QString text = QString::fromStdString(state.text);
    if (m_text->text() != text)
        m_text->setText(text);
    m_cancel->setEnabled(state.stoppable && !host::cancelRequested());
    // No duration yet: a busy bar.
    const int maximum = state.duration > 0 ? state.duration : 0;
    if (m_bar->maximum() != maximum || m_bar->minimum() != 0)
        m_bar->setRange(0, maximum);
    if (state.duration > 0)
        m_bar->setValue(std::clamp(state.value, 0, state.duration));
}

void ProgressDialog::takePendingEvents(bool now)
{
    if (!now && m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventIntervalMs)
        return;
    // Only the window's own thread takes its events.
    if (QThread::currentThread() != thread())
        return;
    m_sinceEvents.restart();
    QApplication::processEvents();
}

} // namespace workbench
