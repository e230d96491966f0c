#pragma once

// Font metrics for page layout, independent of any screen: fonts are measured
// at a high resolution without hinting, and lengths come out in thousandths
// of a millimetre. Needs a QGuiApplication (the font database).

#include "report/ReportModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

namespace engine {

// Thousandths of a millimetre per point.
constexpr double kUmPerPoint = 25400.0 / 72.0;
inline int pointsToUm(double pt)
{
    return int(pt * kUmPerPoint + (pt < 0 ? -0.5 : 0.5));
}

// A font as the layout measures it (no kerning, no hinting), without its
// size; Arial when `family` is empty. Plain and rich text share it.
QFont layoutFamilyFont(const QString &family, bool bold, bool italic, bool underline,
                       bool strikeOut);

class MeasuredFont
{
public:
    explicit MeasuredFont(const report::Font &font);

    // The font to paint with (its size in points).
    const QFont &paintFont() const { return m_paintFont; }
    int ascent() const { return m_ascent; }
    int height() const { return m_height; } // ascent + descent
    int width(const QString &text) const;
    // `text` broken into lines no wider than `width` (paragraphs at '\n');
    // words longer than the width are cut anywhere, and so is every line
    // with `anywhere`. With `markSoftBreaks` a line broken at a space keeps
    // one trailing space (justified text spreads those lines).
    QStringList wrap(const QString &text, int width, bool anywhere,
                     bool markSoftBreaks = false) const;
    // `text` cut to `width` with "..." at its end.
    QString elided(const QString &text, int width) const;

private:
    double advance(QChar c) const;

    QFont m_paintFont;
    QFont m_measureFont;
    QFontMetricsF m_metrics;
    double m_umPerPixel;
    int m_ascent = 0;
    int m_height = 0;
    // Advances of the first code points, in measuring pixels (negative: not
    // measured yet). Text of these characters is measured by adding them up,
    // which is what shaping gives for it without kerning.
    mutable std::vector<double> m_advances;
};

// One MeasuredFont per distinct font of a run.
class FontCache
{
public:
    const MeasuredFont &get(const report::Font &font);

private:
    QHash<QString, std::shared_ptr<MeasuredFont>> m_fonts;
};

} // namespace engine
