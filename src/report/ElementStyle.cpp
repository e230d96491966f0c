#include "report/ElementStyle.h"

#include <algorithm>

namespace report {

ElementStyle styleOf(const Element &e)
{
    ElementStyle s;
    const Object &o = *e.object();
    s.kind = e.kind();
    s.visible = e.visible();
    s.text = printsText(s.kind);
    s.rich = isRichText(s.kind);
    s.font = e.font();
    s.font.size = std::max(1, std::abs(s.font.size));
    s.transparent = e.transparent();
    s.background = e.color();
    s.hAlign = e.textAlignment();
    s.vAlign = e.verticalAlignment();
    if (s.text) {
        s.wordWrap = wrapsText(s.kind) || e.wordWrap();
        s.charWrap = boolOf(o, "CharWrap", false);
        // Totals keep their box; memos follow their lines down instead.
        s.autoSize = e.autoSize() && !s.wordWrap && s.kind != ElementKind::DBCalc;
        s.stretch = wrapsText(s.kind) && e.stretch();
        s.ellipsis = boolOf(o, "Ellipsis", false);
        s.mailMerge = s.rich && boolOf(o, "MailMerge", false);
        s.leading = intOf(o, "mmLeading", 0);
    }

    const Border b = e.border();
    if (b.visible && (b.left || b.top || b.right || b.bottom) && penStyleOf(b.style) != Qt::NoPen)
        s.border = b;
    else
        s.border = Border();

    const bool region = s.kind == ElementKind::Region;
    s.linePosition = e.linePosition();
    s.doubleLine = identOf(o, "Style", "lsSingle") == "lsDouble";
    s.lineWeight = e.lineWeight();
    s.penColor = e.penColor();
    // Regions draw no outline and no fill unless their pen and brush say so.
    s.penStyle = penStyleOf(identOf(o, "Pen.Style", region ? "psClear" : "psSolid"));
    s.penWidth = intOf(o, "Pen.Width", 1);
    s.shapeType = region ? QByteArray("stRectangle") : e.shapeType();
    s.fill = identOf(o, "Brush.Style", region ? "bsClear" : "bsSolid") != "bsClear";
    s.brushColor = e.brushColor();

    s.stretchImage = boolOf(o, "Stretch", false);
    s.keepAspect = boolOf(o, "MaintainAspectRatio", true);
    const bool center = boolOf(o, "Center", false);
    s.imageHAlign = identOf(o, "AlignHorizontal", center ? "ahCenter" : "ahLeft");
    s.imageVAlign = identOf(o, "AlignVertical", center ? "avCenter" : "avTop");

    s.barCodeType = identOf(o, "BarCodeType", "bcCode39");
    s.barColor = TColor::fromValue(o.value("BarColor"), clBlack);
    s.humanReadable = boolOf(o, "PrintHumanReadable", true);
    s.barCodeAlign = identOf(o, "AlignBarCode", "ahLeft");
    s.barWidth = std::max(50, intOf(o, "mmBarWidth", 254));
    s.wideBarRatio = std::clamp(intOf(o, "mmWideBarRatio", 25400) / 10000.0, 2.0, 3.0);

    s.checked = boolOf(o, "Checked", false);
    return s;
}

} // namespace report
