/*
 * Maps the template's style and alignment identifiers to Qt pen and brush styles and to the HAlign
 * and VAlign enums, both ways for alignment. Pen and brush lookups are chains of exact,
 * case-sensitive comparisons that fall back to solid. Alignment uses small name tables, searched
 * linearly when reading and indexed by enum value when writing.
 */
#include "report/Vocabulary.h"

namespace report {

Qt::PenStyle penStyleOf(const QByteArray &style)
{
    if (style == "psDash")
        return Qt::DashLine;
    if (style == "psDot")
        return Qt::DotLine;
    if (style == "psDashDot")
        return Qt::DashDotLine;
    if (style == "psDashDotDot")
        return Qt::DashDotDotLine;
    if (style == "psClear")
        return Qt::NoPen;
    return Qt::SolidLine;
}

Qt::BrushStyle brushStyleOf(const QByteArray &style)
{
    if (style == "bsClear")
        return Qt::NoBrush;
    if (style == "bsHorizontal")
        return Qt::HorPattern;
    if (style == "bsVertical")
        return Qt::VerPattern;
    if (style == "bsFDiagonal") // "\\\\", down from left to right
        return Qt::FDiagPattern;
    if (style == "bsBDiagonal")
        return Qt::BDiagPattern;
    if (style == "bsCross")
        return Qt::CrossPattern;
    if (style == "bsDiagCross")
        return Qt::DiagCrossPattern;
    return Qt::SolidPattern;
}

namespace {

struct NamedAlign
{
    const char *name;
    int value;
};
// Entries must stay in the enum's declaration order, because hAlignName indexes this array by the
// enum's integer value: Left is 0 and Justify is 3.
constexpr NamedAlign kHAligns[] = {{"taLeftJustified", int(HAlign::Left)},
                                   {"taRightJustified", int(HAlign::Right)},
                                   {"taCentered", int(HAlign::Center)},
                                   {"taFullJustified", int(HAlign::Justify)}};
constexpr NamedAlign kVAligns[] = {{"avTop", int(VAlign::Top)},
                                   {"avCenter", int(VAlign::Center)},
                                   {"avBottom", int(VAlign::Bottom)}};

} // namespace

QByteArray hAlignName(HAlign a)
{
    return kHAligns[int(a)].name;
}

HAlign hAlignOf(QByteArrayView name)
{
    for (const NamedAlign &n : kHAligns) {
        if (name == n.name)
            return HAlign(n.value);
    }
    // Empty or unknown names read as Left, and so does a name in different letter case, since the
    // comparison is exact.
    return HAlign::Left;
}

QByteArray vAlignName(VAlign a)
{
    return kVAligns[int(a)].name;
}

VAlign vAlignOf(QByteArrayView name)
{
    for (const NamedAlign &n : kVAligns) {
        if (name == n.name)
            return VAlign(n.value);
    }
    return VAlign::Top;
}

} // namespace report
