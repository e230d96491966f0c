/*
 * Shows and edits the font, text alignment and colours of the selected components. refresh takes,
 * for each kind of field, the first selected element whose registered kind offers it, enables the
 * matching controls by that, and loads that element's values without triggering edits. It runs
 * deferred through m_refresh after the selection, objects or layout of the document set with
 * setDocument change. Each control's edit goes through apply, which keeps the selected elements
 * that offer the field and hands them to the document's editElements with one undo text.
 */
#include "designer/FormatToolBar.h"

#include "designer/ColorButton.h"
#include "designer/core/DesignDocument.h"
#include "designer/DesignerActions.h"
#include "designer/core/ElementPainter.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>

namespace designer {

using report::Element;
using report::Object;

namespace {

// A letter in its own style (B, I, U), drawn for any scale.
QIcon letterIcon(const QString &letter, const std::function<void(QFont &)> &style)
{
    // The letter is drawn at 16, 24, 32 and 48 pixels so the icon stays sharp at each toolbar
    // size. Its pixel size is three quarters of the side, for example 12 px on a 16 px pixmap.
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(size * 3 / 4);
        style(f);
        p.setFont(f);
        p.setPen(QColor(40, 44, 52));
        p.drawText(pm.rect(), Qt::AlignCenter, letter);
        icon.addPixmap(pm);
    }
    return icon;
}

// Four text lines set left, centred, right or justified.
QIcon alignIcon(report::HAlign align)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // Sizes are laid out on a 16-unit grid and scaled by unit. At 32 px, unit is 2, the lines
        // lie at y = 7, 13, 19 and 25, start at x = 4 and are at most 24 wide, and the pen is 2
        // wide. The pen never goes below 1.
        const double unit = size / 16.0;
        p.setPen(QPen(QColor(40, 44, 52), std::max(1.0, unit)));
        const double full = 12 * unit, left = 2 * unit;
        for (int i = 0; i < 4; ++i) {
            const double y = (3.5 + 3 * i) * unit;
            // Justify draws four full lines. Every other alignment alternates full and 8-unit
            // lines, and only the short lines move: by (12 - 8) / 2 = 2 units when centred, by 4
            // units when right-aligned.
            const double width = align == report::HAlign::Justify || i % 2 == 0 ? full : 8 * unit;
            double x = left;
            if (align == report::HAlign::Center)
                x = left + (full - width) / 2;
            else if (align == report::HAlign::Right)
                x = left + full - width;
            p.drawLine(QPointF(x, y), QPointF(x + width, y));
        }
        icon.addPixmap(pm);
    }
    return icon;
}

// True when the component registry lists `field` among the fields of the element's kind. This one
// test decides both what refresh enables and which elements apply edits.
bool offers(const Element &e, InspectorField field)
{
    return bool(componentRegistry().kind(e.kind()).fields & field);
}

} // namespace

