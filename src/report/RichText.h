#pragma once

// Rich text (RTF) as rich-text components store it, read into paragraphs of
// formatted runs. Widget-free; the engine turns a RichDocument into a
// QTextDocument to lay it out and paint it.

#include "report/ReportModel.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace report {

struct RichRun
{
    QString text; // '\t' for tabs, U+2028 for line breaks
    QString fontName;
    double size = 10; // points
    bool bold = false, italic = false, underline = false, strikeOut = false;
    TColor color = clBlack;
    // An embedded picture instead of text: the image file and its printed size.
    QByteArray picture;
    int pictureWidth = 0, pictureHeight = 0; // thousandths of a millimetre

    bool sameFormat(const RichRun &o) const
    {
        return fontName == o.fontName && size == o.size && bold == o.bold && italic == o.italic &&
               underline == o.underline && strikeOut == o.strikeOut && color == o.color;
    }
};

struct RichParagraph
{
    HAlign align = HAlign::Left;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0; // thousandths of a millimetre
    int spaceBefore = 0, spaceAfter = 0;
    std::vector<int> tabs; // tab stops from the left edge
    std::vector<RichRun> runs;
};

struct RichDocument
{
    std::vector<RichParagraph> paragraphs;

    // The text without formatting, paragraphs separated by '\n'.
    QString plainText() const;
    bool isEmpty() const;
};

// True when `text` is RTF ("{\rtf...").
bool isRtf(const QString &text);

// Reads RTF; text that is not RTF becomes paragraphs in `font`. Runs without
// a font or size of their own take `font`'s.
RichDocument readRtf(const QString &text, const Font &font);

// Replaces the mail-merge tags (<dbtext>FIELD</dbtext>, with an optional
// displayformat='...' attribute) by what `value(field, displayFormat)` gives;
// the value takes the format of the tag's first character.
void mergeFields(
    RichDocument &document,
    const std::function<QString(const QString &field, const QString &displayFormat)> &value);

} // namespace report
