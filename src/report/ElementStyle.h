#pragma once

// How a component draws, read once from its properties through the views
// (an absent property reads as its class's default, Defaults.h), for the
// designer and the printed page alike.

#include "report/ReportModel.h"

namespace report {

struct ElementStyle
{
    ElementKind kind = ElementKind::Unknown;
    bool visible = true;

    // Text components.
    bool text = false; // prints text (labels, memos, data texts, rich text...)
    bool rich = false; // the text is RTF
    Font font;         // size in points, at least 1
    bool transparent = true;
    TColor background = clWhite;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;  // breaks lines at the width (memos always)
    bool charWrap = false;  // ... anywhere, not at words
    bool autoSize = false;  // the box takes the single line's width
    bool stretch = false;   // the box grows down to its lines
    bool ellipsis = false;  // a cut line ends in "..."
    bool mailMerge = false; // rich text fills <dbtext> tags
    int leading = 0;        // between lines, thousandths of a millimetre

    // Text that does not fit is cut at the box, unless the box follows it.
    bool clipsText() const { return !autoSize; }
    // True when the box grows sideways or down to the text.
    bool grows() const { return autoSize || stretch; }

    // The frame of text, image, bar-code and check-box components.
    Border border; // visible and with at least one side, else all off
    bool hasBorder() const { return border.visible; }

    // Lines.
    QByteArray linePosition = "lpTop";
    bool doubleLine = false;
    double lineWeight = 1.0; // points
    // Lines, shapes and regions.
    TColor penColor = clBlack;
    Qt::PenStyle penStyle = Qt::SolidLine;
    int penWidth = 1; // shapes and regions: pixels at 96 per inch
    // Shapes and regions.
    QByteArray shapeType = "stRectangle";
    bool fill = true;
    Qt::BrushStyle brushStyle = Qt::SolidPattern; // hatches draw lines of brushColor only
    TColor brushColor = clWhite;

    // Images.
    bool stretchImage = false;
    bool keepAspect = true;
    QByteArray imageHAlign = "ahLeft"; // ahLeft, ahCenter, ahRight
    QByteArray imageVAlign = "avTop";  // avTop, avCenter, avBottom

    // Bar codes.
    QByteArray barCodeType = "bcCode39";
    TColor barColor = clBlack;
    bool humanReadable = true;
    QByteArray barCodeAlign = "ahLeft";
    int barWidth = 254; // narrow bar, thousandths of a millimetre
    double wideBarRatio = 2.54;

    // Check boxes.
    bool checked = false;
};

ElementStyle styleOf(const ConstElement &element);

// Corner radius of a round rectangle: the corner ellipse is a quarter of the
// shorter side across.
inline int cornerRadius(const MmRect &r)
{
    return std::min(r.width, r.height) / 8;
}

// Width of a pen given in pixels at 96 per inch, in thousandths of a millimetre.
inline int pixelsToUm(double pixels)
{
    return int(pixels * 25400.0 / 96.0 + 0.5);
}

} // namespace report
