#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class QPoint;
class QRect;
class QSize;

// Where dialogs open. Through the dialog interface a dialog is centred on its
// parent's window while that is on screen, else on the screen (never at its
// corner); a tool window that should leave part of its window in sight (the
// page) opens beside that part. Rectangles in global coordinates.
namespace placement {

// The top left of a dialog of `size` centred on `window` (empty: on
// `screen`), held inside `screen`.
QPoint centred(const QSize &size, const QRect &window, const QRect &screen);
// Right of `keepClear` where the screen has room, else left of it, else
// against the right edge of `window`; level with its top; inside `screen`.
QPoint beside(const QSize &size, const QRect &keepClear, const QRect &window,
              const QRect &screen);

// Places `dialog` when it is first shown: centred on `parent`'s window, or
// beside `keepClear` when given.
void placeWhenShown(QWidget *dialog, QWidget *parent, QWidget *keepClear = nullptr);

} // namespace placement

// A progress dialog on the screen while long work runs (see runWithProgress).
class ProgressDialog
{
public:
    virtual ~ProgressDialog() = default;
    // `done` of `total` (total 0: not known yet).
    virtual void setProgress(std::uint64_t done, std::uint64_t total) = 0;
    // True once the user asked to cancel.
    virtual bool wasCancelled() const = 0;
};

// Every dialog and message box the windows show goes through this interface,
// so that tests can answer them. `parent` may be null.
class Dialogs
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // A file to open; empty text when cancelled.
    virtual QString chooseOpenFile(QWidget *parent, const QString &filter) = 0;
    // A file to write; empty text when cancelled.
    virtual QString chooseSaveFile(QWidget *parent, const QString &filter,
                                   const QString &suggested) = 0;
    // A folder; empty text when cancelled.
    virtual QString chooseFolder(QWidget *parent) = 0;
    // Simple message: one OK button, the application title as caption.
    virtual void showMessage(QWidget *parent, const QString &text) = 0;
    // Error box with the application title as caption.
    virtual void showError(QWidget *parent, const QString &text) = 0;
    // Question box with Yes and No (and Cancel when asked for), modal to the
    // whole application.
    virtual Answer ask(QWidget *parent, const QString &text, const QString &caption,
                       bool withCancel) = 0;
    // One of `items`, picked from a list under `label`; empty text when
    // cancelled.
    virtual QString chooseItem(QWidget *parent, const QString &caption, const QString &label,
                               const QStringList &items) = 0;
    // A colour, starting from `initial`, with `presets` offered beside the
    // standard ones; an invalid colour when cancelled.
    virtual QColor chooseColor(QWidget *parent, const QColor &initial,
                               const QList<QColor> &presets) = 0;
    // A progress dialog (with a cancel button when `cancellable`) for work that
    // has already lasted progressDelay(); it closes when the returned object
    // goes. Null: none.
    virtual std::unique_ptr<ProgressDialog> showProgress(QWidget *parent, const QString &label,
                                                         bool cancellable);
    virtual std::chrono::milliseconds progressDelay() const;
};

// What long work reports to runWithProgress; safe to use from any thread.
class WorkProgress
{
public:
    void set(std::uint64_t done, std::uint64_t total)
    {
        m_done = done;
        m_total = total;
    }
    std::uint64_t done() const { return m_done; }
    std::uint64_t total() const { return m_total; }
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

private:
    std::atomic<std::uint64_t> m_done{0};
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<bool> m_cancelled{false};
};

// Runs `work` on a worker thread while the calling (user-interface) thread
// keeps handling events: windows repaint, user input to them is held back.
// When the work lasts longer than the dialogs' progress delay, a progress
// dialog with `label` shows it; when `cancellable`, its cancel button sets
// the progress's cancelled flag, which the work is expected to honour.
// Returns when the work has ended; an exception from the work is raised
// again here.
void runWithProgress(Dialogs &dialogs, QWidget *parent, const QString &label,
                     const std::function<void(WorkProgress &)> &work, bool cancellable = true);

// The real dialogs, on Qt's standard ones.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QString applicationTitle);
    QString chooseOpenFile(QWidget *parent, const QString &filter) override;
    QString chooseSaveFile(QWidget *parent, const QString &filter,
                           const QString &suggested) override;
    QString chooseFolder(QWidget *parent) override;
    void showMessage(QWidget *parent, const QString &text) override;
    void showError(QWidget *parent, const QString &text) override;
    Answer ask(QWidget *parent, const QString &text, const QString &caption,
               bool withCancel) override;
    QString chooseItem(QWidget *parent, const QString &caption, const QString &label,
                       const QStringList &items) override;
    QColor chooseColor(QWidget *parent, const QColor &initial,
                       const QList<QColor> &presets) override;
    std::unique_ptr<ProgressDialog> showProgress(QWidget *parent, const QString &label,
                                                 bool cancellable) override;

private:
    QString m_title;
};
