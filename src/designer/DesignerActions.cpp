/*
 * Creates the designer window's commands as QActions, each with its keys, an optional standard
 * icon and a tooltip that lists its keys. The constructor builds them in menu order, then the
 * exclusive palette group (a Select pointer plus one checkable action per registered component
 * kind), then the page, band and group commands. Once every window action exists, dropSharedKeys
 * prunes extra keys that two commands share. Finally it adds the context-menu action with
 * widget-scoped keys. After construction, updateArrangeActions is called with the selection count
 * to switch the arrange commands on and off.
 */
#include "designer/DesignerActions.h"

#include "designer/core/ComponentRegistry.h"
#include "designer/PaletteIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace designer {

namespace {

// Builds one window-wide command. Adding it to the window is what makes its WindowShortcut keys
// fire anywhere in the window, and it is also how dropSharedKeys finds it later through
// window->actions().
QAction *makeAction(QWidget *window, const QString &text, const QList<QKeySequence> &keys,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto *a = new QAction(text, window);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    // SP_CustomBase is the default and stands for "no icon", so commands created without an icon
    // argument get none here.
    if (icon != QStyle::SP_CustomBase)
        a->setIcon(window->style()->standardIcon(icon));
    window->addAction(a);
    // Runs after setShortcuts so the tooltip can list the keys just set.
    DesignerActions::addShortcutToToolTip(a);
    return a;
}

} // namespace

