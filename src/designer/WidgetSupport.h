#pragma once

#include <QComboBox>
#include <QObject>
#include <QTimer>

#include <functional>

namespace designer {

// Runs a call once from the event loop however often it is asked for before
// then; a direct call in between (which says done()) makes it a no-op.
class DeferredCall
{
public:
    DeferredCall(QObject *context, std::function<void()> call)
        : m_context(context), m_call(std::move(call))
    {}

    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, m_context, [this] {
            if (m_pending)
                m_call();
        });
    }
    void done() { m_pending = false; }
    bool pending() const { return m_pending; }

private:
    QObject *m_context;
    std::function<void()> m_call;
    bool m_pending = false;
};

// Makes `text` the combo box's current item (compared without regard to
// case), adding it when the list lacks it; none for an empty text.
inline void selectOrAdd(QComboBox *combo, const QString &text)
{
    int index = -1;
    for (int i = 0; i < combo->count() && index < 0; ++i) {
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            index = i;
    }
    if (index < 0 && !text.isEmpty()) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

} // namespace designer
