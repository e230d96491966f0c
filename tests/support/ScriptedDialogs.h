#pragma once

#include "dialogs/Dialogs.h"

#include <QStringList>
#include <deque>
#include <stdexcept>

// Dialogs that answer from a script and record what was shown. A dialog that
// was not scripted fails the test instead of waiting for a user.
class ScriptedDialogs : public Dialogs
{
public:
    std::deque<QString> openFiles;   // answers to chooseOpenFile ("" = cancel)
    std::deque<QString> saveFiles;   // answers to chooseSaveFile
    std::deque<QString> folders;     // answers to chooseFolder
    std::deque<Answer> answers;      // answers to ask
    std::deque<QString> items;       // answers to chooseItem ("" = cancel)
    std::deque<QColor> colors;       // answers to chooseColor (invalid = cancel)

    QStringList messages;  // showMessage texts
    QStringList errors;    // showError texts
    QStringList questions; // "caption|text" of each ask
    QStringList choices;   // the items each chooseItem offered, joined by "|"
    QStringList saveFilters; // the file-type filter of each chooseSaveFile
    QList<QColor> colorPresets; // the presets the last chooseColor offered
    QStringList progress;  // labels of the progress dialogs shown
    bool cancelProgress = false; // every progress dialog is cancelled at once

    // Progress dialogs show at once (no half-second wait) so tests can answer them.
    std::unique_ptr<ProgressDialog> showProgress(QWidget *, const QString &label,
                                                 bool cancellable) override
    {
        progress << label;
        return std::make_unique<Progress>(cancellable && cancelProgress);
    }
    std::chrono::milliseconds progressDelay() const override { return {}; }

    QString chooseOpenFile(QWidget *, const QString &) override { return take(openFiles, "open"); }
    QString chooseSaveFile(QWidget *, const QString &filter, const QString &) override
    {
        saveFilters << filter;
        return take(saveFiles, "save");
    }
    QString chooseFolder(QWidget *) override { return take(folders, "folder"); }
    void showMessage(QWidget *, const QString &text) override { messages << text; }
    void showError(QWidget *, const QString &text) override { errors << text; }
    Answer ask(QWidget *, const QString &text, const QString &caption, bool) override
    {
        questions << caption + QLatin1Char('|') + text;
        if (answers.empty())
            throw std::logic_error("unscripted question: " + text.toStdString());
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    QString chooseItem(QWidget *, const QString &, const QString &,
                       const QStringList &offered) override
    {
        choices << offered.join(QLatin1Char('|'));
        return take(items, "item");
    }

    QColor chooseColor(QWidget *, const QColor &, const QList<QColor> &presets) override
    {
        colorPresets = presets;
        if (colors.empty())
            throw std::logic_error("unscripted dialog: colour");
        QColor c = colors.front();
        colors.pop_front();
        return c;
    }

private:
    class Progress : public ProgressDialog
    {
    public:
        explicit Progress(bool cancelled) : m_cancelled(cancelled) {}
        void setProgress(std::uint64_t, std::uint64_t) override {}
        bool wasCancelled() const override { return m_cancelled; }

    private:
        bool m_cancelled;
    };

    static QString take(std::deque<QString> &queue, const char *what)
    {
        if (queue.empty())
            throw std::logic_error(std::string("unscripted dialog: ") + what);
        QString value = queue.front();
        queue.pop_front();
        return value;
    }
};
