/*
 * Converts between the report's rich-text model, RTF text and a Qt text document, and hosts the
 * inspector's editor built on them. load parses RTF with readRtf, fillTextDocument turns
 * paragraphs into Qt blocks, and editing happens in the QTextEdit. rtf() walks the blocks back
 * with richDocumentOf and serialises them with writeRtf. Values Qt cannot show travel in custom
 * format properties, so an untouched document survives the round trip. The toolbar controls merge
 * single properties into the current format, and showFormat copies the format at the cursor back
 * into them with their signals blocked.
 */
#include "designer/RichTextEditor.h"

#include "designer/ColorButton.h"
#include "designer/core/ElementPainter.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace designer {

using report::HAlign;
using report::RichDocument;
using report::RichParagraph;
using report::RichRun;

namespace {

// The factor is 25400/1440, about 17.64 per twip, with 1440 twips to the inch.
constexpr double kUmPerTwip = 25400.0 / 1440.0;

// Rounds to the nearest twip: 5000 / 17.64 ≈ 283.46 gives 283.
int toTwips(int um)
{
    return int(std::lround(um / kUmPerTwip));
}

void writeText(QString &out, const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (u == 0x2028) {
            out += QLatin1String("\\line ");
        } else if (u >= 0x20 && u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
}

// Character control words for `run`, ending with a space.
QString runFormat(const RichRun &run, const std::map<QString, int> &fonts,
                  const std::map<quint32, int> &colors, const report::Font &font)
{
    // Index 0 is the colour table's empty first entry, the default colour. Any other colour must
    // already be in `colors`, and the font name in `fonts`, or at() throws std::out_of_range; this
    // is why writeRtf fills both maps before writing any run.
    const int colorIndex = run.color == font.color ? 0 : colors.at(run.color.rgb());
    // \fs counts half-points, so a 10.5 pt run writes \fs21. Each attribute is written explicitly
    // on or off, so the run's format does not depend on what came before it.
    return QStringLiteral("\\f%1\\fs%2%3%4%5%6\\cf%7 ")
        .arg(fonts.at(run.fontName))
        .arg(qRound(run.size * 2))
        .arg(run.bold ? QLatin1String("\\b") : QLatin1String("\\b0"))
        .arg(run.italic ? QLatin1String("\\i") : QLatin1String("\\i0"))
        .arg(run.underline ? QLatin1String("\\ul") : QLatin1String("\\ulnone"))
        .arg(run.strikeOut ? QLatin1String("\\strike") : QLatin1String("\\strike0"))
        .arg(colorIndex);
}

// A paragraph whose runs are all empty, or that has none, is written as a bare paragraph mark.
bool hasText(const RichParagraph &p)
{
    for (const RichRun &r : p.runs) {
        if (!r.text.isEmpty())
            return true;
    }
    return false;
}

// Custom properties numbered above Qt's UserProperty, so they cannot clash with Qt's own. They
// carry paragraph measures, tab stops and the stored colour value through the QTextDocument
// unchanged.
enum FormatProperty {
    LeftIndent = QTextFormat::UserProperty + 1,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    TabStops,
    ColorValue,
};

Qt::Alignment toQt(HAlign a)
{
    switch (a) {
    case HAlign::Right:
        return Qt::AlignRight;
    case HAlign::Center:
        return Qt::AlignHCenter;
    case HAlign::Justify:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

// The flags tested are distinct bits; anything without them, including AlignLeft or no flag at
// all, reads as Left.
HAlign fromQt(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return HAlign::Right;
    if (a & Qt::AlignHCenter)
        return HAlign::Center;
    if (a & Qt::AlignJustify)
        return HAlign::Justify;
    return HAlign::Left;
}

// The foreground gets the displayable colour while ColorValue keeps the raw stored value, so runOf
// can tell whether the colour was changed.
QTextCharFormat charFormat(const RichRun &run)
{
    QTextCharFormat f;
    f.setFontFamilies({run.fontName});
    f.setFontPointSize(run.size);
    f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.italic);
    f.setFontUnderline(run.underline);
    f.setFontStrikeOut(run.strikeOut);
    f.setForeground(toQColor(run.color));
    f.setProperty(ColorValue, run.color.value);
    return f;
}

// A missing family, or a size of zero or less, falls back to the component font; weights from Bold
// upward count as bold.
RichRun runOf(const QTextCharFormat &f, const report::Font &font)
{
    RichRun run;
    const QStringList families = f.fontFamilies().toStringList();
    run.fontName = families.isEmpty() ? font.name : families.first();
    run.size = f.fontPointSize() > 0 ? f.fontPointSize() : font.size;
    run.bold = f.fontWeight() >= QFont::Bold;
    run.italic = f.fontItalic();
    run.underline = f.fontUnderline();
    run.strikeOut = f.fontStrikeOut();
    // Without a foreground brush the run keeps the component font's colour, which writeRtf writes
    // as index 0.
    run.color = font.color;
    if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = f.foreground().color();
        report::TColor stored{f.intProperty(ColorValue)};
        // A colour constant stays as it was unless the colour was changed.
        run.color = f.hasProperty(ColorValue) && toQColor(stored) == c ? stored : fromQColor(c);
    }
    return run;
}

} // namespace

// Works in two passes. The first gives each distinct font name, and each non-default colour by
// RGB, an index in order of first use; the second writes paragraphs that refer to those indices.
QString writeRtf(const RichDocument &document, const report::Font &font)
{
    std::map<QString, int> fonts;
    std::map<quint32, int> colors;
    QString fontTable, colorTable;
    for (const RichParagraph &p : document.paragraphs) {
        for (const RichRun &r : p.runs) {
            if (!fonts.count(r.fontName)) {
                // Fonts are numbered from 0, so \deff0 names the first font used.
                const int index = int(fonts.size());
                fonts[r.fontName] = index;
                fontTable += QStringLiteral("{\\f%1\\fnil ").arg(index);
                writeText(fontTable, r.fontName);
                fontTable += QLatin1String(";}");
            }
            const quint32 rgb = r.color.rgb();
            if (!(r.color == font.color) && !colors.count(rgb)) {
                // Colours are numbered from 1 because entry 0 is the empty default; two stored
                // colours with the same RGB share one entry.
                colors[rgb] = int(colors.size()) + 1;
                colorTable += QStringLiteral("\\red%1\\green%2\\blue%3;")
                                  .arg(rgb >> 16 & 0xFF)
                                  .arg(rgb >> 8 & 0xFF)
                                  .arg(rgb & 0xFF);
            }
        }
    }
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl") + fontTable +
                  QStringLiteral("}{\\colortbl ;") + colorTable + QStringLiteral("}\r\n");
    const std::size_t count = document.paragraphs.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RichParagraph &p = document.paragraphs[i];
        // \pard resets paragraph properties so nothing carries over from the previous paragraph;
        // left alignment is the reset state and needs no word.
        out += QLatin1String("\\pard");
        switch (p.align) {
        case HAlign::Right:
            out += QLatin1String("\\qr");
            break;
        case HAlign::Center:
            out += QLatin1String("\\qc");
            break;
        case HAlign::Justify:
            out += QLatin1String("\\qj");
            break;
        default:
            break;
        }
        const std::pair<const char *, int> measures[] = {
            {"li", p.leftIndent},  {"ri", p.rightIndent}, {"fi", p.firstIndent},
            {"sb", p.spaceBefore}, {"sa", p.spaceAfter},
        };
        // Zero is the reset value, so zero measures are left out; a left indent of 5000 writes
        // \li283.
        for (const auto &[word, value] : measures) {
            if (value)
                out += QStringLiteral("\\%1%2").arg(QLatin1String(word)).arg(toTwips(value));
        }
        for (int tab : p.tabs)
            out += QStringLiteral("\\tx%1").arg(toTwips(tab));
        if (!hasText(p)) {
            // An empty paragraph takes the format in force at its mark.
            if (!p.runs.empty())
                out += runFormat(p.runs.front(), fonts, colors, font).trimmed();
            out += QLatin1String("\\par\r\n");
            continue;
        }
        // The space ends the last paragraph control word before the first run group.
        out += QLatin1Char(' ');
        for (const RichRun &r : p.runs) {
            if (r.text.isEmpty())
                continue;
            // Each run is its own brace group, so its character format ends with it.
            out += QLatin1Char('{') + runFormat(r, fonts, colors, font);
            writeText(out, r.text);
            out += QLatin1Char('}');
        }
        // \par goes only between paragraphs here, so the last paragraph with text ends at the
        // closing brace.
        if (i + 1 < count)
            out += QLatin1String("\\par\r\n");
    }
    out += QLatin1String("}");
    return out;
}

