/*
 * Reads a component's drawing settings once into an ElementStyle through the element view's
 * getters, and normalizes some of them on the way: the font size is made positive and at least 1,
 * the border is kept only when it would draw, and bar-code widths are clamped. Text settings are
 * read only for kinds whose table flag says they print text; other kinds keep the struct's
 * initializers for those fields.
 */
#include "report/ElementStyle.h"

#include <algorithm>

namespace report {

ElementStyle styleOf(const ConstElement &e)
{
    ElementStyle s;
    s.kind = e.kind();
    s.visible = e.visible();
    s.text = printsText(s.kind);
    s.rich = isRichText(s.kind);
    s.font = e.font();
    // A negative size becomes its absolute value and zero becomes 1: -12 gives 12, 0 gives 1.
    s.font.size = std::max(1, std::abs(s.font.size));
    s.transparent = e.transparent();
    s.background = e.color();
    s.hAlign = e.textAlignment();
    s.vAlign = e.verticalAlignment();
    if (s.text) {
        // Kinds flagged as wrapping (memos, rich text) wrap whatever their WordWrap property
        // holds.
        s.wordWrap = wrapsText(s.kind) || e.wordWrap();
        s.charWrap = e.charWrap();
        // Totals keep their box; memos follow their lines down instead.
        s.autoSize = e.autoSize() && !s.wordWrap && s.kind != ElementKind::DBCalc;
        s.stretch = wrapsText(s.kind) && e.stretch();
        s.ellipsis = e.ellipsis();
        s.mailMerge = s.rich && e.mailMerge();
        s.leading = e.leading();
    }

    const Border b = e.border();
    // A border survives only if it is visible, has at least one side and has a pen style that
    // draws; otherwise it is reset to a default Border, so hasBorder() only needs to test visible.
    if (b.visible && (b.left || b.top || b.right || b.bottom) && penStyleOf(b.style) != Qt::NoPen)
        s.border = b;
    else
        s.border = Border();

    const bool region = s.kind == ElementKind::Region;
    s.linePosition = e.linePosition();
    s.doubleLine = e.doubleLine();
    s.lineWeight = e.lineWeight();
    s.penColor = e.penColor();
    // Regions draw no outline and no fill unless their pen and brush say so.
    s.penStyle = penStyleOf(e.penStyle());
    s.penWidth = e.penWidth();
    // A region's stored shape type is ignored; it always outlines as a rectangle.
    s.shapeType = region ? QByteArray("stRectangle") : e.shapeType();
    s.brushStyle = brushStyleOf(e.brushStyle());
    s.fill = s.brushStyle != Qt::NoBrush;
    s.brushColor = e.brushColor();

    s.stretchImage = e.stretch();
    s.keepAspect = e.maintainAspectRatio();
    const bool center = e.centered();
    // Centered only chooses the third argument passed to identOf: ahCenter and avCenter when set,
    // ahLeft and avTop otherwise.
    s.imageHAlign = identOf(*e.object(), "AlignHorizontal", center ? "ahCenter" : "ahLeft");
    s.imageVAlign = identOf(*e.object(), "AlignVertical", center ? "avCenter" : "avTop");

    s.barCodeType = e.barCodeType();
    s.barColor = e.barColor();
    s.humanReadable = e.printHumanReadable();
    s.barCodeAlign = e.barCodeAlignment();
    // The narrow bar is at least 50. The ratio is stored times 10000 and clamped to [2, 3]: 25400
    // gives 2.54, and 40000 gives 3.0.
    s.barWidth = std::max(50, e.barWidth());
    s.wideBarRatio = std::clamp(e.wideBarRatio() / 10000.0, 2.0, 3.0);

    s.checked = e.checked();
    return s;
}

} // namespace report
