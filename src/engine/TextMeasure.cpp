/*
 * Turns report fonts into Qt fonts for layout and measures text with them in thousandths of a
 * millimetre. layoutFamilyFont resolves the family through font substitution and notes each use
 * with the current recorder. MeasuredFont keeps a paint font sized in points and a measuring font
 * at 100 pixels per point, and converts measured pixels to micrometres. FontCache builds each
 * MeasuredFont once per distinct name, size and style, so a run measures a font's characters only
 * once.
 */
#include "engine/TextMeasure.h"

#include "engine/FontSubstitution.h"

#include <QTextLayout>

#include <cmath>

namespace engine {

namespace {

// Measuring pixels per point: fonts are measured at 7200 dots per inch.
constexpr int kPixelsPerPoint = 100;
// Latin, Latin-1 and the Latin extensions.
constexpr char16_t kCachedChars = 0x250;

QFont baseFont(const report::Font &f)
{
    return layoutFamilyFont(f.name, f.bold, f.italic, f.underline, f.strikeOut);
}

} // namespace

QFont layoutFamilyFont(const QString &family, bool bold, bool italic, bool underline,
                       bool strikeOut)
{
    const QString name = family.isEmpty() ? QStringLiteral("Arial") : family;
    const ResolvedFamily resolved = resolveFamily(name);
    if (FontUseRecorder *recorder = currentFontUseRecorder())
        recorder->note(name, resolved);
    QFont font(resolved.family);
    // A weight given by the substitution replaces the bold flag.
    if (resolved.weight)
        font.setWeight(*resolved.weight);
    else
        font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

MeasuredFont::MeasuredFont(const report::Font &f)
    : m_paintFont(baseFont(f)), m_measureFont(baseFont(f)), m_metrics(m_measureFont)
{
    // A negative size counts by its magnitude, and zero becomes 1 point.
    const int points = std::max(1, std::abs(f.size));
    m_paintFont.setPointSizeF(points);
    m_measureFont.setPixelSize(points * kPixelsPerPoint);
    m_metrics = QFontMetricsF(m_measureFont);
    // For example, a 10-point font is measured at 1000 pixels, and each pixel is 25400/72/100,
    // about 3.53 micrometres.
    m_umPerPixel = kUmPerPoint / kPixelsPerPoint;
    m_ascent = int(std::ceil(m_metrics.ascent() * m_umPerPixel));
    m_height = int(std::ceil((m_metrics.ascent() + m_metrics.descent()) * m_umPerPixel));
    m_advances.assign(kCachedChars, -1.0);
}

double MeasuredFont::advance(QChar c) const
{
    // Only called with code points below kCachedChars, which is the size of the vector, so the
    // index stays in range.
    double &a = m_advances[c.unicode()];
    if (a < 0)
        a = m_metrics.horizontalAdvance(c);
    return a;
}

int MeasuredFont::width(const QString &text) const
{
    double pixels = 0;
    for (const QChar c : text) {
        // One character outside the cached range drops the partial sum, and the whole string is
        // measured at once.
        if (c.unicode() >= kCachedChars) {
            // Other scripts need shaping.
            pixels = m_metrics.horizontalAdvance(text);
            break;
        }
        pixels += advance(c);
    }
    // Rounded up, so 100 pixels at 10 points give ceil(352.78) = 353.
    return int(std::ceil(pixels * m_umPerPixel));
}

QStringList MeasuredFont::wrap(const QString &text, int width, bool anywhere,
                               bool markSoftBreaks) const
{
    QStringList lines;
    // The limit is in measuring pixels; a width of zero or less is taken as 1 micrometre.
    const double limit = std::max(1, width) / m_umPerPixel;
    QString normalized = text;
    // CRLF is replaced first so it becomes one break, not two.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(u'\r', u'\n');
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAnywhere
                                : QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : normalized.split(u'\n')) {
        // An empty paragraph stays one empty line, and one that already fits needs no layout.
        if (paragraph.isEmpty() || this->width(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, m_measureFont);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(limit);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // A break counts as soft when the line ended in spaces and text follows it, so the
            // last line never keeps a trailing space.
            const bool soft =
                part.endsWith(u' ') && line.textStart() + line.textLength() < paragraph.size();
            while (part.endsWith(u' '))
                part.chop(1);
            if (soft && markSoftBreaks)
                part += u' ';
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

QString MeasuredFont::elided(const QString &text, int width) const
{
    return m_metrics.elidedText(text, Qt::ElideRight, width / m_umPerPixel);
}

const MeasuredFont &FontCache::get(const report::Font &f)
{
    const QString key = QStringLiteral("%1|%2|%3%4%5%6")
                            .arg(f.name)
                            .arg(f.size)
                            .arg(int(f.bold))
                            .arg(int(f.italic))
                            .arg(int(f.underline))
                            .arg(int(f.strikeOut));
    auto it = m_fonts.find(key);
    if (it == m_fonts.end())
        it = m_fonts.insert(key, std::make_shared<MeasuredFont>(f));
    return **it;
}

} // namespace engine