FormatToolBar::FormatToolBar(QWidget *parent) : QToolBar(tr("Format"), parent)
{
    setObjectName(QStringLiteral("formatToolBar"));

    m_fontName = new QComboBox;
    m_fontName->setObjectName(QStringLiteral("formatFontName"));
    m_fontName->setEditable(true);
    // NoInsert keeps typed names and sizes out of the list; they are still applied by the
    // returnPressed handlers below.
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_fontName->addItems(QFontDatabase::families());
    m_fontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fontName->setMinimumContentsLength(12);
    m_fontName->setToolTip(tr("Font"));
    addWidget(m_fontName);

    m_fontSize = new QComboBox;
    m_fontSize->setObjectName(QStringLiteral("formatFontSize"));
    m_fontSize->setEditable(true);
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_fontSize->addItem(QString::number(size));
    // Only whole numbers from 1 to 1638 can be typed. The size > 0 test in applySize still covers
    // an empty text, whose toInt fails.
    m_fontSize->lineEdit()->setValidator(new QIntValidator(1, 1638, m_fontSize));
    m_fontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_fontSize->setMinimumContentsLength(3);
    m_fontSize->setToolTip(tr("Font size"));
    addWidget(m_fontSize);

    const auto toggle = [this](const QString &text, const QString &keys, const QIcon &icon) {
        auto *a = new QAction(icon, text, this);
        a->setCheckable(true);
        a->setShortcut(QKeySequence(keys));
        // WindowShortcut lets Ctrl+B and the other keys act anywhere in the window, not only while
        // the toolbar has focus.
        a->setShortcutContext(Qt::WindowShortcut);
        DesignerActions::addShortcutToToolTip(a);
        addAction(a);
        return a;
    };
    m_bold = toggle(tr("&Bold"), tr("Ctrl+B"),
                    letterIcon(QStringLiteral("B"), [](QFont &f) { f.setBold(true); }));
    m_italic = toggle(tr("&Italic"), tr("Ctrl+I"),
                      letterIcon(QStringLiteral("I"), [](QFont &f) { f.setItalic(true); }));
    m_underline = toggle(tr("&Underline"), tr("Ctrl+U"),
                         letterIcon(QStringLiteral("U"), [](QFont &f) { f.setUnderline(true); }));
    addSeparator();

    m_alignGroup = new QActionGroup(this);
    m_alignGroup->setExclusive(true);
    // QT_TR_NOOP only marks the texts in this table for translation. tr() translates them when
    // each action is made.
    const std::pair<report::HAlign, std::pair<const char *, const char *>> aligns[] = {
        {report::HAlign::Left, {QT_TR_NOOP("Align text &left"), QT_TR_NOOP("Ctrl+Shift+L")}},
        {report::HAlign::Center, {QT_TR_NOOP("Ce&ntre text"), QT_TR_NOOP("Ctrl+E")}},
        {report::HAlign::Right, {QT_TR_NOOP("Align text &right"), QT_TR_NOOP("Ctrl+R")}},
        {report::HAlign::Justify, {QT_TR_NOOP("&Justify text"), QT_TR_NOOP("Ctrl+J")}},
    };
    for (const auto &[align, texts] : aligns) {
        QAction *a = toggle(tr(texts.first), tr(texts.second), alignIcon(align));
        // The alignment value is stored on the action itself. alignment(), the group's triggered
        // handler and refresh read it back from there.
        a->setData(int(align));
        m_alignGroup->addAction(a);
        m_alignments << a;
    }
    addSeparator();

    m_fontColor = new ColorButton;
    m_fontColor->setObjectName(QStringLiteral("formatFontColor"));
    m_fontColor->setToolTip(tr("Font colour"));
    addWidget(m_fontColor);
    m_background = new ColorButton;
    m_background->setObjectName(QStringLiteral("formatBackground"));
    m_background->setToolTip(tr("Background colour"));
    m_backgroundAction = addWidget(m_background);

    // Picked from the list, or typed and confirmed with Enter (also a name or
    // size the list lacks).
    const auto applyName = [this] {
        const QString name = m_fontName->currentText().trimmed();
        if (!name.isEmpty())
            applyFont([name](report::Font &f) { f.name = name; });
    };
    const auto applySize = [this] {
        bool ok = false;
        const int size = m_fontSize->currentText().toInt(&ok);
        if (ok && size > 0)
            applyFont([size](report::Font &f) { f.size = size; });
    };
    // activated fires when an entry is picked from the list, and returnPressed when a typed entry
    // is confirmed. Both run the same handler, which reads currentText.
    connect(m_fontName, &QComboBox::activated, this, applyName);
    connect(m_fontName->lineEdit(), &QLineEdit::returnPressed, this, applyName);
    connect(m_fontSize, &QComboBox::activated, this, applySize);
    connect(m_fontSize->lineEdit(), &QLineEdit::returnPressed, this, applySize);
    // triggered passes the action's new checked state, and that state is set on every targeted
    // element. A mixed selection therefore ends all bold or all not bold.
    connect(m_bold, &QAction::triggered, this,
            [this](bool on) { applyFont([on](report::Font &f) { f.bold = on; }); });
    connect(m_italic, &QAction::triggered, this,
            [this](bool on) { applyFont([on](report::Font &f) { f.italic = on; }); });
    connect(m_underline, &QAction::triggered, this,
            [this](bool on) { applyFont([on](report::Font &f) { f.underline = on; }); });
    connect(m_alignGroup, &QActionGroup::triggered, this, [this](QAction *a) {
        const auto align = report::HAlign(a->data().toInt());
        apply(InspectorField::Alignment, tr("Alignment"),
              [align](const Element &e) { e.setTextAlignment(align); });
    });
    connect(m_fontColor, &ColorButton::colorPicked, this, [this](const QColor &c) {
        applyFont([c](report::Font &f) { f.color = fromQColor(c); });
    });
    connect(m_background, &ColorButton::colorPicked, this, [this](const QColor &c) {
        // Picking a background colour also clears Transparent, so the choice turns a transparent
        // background into a filled one within the same undo step.
        apply(InspectorField::Background, tr("Colour"), [c](const Element &e) {
            e.setColor(fromQColor(c));
            e.setTransparent(false);
        });
    });
    // Run once with no document, refresh disables every control and clears the shown values.
    refresh();
}

