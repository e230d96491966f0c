/*
 * Implements the application's dialogs on Qt: message boxes, questions, and file, folder, item and
 * colour choosers. Each is application-modal and placed by placement when first shown.
 * runWithProgress runs work on a worker thread while the user-interface thread spins an event loop
 * with input blocked. After a delay it shows a progress dialog, refreshed every 40 ms. The Dialogs
 * base offers no progress dialog, QtDialogs supplies the Qt one, and the placement functions
 * centre a window or put it beside a region, held on screen.
 */
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <thread>

namespace {

// The Qt progress dialog: modal to the application, per mille of the work.
class QtProgressDialog : public ProgressDialog
{
public:
    // An empty cancel text gives a dialog without a Cancel button; the range 0..1000 counts per
    // mille.
    QtProgressDialog(QWidget *parent, const QString &title, const QString &label, bool cancellable)
        : m_dialog(new QProgressDialog(
              label, cancellable ? QCoreApplication::translate("dialogs", "Cancel") : QString(), 0,
              1000, parent))
    {
        m_dialog->setWindowTitle(title);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        // Reaching the maximum neither hides nor resets the dialog, and it shows at once because
        // runWithProgress already waits before creating it.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setValue(0);
        placement::placeWhenShown(m_dialog, parent);
        m_dialog->show();
    }
    // QPointer is null if the dialog was already deleted along with its parent.
    ~QtProgressDialog() override { delete m_dialog; }

    void setProgress(std::uint64_t done, std::uint64_t total) override
    {
        if (!m_dialog)
            return;
        // A range of 0..0 shows a busy indicator instead of a percentage.
        if (total == 0) {
            m_dialog->setRange(0, 0); // busy indicator
            return;
        }
        m_dialog->setRange(0, 1000);
        // done is capped at total: 3 of 8 gives 3 * 1000 / 8 = 375.
        m_dialog->setValue(int(std::min<std::uint64_t>(done, total) * 1000 / total));
    }
    // A dialog that no longer exists counts as cancelled.
    bool wasCancelled() const override { return !m_dialog || m_dialog->wasCanceled(); }

private:
    QPointer<QProgressDialog> m_dialog;
};

// Holds back user input to every window but a progress dialog while work runs.
class InputBlocker : public QObject
{
public:
    // As an application-wide filter it sees every object's events until it is destroyed.
    InputBlocker() { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only input and close events are held back; all others pass.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        // Events to widgets inside a progress dialog pass, so its Cancel button keeps working.
        if (widget && qobject_cast<QProgressDialog *>(widget->window()))
            return false;
        // A held-back Close also leaves the window open.
        event->ignore();
        return true;
    }
};

// Moves its dialog into place once, when it is first shown.
class PlaceOnShow : public QObject
{
public:
    PlaceOnShow(QWidget *dialog, QWidget *parent, QWidget *keepClear)
        : QObject(dialog), m_parent(parent), m_keepClear(keepClear)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *dialog = static_cast<QWidget *>(watched);
        // The filter acts once: it removes itself and is deleted on the first show.
        dialog->removeEventFilter(this);
        deleteLater();
        dialog->ensurePolished();
        // A dialog that was explicitly resized keeps its size; otherwise its size hint is grown to
        // its minimum size.
        const QSize size = dialog->testAttribute(Qt::WA_Resized)
                               ? dialog->size()
                               : dialog->sizeHint().expandedTo(dialog->minimumSize());
        QWidget *window = m_parent ? m_parent->window() : nullptr;
        // The parent window's screen is used when that window is visible, else the primary screen.
        const QScreen *screen = window && window->isVisible() ? window->screen()
                                                             : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        const QRect windowRect =
            window && window->isVisible() ? window->frameGeometry() : QRect();
        // Placing beside keepClear needs both keepClear and a visible parent window; otherwise the
        // dialog is centred.
        if (m_keepClear && m_keepClear->isVisible() && windowRect.isValid()) {
            const QRect clear(m_keepClear->mapToGlobal(QPoint(0, 0)), m_keepClear->size());
            dialog->move(placement::beside(size, clear, windowRect, available));
        } else {
            dialog->move(placement::centred(size, windowRect, available));
        }
        return false;
    }

private:
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_keepClear;
};

} // namespace

namespace placement {

namespace {

QPoint heldInside(QPoint at, const QSize &size, const QRect &screen)
{
    if (!screen.isValid())
        return at;
    // x is held between screen.left() and screen.right() + 1 - width: on a 0..1919 screen a
    // 400-wide dialog at 1700 moves to 1520. A dialog wider than the screen ends at the left edge,
    // since the max is applied last.
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
    return at;
}

} // namespace

QPoint centred(const QSize &size, const QRect &window, const QRect &screen)
{
    // The dialog is centred on the window when it is valid, otherwise on the screen.
    const QRect around = window.isValid() ? window : screen;
    const QPoint at(around.left() + (around.width() - size.width()) / 2,
                    around.top() + (around.height() - size.height()) / 2);
    return heldInside(at, size, screen);
}

QPoint beside(const QSize &size, const QRect &keepClear, const QRect &window,
              const QRect &screen)
{
    const int right = keepClear.right() + 1;
    const int left = keepClear.left() - size.width();
    // x is tried right of keepClear if it fits on screen (or no screen is known), else left of it
    // if that fits, else aligned with the window's right edge. The top always matches keepClear's
    // top before clamping.
    int x = window.right() + 1 - size.width();
    if (!screen.isValid() || right + size.width() <= screen.right() + 1)
        x = right;
    else if (left >= screen.left())
        x = left;
    return heldInside(QPoint(x, keepClear.top()), size, screen);
}

void placeWhenShown(QWidget *dialog, QWidget *parent, QWidget *keepClear)
{
    // A null dialog is ignored.
    if (dialog)
        new PlaceOnShow(dialog, parent, keepClear);
}

} // namespace placement

