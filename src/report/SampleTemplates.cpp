/*
 * Builds two synthetic report layouts whose content depends only on the arguments, because both
 * draw from a local generator that starts from a fixed state on every call.
 * generateComponentLayout spreads elements over the default layout's bands and sets kind-specific
 * properties on them. generatePictureLayout fills the detail band with images of pseudo-random
 * bytes. Each draw advances the generator, so the order of the draws fixes the output.
 */
#include "report/SampleTemplates.h"

#include "report/Names.h"

namespace report {

namespace {

// A small fixed generator, so that every run builds the same bytes.
class Lcg
{
public:
    // Advances the state by a multiply-add that wraps modulo 2^32 and returns the top 24 bits of
    // the new state.
    quint32 next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // n must be positive; the result lies in 0..n-1.
    int bounded(int n) { return int(next() % quint32(n)); }

private:
    quint32 m_state = 12345;
};

// Returns the class name without its first byte.
QByteArray stripT(const QByteArray &className)
{
    return className.mid(1);
}

} // namespace

ReportLayout generateComponentLayout(int components, int memoLines)
{
    ReportLayout layout = ReportLayout::defaultLayout();
    // Elements go to the bands in turn: element i goes to band i % bands.size().
    const std::vector<Band> bands = layout.bands();
    // Element i takes entry i % 9 of this table, so element 10 is a DBText and element 16 a Memo.
    const ElementKind kinds[] = {
        ElementKind::Label,          ElementKind::DBText, ElementKind::Label,
        ElementKind::Line,           ElementKind::DBText, ElementKind::Shape,
        ElementKind::SystemVariable, ElementKind::Memo,   ElementKind::DBCalc};
    Lcg rng;
    const Font plain;
    const FontFace face{plain.name, plain.size};
    for (int i = 0; i < components; ++i) {
        const Band &band = bands[std::size_t(i) % bands.size()];
        const ElementKind kind = kinds[std::size_t(i) % std::size(kinds)];
        // Braced initialisers are evaluated left to right, so the four draws always happen in this
        // order.
        const UmRect r{rng.bounded(190000), rng.bounded(12000), 5000 + rng.bounded(60000),
                       3000 + rng.bounded(3000)};
        const Element e = layout.addElement(
            band, kind, r, stripT(elementClassName(kind)) + QByteArray::number(i + 1), &face);
        switch (kind) {
        case ElementKind::Label:
            e.setText(QStringLiteral("Descri\u00e7\u00e3o do item %1").arg(i));
            break;
        case ElementKind::DBText:
        case ElementKind::DBCalc:
            e.setDataPipeline(QStringLiteral("plOrders"), QStringLiteral("Orders"));
            // This extra draw happens only for DBText and DBCalc, which shifts every later value
            // in the sequence.
            e.setDataField(QStringLiteral("FIELD%1").arg(rng.bounded(40)));
            e.setTextAlignment(HAlign::Right);
            break;
        case ElementKind::Memo: {
            QStringList lines;
            for (int l = 0; l < memoLines; ++l)
                lines << QStringLiteral("Linha %1 do texto %2: condi\u00e7\u00f5es gerais de "
                                        "pagamento e entrega")
                             .arg(l + 1)
                             .arg(i);
            e.setText(lines.join(u'\n'));
            break;
        }
        case ElementKind::SystemVariable:
            e.setVarType("vtPageNoDesc");
            break;
        default:
            break;
        }
        // Elements 0, 5, 10 and so on become bold with a size from 8 to 13.
        if (i % 5 == 0) {
            Font f = e.font();
            f.bold = true;
            // The draw happens even when the element has no font, so the sequence does not depend
            // on hasFont.
            f.size = 8 + rng.bounded(6);
            if (e.hasFont())
                e.setFont(f);
        }
    }
    return layout;
}

ReportLayout generatePictureLayout(int pictures, int pictureBytes)
{
    ReportLayout layout = ReportLayout::defaultLayout();
    const Band detail = layout.band(BandKind::Detail);
    Lcg rng;
    for (int i = 0; i < pictures; ++i) {
        // The first three bytes are set after the fill, so pictureBytes must be at least 3.
        QByteArray jpeg(pictureBytes, Qt::Uninitialized);
        for (qsizetype k = 0; k < jpeg.size(); ++k)
            jpeg[k] = char(rng.next());
        jpeg[0] = char(0xFF);
        jpeg[1] = char(0xD8);
        jpeg[2] = char(0xFF);
        const Element e =
            layout.addElement(detail, ElementKind::Image, {1000 * (i % 10), 0, 30000, 12000});
        e.setPicture(Picture::fromFile(jpeg));
    }
    return layout;
}

} // namespace report