QAction *FormatToolBar::alignment(report::HAlign align) const
{
    for (QAction *a : m_alignments) {
        if (a->data().toInt() == int(align))
            return a;
    }
    return nullptr;
}

// All of the old document's connections to this toolbar are dropped before the new document is
// wired up, so the old one no longer schedules refreshes. The destroyed handler clears m_doc, so a
// document deleted without a call to setDocument(nullptr) is not read again.
void FormatToolBar::setDocument(DesignDocument *doc)
{
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    if (m_doc) {
        connect(m_doc, &DesignDocument::selectionChanged, this, &FormatToolBar::scheduleRefresh);
        connect(m_doc, &DesignDocument::objectsChanged, this, &FormatToolBar::scheduleRefresh);
        connect(m_doc, &DesignDocument::layoutReset, this, &FormatToolBar::scheduleRefresh);
        connect(m_doc, &QObject::destroyed, this, [this] {
            m_doc = nullptr;
            refresh();
        });
    }
    refresh();
}

void FormatToolBar::scheduleRefresh()
{
    m_refresh.schedule();
}

void FormatToolBar::refresh()
{
    m_refresh.done();
    // Each of the three is the first selected element offering its field, so with a mixed
    // selection they can be different elements. When one stays null, its group of controls is
    // disabled and shown empty.
    Element withFont, withAlign, withBackground;
    if (m_doc) {
        for (Object *o : m_doc->selectedElements()) {
            const Element e(o);
            if (!withFont && offers(e, InspectorField::Font))
                withFont = e;
            if (!withAlign && offers(e, InspectorField::Alignment))
                withAlign = e;
            if (!withBackground && offers(e, InspectorField::Background))
                withBackground = e;
        }
    }
    for (QWidget *w : {static_cast<QWidget *>(m_fontName), static_cast<QWidget *>(m_fontSize),
                       static_cast<QWidget *>(m_fontColor)})
        w->setEnabled(bool(withFont));
    for (QAction *a : {m_bold, m_italic, m_underline})
        a->setEnabled(bool(withFont));
    for (QAction *a : std::as_const(m_alignments))
        a->setEnabled(bool(withAlign));
    m_background->setEnabled(bool(withBackground));

    const report::Font f = withFont ? withFont.font() : report::Font();
    {
        // The combo boxes' signals are blocked while the shown values are written, so nothing
        // connected to them reacts to the load.
        const QSignalBlocker name(m_fontName), size(m_fontSize);
        m_fontName->setCurrentText(withFont ? f.name : QString());
        m_fontSize->setCurrentText(withFont ? QString::number(f.size) : QString());
    }
    // setChecked does not emit triggered, so loading the checked states makes no edit.
    m_bold->setChecked(withFont && f.bold);
    m_italic->setChecked(withFont && f.italic);
    m_underline->setChecked(withFont && f.underline);
    m_fontColor->setColor(withFont ? toQColor(f.color) : QColor());
    m_fontColor->setToolTip(tr("Font colour"));
    // An exclusive group keeps one checked: clear it by leaving it.
    m_alignGroup->setExclusive(false);
    for (QAction *a : std::as_const(m_alignments))
        a->setChecked(withAlign && report::HAlign(a->data().toInt()) == withAlign.textAlignment());
    m_alignGroup->setExclusive(true);
    // A transparent background is shown as an invalid colour, the same as when no selected element
    // offers a background.
    m_background->setColor(withBackground && !withBackground.transparent()
                               ? toQColor(withBackground.color())
                               : QColor());
    m_background->setToolTip(tr("Background colour"));
}

// `text` becomes the undo text of the edit. Selected elements whose kind does not offer `field`
// are left out, so a font change on a mixed selection touches only the components that have a
// font.
void FormatToolBar::apply(InspectorField field, const QString &text,
                          const std::function<void(const Element &)> &edit)
{
    if (!m_doc)
        return;
    QList<Object *> targets;
    for (Object *o : m_doc->selectedElements()) {
        if (offers(Element(o), field))
            targets << o;
    }
    m_doc->editElements(targets, text, edit);
}

void FormatToolBar::applyFont(const std::function<void(report::Font &)> &change)
{
    // changeFont runs `change` on the element's font. Each control changes one member, and the
    // element's other font settings stay as they were.
    apply(InspectorField::Font, tr("Font"), [change](const Element &e) { changeFont(e, change); });
}

} // namespace designer