void fillTextDocument(QTextDocument &out, const RichDocument &document)
{
    // A cleared document still holds one empty block. The first paragraph reuses it through
    // setBlockFormat, and every later paragraph opens a new block.
    out.clear();
    QTextCursor cursor(&out);
    bool first = true;
    for (const RichParagraph &p : document.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(toQt(p.align));
        block.setProperty(LeftIndent, p.leftIndent);
        block.setProperty(RightIndent, p.rightIndent);
        block.setProperty(FirstIndent, p.firstIndent);
        block.setProperty(SpaceBefore, p.spaceBefore);
        block.setProperty(SpaceAfter, p.spaceAfter);
        QVariantList tabs;
        for (int t : p.tabs)
            tabs << t;
        block.setProperty(TabStops, tabs);
        // The block's character format is the first run's format, so an empty paragraph keeps its
        // mark format; richDocumentOf reads that back when the block has no text.
        const QTextCharFormat mark =
            p.runs.empty() ? QTextCharFormat() : charFormat(p.runs.front());
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, mark);
        cursor.setBlockCharFormat(mark);
        first = false;
        for (const RichRun &r : p.runs) {
            // Runs holding pictures are not inserted.
            if (!r.text.isEmpty() && r.picture.isEmpty())
                cursor.insertText(r.text, charFormat(r));
        }
    }
}