std::unique_ptr<ProgressDialog> Dialogs::showProgress(QWidget *, const QString &, bool)
{
    // Without a dialog, refresh shows nothing and the work still runs.
    return nullptr;
}

std::chrono::milliseconds Dialogs::progressDelay() const
{
    // Work shorter than half a second shows no dialog.
    return std::chrono::milliseconds(500);
}

void runWithProgress(Dialogs &dialogs, QWidget *parent, const QString &label,
                     const std::function<void(WorkProgress &)> &work, bool cancellable)
{
    WorkProgress progress;
    // Without an application object, the work runs inline with no thread and no dialog.
    if (!QCoreApplication::instance()) { // no event loop to keep alive
        work(progress);
        return;
    }
    std::unique_ptr<ProgressDialog> dialog;
    QElapsedTimer clock;
    clock.start();
    const auto delay = dialogs.progressDelay();
    // The dialog is created lazily once the delay has passed, then fed the current progress. A
    // cancel click is passed to WorkProgress only when the work is cancellable.
    const auto refresh = [&] {
        if (!dialog && clock.elapsed() >= delay.count())
            dialog = dialogs.showProgress(parent, label, cancellable);
        if (!dialog)
            return;
        dialog->setProgress(progress.done(), progress.total());
        if (cancellable && dialog->wasCancelled())
            progress.cancel();
    };
    // A delay of zero or less shows the dialog before the work starts.
    if (delay.count() <= 0)
        refresh();

    const InputBlocker blocker;
    QEventLoop loop;
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    // The worker captures locals by reference; join below runs before any of them is destroyed.
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            // The exception is carried out of the worker and rethrown on the calling thread after
            // join.
            failure = std::current_exception();
        }
        finished = true;
        // finished is set before quit is queued, and the while loop re-enters exec until finished
        // is true, so a loop that returns for another reason keeps waiting.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer ticker;
    // The dialog is refreshed 25 times a second.
    ticker.setInterval(40);
    QObject::connect(&ticker, &QTimer::timeout, &loop, refresh);
    ticker.start();
    while (!finished)
        loop.exec(QEventLoop::AllEvents);
    worker.join();
    ticker.stop();
    // The dialog is closed before any failure is rethrown.
    dialog.reset();
    if (failure)
        std::rethrow_exception(failure);
}

QtDialogs::QtDialogs(QString applicationTitle) : m_title(std::move(applicationTitle)) {}

QString QtDialogs::chooseOpenFile(QWidget *parent, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString QtDialogs::chooseSaveFile(QWidget *parent, const QString &filter, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QString(), suggested, filter);
}

QString QtDialogs::chooseFolder(QWidget *parent)
{
    return QFileDialog::getExistingDirectory(parent, QString(), QString(),
                                             QFileDialog::ShowDirsOnly);
}

void QtDialogs::showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, m_title, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    placement::placeWhenShown(&box, parent);
    box.exec();
}

void QtDialogs::showError(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, m_title, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    placement::placeWhenShown(&box, parent);
    box.exec();
}

Dialogs::Answer QtDialogs::ask(QWidget *parent, const QString &text, const QString &caption,
                               bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, caption, text, buttons, parent);
    box.setWindowModality(Qt::ApplicationModal);
    placement::placeWhenShown(&box, parent);
    // Closing the box when it has no Cancel button reaches the default branch and counts as No.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return withCancel ? Answer::Cancel : Answer::No;
    }
}

QString QtDialogs::chooseItem(QWidget *parent, const QString &caption, const QString &label,
                              const QStringList &items)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    dialog.setInputMode(QInputDialog::TextInput);
    // The first item is preselected, and the combo box is not editable, so only a listed item can
    // be returned.
    if (!items.isEmpty())
        dialog.setTextValue(items.first());
    placement::placeWhenShown(&dialog, parent);
    // A rejected dialog returns an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

QColor QtDialogs::chooseColor(QWidget *parent, const QColor &initial,
                              const QList<QColor> &presets)
{
    // The presets fill the custom slots; what does not fit leads the
    // standard grid.
    const int custom = QColorDialog::customCount();
    // The presets change Qt's application-wide colour slots. With 16 custom slots and 20 presets,
    // presets 0..15 fill the custom slots and 16..19 fill standard slots 0..3.
    for (int i = 0; i < presets.size(); ++i) {
        if (i < custom)
            QColorDialog::setCustomColor(i, presets[i]);
        else
            QColorDialog::setStandardColor(i - custom, presets[i]);
    }
    // An invalid initial colour starts the dialog at black.
    QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::black), parent);
    dialog.setWindowTitle(m_title);
    dialog.setWindowModality(Qt::ApplicationModal);
    placement::placeWhenShown(&dialog, parent);
    // A cancelled dialog returns an invalid QColor.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedColor();
}

std::unique_ptr<ProgressDialog> QtDialogs::showProgress(QWidget *parent, const QString &label,
                                                    bool cancellable)
{
    return std::make_unique<QtProgressDialog>(parent, m_title, label, cancellable);
}
