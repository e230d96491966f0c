#pragma once

#include "designer/WidgetSupport.h"

#include "designer/core/ComponentRegistry.h"

#include <QToolBar>

#include <functional>

class QAction;
class QActionGroup;
class QComboBox;

namespace designer {

class ColorButton;
class DesignDocument;

// Font, size, style, alignment and colours for every selected component that
// has them, one undo step per change. Shows the first such component's values.
class FormatToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit FormatToolBar(QWidget *parent = nullptr);

    void setDocument(DesignDocument *doc);
    // Re-reads the selection now (normally deferred to the event loop).
    void refresh();

    QComboBox *fontName() const { return m_fontName; }
    QComboBox *fontSize() const { return m_fontSize; }
    QAction *bold() const { return m_bold; }
    QAction *italic() const { return m_italic; }
    QAction *underline() const { return m_underline; }
    // The text alignment command for `align`.
    QAction *alignment(report::HAlign align) const;
    ColorButton *fontColor() const { return m_fontColor; }
    ColorButton *background() const { return m_background; }

private:
    void scheduleRefresh();
    // Runs `edit` on the selected components that offer `field`.
    void apply(InspectorField field, const QString &text,
               const std::function<void(const report::Element &)> &edit);
    void applyFont(const std::function<void(report::Font &)> &change);

    DesignDocument *m_doc = nullptr;
    DeferredCall m_refresh{this, [this] { refresh(); }};
    QComboBox *m_fontName;
    QComboBox *m_fontSize;
    QAction *m_bold;
    QAction *m_italic;
    QAction *m_underline;
    QActionGroup *m_alignGroup;
    QList<QAction *> m_alignments;
    ColorButton *m_fontColor;
    ColorButton *m_background;
    QList<QAction *> m_fontActions; // enabled while a component with a font is selected
    QAction *m_backgroundAction;
};

} // namespace designer