DesignerActions::DesignerActions(QWidget *window) : QObject(window)
{
    open = makeAction(window, tr("&Open..."), QKeySequence::keyBindings(QKeySequence::Open),
                      QStyle::SP_DialogOpenButton);
    save = makeAction(window, tr("&Save"), QKeySequence::keyBindings(QKeySequence::Save),
                      QStyle::SP_DialogSaveButton);
    // Save as gets a single fixed key rather than the platform's binding list.
    saveAs = makeAction(window, tr("Save &as..."), {QKeySequence(tr("Ctrl+Shift+S"))});
    close = makeAction(window, tr("&Close"), QKeySequence::keyBindings(QKeySequence::Close),
                       QStyle::SP_DialogCloseButton);
    undo = makeAction(window, tr("&Undo"), QKeySequence::keyBindings(QKeySequence::Undo),
                      QStyle::SP_ArrowBack);
    // Ctrl+Y first (the menu shows it), Ctrl+Shift+Z too on every desktop.
    QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    // Adds the platform's redo bindings after the two fixed keys, skipping any already listed.
    // Ctrl+Y therefore stays first and is the key the menu shows.
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Redo)) {
        if (!redoKeys.contains(key))
            redoKeys << key;
    }
    redo = makeAction(window, tr("&Redo"), redoKeys, QStyle::SP_ArrowForward);
    cut = makeAction(window, tr("Cu&t"), QKeySequence::keyBindings(QKeySequence::Cut));
    copy = makeAction(window, tr("&Copy"), QKeySequence::keyBindings(QKeySequence::Copy));
    paste = makeAction(window, tr("&Paste"), QKeySequence::keyBindings(QKeySequence::Paste));
    duplicate = makeAction(window, tr("D&uplicate"), {QKeySequence(tr("Ctrl+D"))});
    deleteSelection =
        makeAction(window, tr("&Delete"), QKeySequence::keyBindings(QKeySequence::Delete),
                   QStyle::SP_TrashIcon);
    selectAll =
        makeAction(window, tr("Select &all"), QKeySequence::keyBindings(QKeySequence::SelectAll));
    zoomIn = makeAction(window, tr("Zoom &in"), QKeySequence::keyBindings(QKeySequence::ZoomIn));
    zoomOut = makeAction(window, tr("Zoom &out"), QKeySequence::keyBindings(QKeySequence::ZoomOut));
    zoomActual = makeAction(window, tr("&Actual size"), {QKeySequence(tr("Ctrl+0"))});
    zoomFitWidth = makeAction(window, tr("Fit page &width"), {QKeySequence(tr("Ctrl+2"))});
    zoomFitPage = makeAction(window, tr("Fit whole &page"), {QKeySequence(tr("Ctrl+3"))});
    print = makeAction(window, tr("&Print..."), QKeySequence::keyBindings(QKeySequence::Print));
    preview = makeAction(window, tr("Print pre&view"), {QKeySequence(tr("Ctrl+Shift+P"))});
    preview->setIcon(window->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    find = makeAction(window, tr("&Find..."), QKeySequence::keyBindings(QKeySequence::Find));
    findNext =
        makeAction(window, tr("Find &next"), QKeySequence::keyBindings(QKeySequence::FindNext));
    findPrevious = makeAction(window, tr("Find pre&vious"),
                              QKeySequence::keyBindings(QKeySequence::FindPrevious));
    // The zoom commands were made without a standard icon, so these drawn icons are their only
    // ones.
    zoomIn->setIcon(viewIcon(ViewIcon::ZoomIn));
    zoomOut->setIcon(viewIcon(ViewIcon::ZoomOut));
    zoomActual->setIcon(viewIcon(ViewIcon::ZoomActual));
    snapToGrid = makeAction(window, tr("Snap to &grid"), {QKeySequence(tr("Ctrl+Shift+G"))});
    snapToGrid->setCheckable(true);
    // Starts checked, the same as the canvas's snap default (m_snap = true).
    snapToGrid->setChecked(true);
    checkLayout = makeAction(window, tr("Check &layout"), {QKeySequence(Qt::Key_F7)},
                             QStyle::SP_DialogApplyButton);

    alignLefts = makeAction(window, tr("Align &lefts"), {QKeySequence(tr("Alt+Shift+L"))});
    alignRights = makeAction(window, tr("Align &rights"), {QKeySequence(tr("Alt+Shift+R"))});
    alignTops = makeAction(window, tr("Align &tops"), {QKeySequence(tr("Alt+Shift+T"))});
    alignBottoms = makeAction(window, tr("Align &bottoms"), {QKeySequence(tr("Alt+Shift+B"))});
    alignHorizontalCentres =
        makeAction(window, tr("Align &horizontal centres"), {QKeySequence(tr("Alt+Shift+H"))});
    alignVerticalCentres =
        makeAction(window, tr("Align &vertical centres"), {QKeySequence(tr("Alt+Shift+V"))});
    // Pairs each align command with its drawn icon so one loop can set all six.
    const std::pair<QAction *, AlignIcon> alignIcons[] = {
        {alignLefts, AlignIcon::Lefts},
        {alignRights, AlignIcon::Rights},
        {alignTops, AlignIcon::Tops},
        {alignBottoms, AlignIcon::Bottoms},
        {alignHorizontalCentres, AlignIcon::HorizontalCentres},
        {alignVerticalCentres, AlignIcon::VerticalCentres}};
    for (const auto &[action, icon] : alignIcons)
        action->setIcon(alignIcon(icon));
    sameWidth = makeAction(window, tr("Same &width"), {});
    sameHeight = makeAction(window, tr("Same h&eight"), {});
    sameSize = makeAction(window, tr("Same si&ze"), {});
    spaceHorizontally = makeAction(window, tr("Equal hori&zontal spacing"), {});
    spaceVertically = makeAction(window, tr("Equal verti&cal spacing"), {});
    bringToFront = makeAction(window, tr("Bring to &front"), {QKeySequence(tr("Ctrl+Shift+]"))});
    sendToBack = makeAction(window, tr("Send to bac&k"), {QKeySequence(tr("Ctrl+Shift+["))});
    centreHorizontally = makeAction(window, tr("Centre &across the band"), {});
    centreVertically = makeAction(window, tr("Centre in the band's hei&ght"), {});
    lockPosition = makeAction(window, tr("&Lock position"), {QKeySequence(tr("Ctrl+L"))});
    lockPosition->setCheckable(true);
    focusInspector = makeAction(window, tr("Go to the propert&ies"), {QKeySequence(tr("F11"))});
    nextPanel = makeAction(window, tr("Ne&xt panel"), {QKeySequence(Qt::Key_F6)});
    previousPanel =
        makeAction(window, tr("Previous pa&nel"), {QKeySequence(Qt::SHIFT | Qt::Key_F6)});
    insertFixedSubReport = makeAction(window, tr("Subreport, &fixed size"), {});
    insertStretchingSubReport = makeAction(window, tr("Subreport, &stretching"), {});
    insertSectionSubReport = makeAction(window, tr("Section s&ubreport"), {});
    insertCrossTab = makeAction(window, tr("&Crosstab (not printed)"), {});
    // With a count of 0, every arrange command starts disabled until a selection is reported.
    updateArrangeActions(0);

    // Because the group is exclusive, checking a component kind unchecks Select, and checking
    // Select ends a pending kind. These actions are not added to the window, so dropSharedKeys
    // never sees them.
    paletteGroup = new QActionGroup(this);
    paletteGroup->setExclusive(true);
    pointer = new QAction(paletteIcon(std::nullopt), tr("Select"), window);
    pointer->setCheckable(true);
    pointer->setChecked(true);
    pointer->setToolTip(tr("Select and move components"));
    paletteGroup->addAction(pointer);
    for (const ComponentKind *kind : componentRegistry().palette()) {
        auto *a = new QAction(paletteIcon(kind->kind), kind->displayName(), window);
        a->setCheckable(true);
        // Stores the kind as an int so a handler can turn the checked action back into a
        // report::ElementKind.
        a->setData(int(kind->kind));
        a->setToolTip(tr("Add: %1 (then click on a band)").arg(kind->displayName()));
        paletteGroup->addAction(a);
        palette << a;
    }

    pageSetup = makeAction(window, tr("Page &setup..."), {});
    titleBand = makeAction(window, tr("&Title band"), {});
    titleBand->setCheckable(true);
    summaryBand = makeAction(window, tr("S&ummary band"), {});
    summaryBand->setCheckable(true);
    headerBand = makeAction(window, tr("Page &header band"), {});
    footerBand = makeAction(window, tr("Page &footer band"), {});
    columnHeaderBand = makeAction(window, tr("C&olumn header band"), {});
    columnFooterBand = makeAction(window, tr("Co&lumn footer band"), {});
    for (QAction *x : {headerBand, footerBand, columnHeaderBand, columnFooterBand})
        x->setCheckable(true);
    newGroup = makeAction(window, tr("&New group..."), {});
    deleteGroup = makeAction(window, tr("&Delete group..."), {});
    changes = makeAction(window, tr("C&hanges..."), {});
    // Must run after the last makeAction call so that every window command's keys are compared.
    // contextMenu, created below, is not part of the comparison.
    dropSharedKeys(window);

    // Keys of the page and the outline only, added to those widgets.
    const auto pageAction = [window](const QString &text, const QList<QKeySequence> &keys) {
        auto *a = new QAction(text, window);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        addShortcutToToolTip(a);
        return a;
    };
    contextMenu = pageAction(tr("Context menu"),
                             {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
}

// Enables commands by selection size. Align and same-size commands need at least 2, equal spacing
// needs 3, and the front/back, centring and lock commands need 1. For example, with 2 selected,
// align is on and spacing is off.
void DesignerActions::updateArrangeActions(qsizetype selected)
{
    for (QAction *a : {alignLefts, alignRights, alignTops, alignBottoms, alignHorizontalCentres,
                       alignVerticalCentres, sameWidth, sameHeight, sameSize})
        a->setEnabled(selected >= 2);
    spaceHorizontally->setEnabled(selected >= 3);
    spaceVertically->setEnabled(selected >= 3);
    for (QAction *a : {bringToFront, sendToBack, centreHorizontally, centreVertically, lockPosition})
        a->setEnabled(selected >= 1);
}

// Removes, from each window command with two or more keys, every key after the first that some
// other window command also holds in any position. Each command's first key is never removed.
void DesignerActions::dropSharedKeys(QWidget *window)
{
    const QList<QAction *> actions = window->actions();
    for (QAction *a : actions) {
        QList<QKeySequence> keys = a->shortcuts();
        // A command with a single key has no extras to prune.
        if (keys.size() < 2)
            continue;
        // The first key is the command's own; the others are the platform's extras.
        const auto takenElsewhere = [&](const QKeySequence &key) {
            for (const QAction *other : actions) {
                if (other != a && other->shortcuts().contains(key))
                    return true;
            }
            return false;
        };
        const qsizetype before = keys.size();
        // Starting at begin()+1 protects the first key. Commands are processed in list order and
        // each change is applied at once. So if A and B both hold K as an extra, A drops K first,
        // B then finds K nowhere else, and B keeps it.
        keys.erase(std::remove_if(keys.begin() + 1, keys.end(), takenElsewhere), keys.end());
        // The tooltip is rebuilt only when keys were dropped, so it never lists a removed key.
        if (keys.size() != before) {
            a->setShortcuts(keys);
            addShortcutToToolTip(a);
        }
    }
}

// Builds the tooltip from the text without mnemonic ampersands or a trailing "...", followed by
// every key in native form. For example, "&Open..." with Ctrl+O becomes "Open (Ctrl+O)", and a
// command with two keys shows both, separated by a comma.
void DesignerActions::addShortcutToToolTip(QAction *action)
{
    QString tip = action->text().remove(u'&');
    if (tip.endsWith(QLatin1String("...")))
        tip.chop(3);
    // Every key of the command: the menu shows only the first.
    QStringList keys;
    for (const QKeySequence &key : action->shortcuts())
        keys << key.toString(QKeySequence::NativeText);
    // A command without keys gets just its name as the tooltip.
    if (!keys.isEmpty())
        tip += QStringLiteral(" (%1)").arg(keys.join(QLatin1String(", ")));
    action->setToolTip(tip);
}

} // namespace designer
