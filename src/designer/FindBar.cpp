/*
 * Finds the components of the current document's layout whose name, user name, text or data field
 * contains the typed text, in any case and with surrounding spaces ignored, and steps through
 * them. findNext gathers the matches again on every call and places itself by the first selected
 * element. It then selects the next or previous match, wrapping round at either end, and shows its
 * place as "n of m"; aboutToSelect and found bracket the selection change. Typing clears that
 * status, and Esc or the close button hides the bar and emits closed.
 */
#include "designer/FindBar.h"

#include "designer/core/DesignDocument.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace designer {

using report::Object;

FindBar::FindBar(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(tr("Find:")));
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("findText"));
    m_edit->setPlaceholderText(tr("Name, caption or field"));
    m_edit->setClearButtonEnabled(true);
    layout->addWidget(m_edit, 1);
    const auto button = [&](const QString &tip, QStyle::StandardPixmap icon, auto slot) {
        auto *b = new QToolButton;
        b->setToolTip(tip);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        layout->addWidget(b);
    };
    button(tr("Previous (Shift+F3)"), QStyle::SP_ArrowUp, [this] { findNext(false); });
    button(tr("Next (F3)"), QStyle::SP_ArrowDown, [this] { findNext(true); });
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("findStatus"));
    layout->addWidget(m_status);
    button(tr("Close (Esc)"), QStyle::SP_TitleBarCloseButton, [this] {
        hide();
        emit closed();
    });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { findNext(true); });
    // Any edit of the search text clears "Not found" or "n of m", since that status described the
    // old text.
    connect(m_edit, &QLineEdit::textChanged, m_status, &QLabel::clear);
}

void FindBar::setDocument(DesignDocument *doc)
{
    m_doc = doc;
    m_status->clear();
}

void FindBar::activate()
{
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

QList<Object *> FindBar::matches(const report::ReportLayout &layout, const QString &text)
{
    // A text of only spaces trims to empty and matches nothing. Hits keep the order of
    // layout.elements(true), and an element counts once even when several of its strings match.
    const QString needle = text.trimmed();
    QList<Object *> hits;
    if (needle.isEmpty())
        return hits;
    const auto has = [&](const QString &s) { return s.contains(needle, Qt::CaseInsensitive); };
    for (const report::Element &e : layout.elements(true)) {
        if (has(e.name()) || has(e.userName()) || has(e.text()) || has(e.dataField()))
            hits << e.object();
    }
    return hits;
}

Object *FindBar::findNext(bool forward)
{
    if (!m_doc)
        return nullptr;
    // F3 or Enter on a hidden or empty bar first shows it for typing and does not search.
    if (isHidden() || m_edit->text().trimmed().isEmpty()) {
        activate();
        return nullptr;
    }
    const QList<Object *> hits = matches(m_doc->layout(), m_edit->text());
    if (hits.isEmpty()) {
        m_status->setText(tr("Not found"));
        return nullptr;
    }
    const QList<Object *> picked = m_doc->selectedElements();
    // The first selected element's place among the hits is the starting point. Forward adds 1 and
    // backward adds n-1, which keeps the modulus off negative numbers. With 5 hits and the
    // selection at index 4, forward gives (4+1)%5 = 0 and backward gives (4+4)%5 = 3. With no
    // selection, or one that is not a hit, forward starts at 0 and backward at n-1.
    const qsizetype at = picked.isEmpty() ? -1 : hits.indexOf(picked.first());
    const qsizetype n = hits.size();
    qsizetype next;
    if (at < 0)
        next = forward ? 0 : n - 1;
    else
        next = (at + (forward ? 1 : n - 1)) % n;
    Object *match = hits[next];
    // The index is shown counting from 1, so the first match reads "1 of n".
    m_status->setText(tr("%1 of %2").arg(next + 1).arg(n));
    emit aboutToSelect(match);
    m_doc->setSelection({match});
    emit found(match);
    return match;
}

void FindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        emit closed();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace designer
