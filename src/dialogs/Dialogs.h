#pragma once

#include <QString>
#include <QStringList>

class QWidget;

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
};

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

private:
    QString m_title;
};