RichDocument richDocumentOf(const QTextDocument &document, const report::Font &font)
{
    RichDocument out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        RichParagraph p;
        p.align = fromQt(f.alignment());
        // Unset custom properties read as 0 and an unset tab list as empty, so a block created by
        // typing gets zero indents and spacing.
        p.leftIndent = f.intProperty(LeftIndent);
        p.rightIndent = f.intProperty(RightIndent);
        p.firstIndent = f.intProperty(FirstIndent);
        p.spaceBefore = f.intProperty(SpaceBefore);
        p.spaceAfter = f.intProperty(SpaceAfter);
        for (const QVariant &t : f.property(TabStops).toList())
            p.tabs.push_back(t.toInt());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty())
                continue;
            RichRun run = runOf(fragment.charFormat(), font);
            run.text = fragment.text();
            // Adjacent fragments that sameFormat finds equal are joined into one run.
            if (!p.runs.empty() && p.runs.back().sameFormat(run))
                p.runs.back().text += run.text;
            else
                p.runs.push_back(std::move(run));
        }
        // A block without text still gets one run, taken from the block's character format, to
        // match how writeRtf writes an empty paragraph.
        if (p.runs.empty())
            p.runs.push_back(runOf(b.charFormat(), font));
        out.paragraphs.push_back(std::move(p));
    }
    return out;
}

RichTextEditor::RichTextEditor(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *styleRow = new QHBoxLayout;
    // Creates a checkable, auto-raised button in the style row and returns it so the caller keeps
    // the pointer.
    auto toggle = [this, styleRow](const QString &text, const char *name, const QString &tip) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setCheckable(true);
        b->setAutoRaise(true);
        styleRow->addWidget(b);
        return b;
    };
    m_bold = toggle(tr("B"), "richBold", tr("Bold"));
    m_italic = toggle(tr("I"), "richItalic", tr("Italic"));
    m_underline = toggle(tr("U"), "richUnderline", tr("Underline"));
    m_color = new ColorButton;
    m_color->setObjectName(QStringLiteral("richColor"));
    styleRow->addWidget(m_color);
    m_align = new QComboBox;
    m_align->setObjectName(QStringLiteral("richAlignment"));
    m_align->addItem(tr("Left"), int(HAlign::Left));
    m_align->addItem(tr("Centre"), int(HAlign::Center));
    m_align->addItem(tr("Right"), int(HAlign::Right));
    m_align->addItem(tr("Justified"), int(HAlign::Justify));
    styleRow->addWidget(m_align);
    styleRow->addStretch();
    layout->addLayout(styleRow);

    auto *fontRow = new QHBoxLayout;
    m_family = new QFontComboBox;
    m_family->setObjectName(QStringLiteral("richFont"));
    m_family->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_family->setMinimumContentsLength(8);
    m_size = new QSpinBox;
    m_size->setObjectName(QStringLiteral("richSize"));
    m_size->setRange(1, 400);
    m_size->setSuffix(QStringLiteral(" pt"));
    // Without keyboard tracking, the size is applied once the value is committed rather than at
    // every digit typed.
    m_size->setKeyboardTracking(false);
    fontRow->addWidget(m_family, 1);
    fontRow->addWidget(m_size);
    layout->addLayout(fontRow);

    m_edit = new QTextEdit;
    m_edit->setObjectName(QStringLiteral("richText"));
    // Pasted rich text is refused, so only formats this editor reads back can enter the document.
    m_edit->setAcceptRichText(false);
    m_edit->setTabChangesFocus(true);
    m_edit->setMinimumHeight(90);
    layout->addWidget(m_edit);

    m_apply = new QPushButton(tr("Apply"));
    m_apply->setObjectName(QStringLiteral("richApply"));
    layout->addWidget(m_apply, 0, Qt::AlignRight);

    connect(m_bold, &QToolButton::toggled, this, [this](bool on) {
        mergeFormat([on](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    });
    connect(m_italic, &QToolButton::toggled, this,
            [this](bool on) { mergeFormat([on](QTextCharFormat &f) { f.setFontItalic(on); }); });
    connect(m_underline, &QToolButton::toggled, this,
            [this](bool on) { mergeFormat([on](QTextCharFormat &f) { f.setFontUnderline(on); }); });
    // Only the foreground changes here, so the old ColorValue no longer matches and runOf takes
    // the new colour.
    connect(m_color, &ColorButton::colorPicked, this, [this](const QColor &c) {
        mergeFormat([c](QTextCharFormat &f) { f.setForeground(c); });
    });
    connect(m_family, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        const QString family = font.family();
        mergeFormat([family](QTextCharFormat &f) { f.setFontFamilies({family}); });
    });
    connect(m_size, &QSpinBox::valueChanged, this, [this](int size) {
        mergeFormat([size](QTextCharFormat &f) { f.setFontPointSize(size); });
    });
    // activated fires on a user's choice, not on showFormat's setCurrentIndex. mergeBlockFormat
    // changes only alignment and leaves the custom indent and tab properties in place.
    connect(m_align, &QComboBox::activated, this, [this](int i) {
        const auto a = HAlign(m_align->itemData(i).toInt());
        QTextCursor cursor = m_edit->textCursor();
        QTextBlockFormat block;
        block.setAlignment(toQt(a));
        cursor.mergeBlockFormat(block);
        m_edit->setTextCursor(cursor);
    });
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &RichTextEditor::showFormat);
    // m_loaded is updated before the signal, so a slot calling loadedRtf sees the applied text.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        const QString text = rtf();
        m_loaded = text;
        emit applied(text);
    });
}

void RichTextEditor::load(const QString &rtf, const report::Font &font)
{
    m_font = font;
    m_loaded = rtf;
    const RichDocument document = report::readRtf(rtf, font);
    // A single run with a picture makes the whole text read-only and disables Apply, since
    // writeRtf does not write pictures back.
    m_hasPictures = false;
    for (const RichParagraph &p : document.paragraphs) {
        for (const RichRun &r : p.runs)
            m_hasPictures = m_hasPictures || !r.picture.isEmpty();
    }
    fillTextDocument(*m_edit->document(), document);
    // Cleared so the freshly loaded text does not count as an edit.
    m_edit->document()->setModified(false);
    // Pictures cannot be edited here; the text stays as stored.
    m_edit->setReadOnly(m_hasPictures);
    m_apply->setEnabled(!m_hasPictures);
    m_apply->setToolTip(m_hasPictures ? tr("This text holds pictures, which this editor "
                                           "cannot keep; it is shown only.")
                                      : QString());
    m_edit->moveCursor(QTextCursor::Start);
    showFormat();
}

QString RichTextEditor::rtf() const
{
    return writeRtf(richDocumentOf(*m_edit->document(), m_font), m_font);
}

void RichTextEditor::mergeFormat(const std::function<void(QTextCharFormat &)> &change)
{
    // The change is applied to an empty format, so only the property it sets is merged: into the
    // selection, or into the typing format when nothing is selected.
    QTextCharFormat f;
    change(f);
    m_edit->mergeCurrentCharFormat(f);
}

void RichTextEditor::showFormat()
{
    const QTextCharFormat f = m_edit->currentCharFormat();
    // runOf fills what the format lacks from m_font, so unformatted text shows the component
    // font's values.
    const RichRun run = runOf(f, m_font);
    // Blocking stops the controls' change signals, which would otherwise merge the displayed
    // values back into the text.
    const QSignalBlocker b1(m_bold), b2(m_italic), b3(m_underline), b4(m_family), b5(m_size),
        b6(m_align);
    m_bold->setChecked(run.bold);
    m_italic->setChecked(run.italic);
    m_underline->setChecked(run.underline);
    m_family->setCurrentFont(QFont(run.fontName));
    m_size->setValue(qRound(run.size));
    m_color->setColor(toQColor(run.color));
    // findData gives -1 for an unknown value; max turns that into the first item, Left.
    m_align->setCurrentIndex(
        std::max(0, m_align->findData(int(fromQt(m_edit->textCursor().blockFormat().alignment())))));
}

} // namespace designer
