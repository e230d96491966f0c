/*
 * Turns RTF text into a RichDocument of paragraphs and formatted runs, and fills mail-merge tags
 * in one. readRtf() hands RTF to Reader, which reads the string once from left to right. Reader
 * keeps a stack of State copies: '{' pushes a copy of the top, '}' pops it, and control words
 * change the top one. Control words can also switch the top state's destination, so font-table,
 * colour-table, picture and skipped groups end with their group. Bytes from \'hh escapes are
 * collected and decoded together with the current font's code page before any other character or
 * control word is handled. Text that is not RTF becomes one paragraph per line.
 */
#include "report/RichText.h"

#include "platform/Platform.h"
#include "report/Stream.h"

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <memory>

namespace report {

namespace {

// A twip is 1/1440 inch and an inch is 25400 thousandths of a millimetre, so 1440 twips give
// 25400.
constexpr double kUmPerTwip = 25400.0 / 1440.0;

// Converts twips to thousandths of a millimetre, rounded to the nearest: twips(720) is 12700.
int twips(int value)
{
    return int(std::lround(value * kUmPerTwip));
}

// The Windows code page of a font's character set.
int codePageOfCharset(int charset)
{
    // Charsets not listed give 0, which makes Reader::codePage() fall back to the document's
    // \ansicpg value.
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0; // the document's
    }
}

QString decodeCodePage(const QByteArray &bytes, int codePage)
{
    // Code page 1252 and a missing or non-positive code page are decoded without the platform.
    // Code pages the platform cannot decode also end up here as 1252.
    if (codePage == 1252 || codePage <= 0)
        return fromWindows1252(bytes);
    if (std::optional<QString> text = Platform::decodeCodePage(bytes, codePage))
        return *std::move(text);
    return fromWindows1252(bytes);
}

// Where the characters of the current group go: into runs, into a font or colour table entry, into
// picture hex, or nowhere.
enum class Destination { Text, FontTable, ColorTable, Picture, Skip };

// Formatting of one brace group. Each '{' pushes a copy of the enclosing group's state, so a
// change made inside a group is undone when the group closes.
struct State
{
    Destination dest = Destination::Text;
    // -1 means no \f was seen, so \deff picks the font. A size of -1 means the caller's font size
    // applies.
    int font = -1;
    double size = -1;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    // Index into the colour table. 0 and indices outside the table give the caller's font colour.
    int color = 0;
    int ucSkip = 1;
};

struct FontEntry
{
    QString name;
    int codePage = 0;
};

struct Picture
{
    QByteArray hex;
    // The hex digits of a picture group, with its pixel size, goal size in twips and percentage
    // scale.
    bool usable = false; // PNG or JPEG, which the image readers know
    int width = 0, height = 0, goalWidth = 0, goalHeight = 0;
    int scaleX = 100, scaleY = 100;
};

class Reader
{
public:
    // Keeps only a reference to the RTF string, so the string must outlive the reader; readRtf()
    // uses it within one expression.
    Reader(const QString &rtf, const Font &font) : m_rtf(rtf), m_font(font) {}

    RichDocument read()
    {
        // The bottom state is never popped (see closeGroup), so state() always has an element even
        // with unbalanced braces.
        m_states.push_back(State());
        const qsizetype n = m_rtf.size();
        for (m_pos = 0; m_pos < n; ++m_pos) {
            const QChar c = m_rtf[m_pos];
            if (c == u'{') {
                // Pending \'hh bytes belong to the group they were read in, so they are decoded
                // before the state changes.
                flushBytes();
                m_states.push_back(m_states.back());
                continue;
            }
            if (c == u'}') {
                flushBytes();
                closeGroup();
                continue;
            }
            if (c == u'\\') {
                controlWord();
                continue;
            }
            // Raw line ends in RTF are not content; only \par or an escaped line end breaks a
            // paragraph.
            if (c == u'\r' || c == u'\n' || c == QChar(0))
                continue;
            flushBytes();
            literal(c);
        }
        flushBytes();
        // A document that does not end with \par keeps its last paragraph, unless that paragraph
        // has no runs.
        if (!m_paragraph.runs.empty())
            m_doc.paragraphs.push_back(std::move(m_paragraph));
        return std::move(m_doc);
    }

private:
    State &state() { return m_states.back(); }

    void closeGroup()
    {
        // A stray '}' with only the bottom state left is ignored.
        if (m_states.size() <= 1)
            return;
        const State closing = m_states.back();
        m_states.pop_back();
        // The picture is finished when the group that entered Picture closes, and not when a
        // nested group inside it closes.
        if (closing.dest == Destination::Picture && m_states.back().dest != Destination::Picture)
            finishPicture();
    }

    void literal(QChar c)
    {
        State &s = state();
        switch (s.dest) {
        case Destination::FontTable:
            // Font names are collected up to ';', which stores the trimmed name under the entry
            // chosen by the last \f.
            if (c != u';') {
                m_fontName += c;
            } else if (m_fontIndex >= 0) {
                m_fonts[m_fontIndex].name = m_fontName.trimmed();
                m_fontName.clear();
            }
            return;
        case Destination::ColorTable:
            // An entry with no colour words, such as the usual leading ";", stores the caller's
            // font colour.
            if (c == u';') {
                m_colors.push_back(
                    m_colorSet ? TColor::fromRgb(quint32(m_red << 16 | m_green << 8 | m_blue))
                               : m_font.color);
                m_red = m_green = m_blue = 0;
                m_colorSet = false;
            }
            return;
        case Destination::Picture:
            // Only letters and digits are kept as hex; line breaks and spaces inside the data are
            // dropped.
            if (c.isLetterOrNumber())
                m_picture.hex += char(c.toLatin1());
            return;
        case Destination::Skip:
            return;
        case Destination::Text:
            break;
        }
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        append(QString(c));
    }

    void append(const QString &text)
    {
        RichRun run = currentFormat();
        run.text = text;
        // A run is extended only when it has the same format and is not a picture. Otherwise a new
        // run starts, so "{\b a}b" gives two runs.
        if (!m_paragraph.runs.empty() && m_paragraph.runs.back().picture.isEmpty() &&
            m_paragraph.runs.back().sameFormat(run))
            m_paragraph.runs.back().text += text;
        else
            m_paragraph.runs.push_back(std::move(run));
    }

    RichRun currentFormat()
    {
        const State &s = state();
        RichRun run;
        // The group's font index, or the \deff font when the group has none. A missing entry or an
        // empty name falls back to the caller's font name.
        const int fontIndex = s.font >= 0 ? s.font : m_defaultFont;
        const auto font = m_fonts.find(fontIndex);
        run.fontName =
            font != m_fonts.end() && !font->second.name.isEmpty() ? font->second.name : m_font.name;
        run.size = s.size > 0 ? s.size : m_font.size;
        run.bold = s.bold;
        run.italic = s.italic;
        run.underline = s.underline;
        run.strikeOut = s.strikeOut;
        // With a three-entry table, \cf2 gives m_colors[2], while \cf0 and \cf5 give the caller's
        // colour.
        run.color = s.color > 0 && s.color < int(m_colors.size()) ? m_colors[std::size_t(s.color)]
                                                                  : m_font.color;
        return run;
    }

    void endParagraph()
    {
        // A paragraph with no runs gets an empty run in the current format, so it keeps a line
        // height.
        if (m_paragraph.runs.empty()) {
            // An empty line keeps the height of its font.
            RichRun mark = currentFormat();
            m_paragraph.runs.push_back(std::move(mark));
        }
        // Paragraph formatting carries over to the next paragraph until \pard resets it, so only
        // the runs start empty.
        RichParagraph next;
        next.align = m_paragraph.align;
        next.leftIndent = m_paragraph.leftIndent;
        next.rightIndent = m_paragraph.rightIndent;
        next.firstIndent = m_paragraph.firstIndent;
        next.spaceBefore = m_paragraph.spaceBefore;
        next.spaceAfter = m_paragraph.spaceAfter;
        next.tabs = m_paragraph.tabs;
        m_doc.paragraphs.push_back(std::move(m_paragraph));
        m_paragraph = std::move(next);
    }

    int codePage()
    {
        const int fontIndex = state().font >= 0 ? state().font : m_defaultFont;
        const auto font = m_fonts.find(fontIndex);
        // A font's \fcharset code page wins over the document's \ansicpg.
        if (font != m_fonts.end() && font->second.codePage > 0)
            return font->second.codePage;
        return m_codePage;
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        // The bytes are decoded together, so multi-byte code pages get whole characters.
        const QString text = decodeCodePage(m_bytes, codePage());
        m_bytes.clear();
        // Bytes in a font table belong to the font name; bytes in any destination other than text
        // and font table are dropped.
        if (state().dest == Destination::FontTable) {
            m_fontName += text;
            return;
        }
        if (state().dest == Destination::Text)
            append(text);
    }

    void finishPicture()
    {
        // Resets m_picture so the next \pict starts with default sizes and scale.
        Picture p = std::exchange(m_picture, Picture());
        // Only PNG and JPEG pictures in a text group become runs; other formats and pictures
        // inside skipped groups are discarded.
        if (!p.usable || m_states.back().dest != Destination::Text)
            return;
        const QByteArray bytes = QByteArray::fromHex(p.hex);
        if (bytes.isEmpty())
            return;
        RichRun run = currentFormat();
        run.picture = bytes;
        // The goal size is in twips; without it the picture's pixels at 96 per inch.
        const double w = p.goalWidth > 0 ? p.goalWidth * kUmPerTwip : p.width * 25400.0 / 96.0;
        const double h = p.goalHeight > 0 ? p.goalHeight * kUmPerTwip : p.height * 25400.0 / 96.0;
        run.pictureWidth = int(std::lround(w * p.scaleX / 100.0));
        run.pictureHeight = int(std::lround(h * p.scaleY / 100.0));
        // Pushed directly, not through append(). append() never merges text into a picture run, so
        // text after the picture starts a new run.
        m_paragraph.runs.push_back(std::move(run));
    }

    void controlWord()
    {
        const qsizetype n = m_rtf.size();
        // A backslash as the last character is ignored.
        if (m_pos + 1 >= n)
            return;
        const QChar next = m_rtf[m_pos + 1];
        if (!next.isLetter()) {
            ++m_pos;
            controlSymbol(next);
            return;
        }
        qsizetype j = m_pos + 1;
        // Only ASCII letters make up the word, so a non-ASCII letter ends it.
        while (j < n && m_rtf[j].isLetter() && m_rtf[j].unicode() < 128)
            ++j;
        const QString word = m_rtf.mid(m_pos + 1, j - m_pos - 1);
        qsizetype k = j;
        bool hasParam = false;
        // The parameter is an optional '-' followed by digits: "\fs-24" gives -24 and "\fs24"
        // gives 24.
        if (k < n && (m_rtf[k] == u'-' || m_rtf[k].isDigit())) {
            ++k;
            while (k < n && m_rtf[k].isDigit())
                ++k;
            hasParam = true;
        }
        const int param = hasParam ? m_rtf.mid(j, k - j).toInt() : 0;
        // A single space after the word is its delimiter and is consumed. Further spaces are text.
        if (k < n && m_rtf[k] == u' ')
            ++k;
        // Set one before the next character because read()'s loop increments m_pos.
        m_pos = k - 1;
        if (word != QLatin1String("u"))
            flushBytes();
        apply(word, hasParam, param);
    }

    void controlSymbol(QChar c)
    {
        State &s = state();
        if (c == u'\'') {
            // Reads two hex digits and moves past them. If they are not valid hex, they are
            // consumed and nothing is added.
            if (m_pos + 2 < m_rtf.size()) {
                bool ok = false;
                const int code = m_rtf.mid(m_pos + 1, 2).toInt(&ok, 16);
                m_pos += 2;
                if (!ok)
                    return;
                if (m_pendingSkip > 0) {
                    --m_pendingSkip;
                    return;
                }
                if (s.dest == Destination::Text || s.dest == Destination::FontTable)
                    m_bytes += char(code);
            }
            return;
        }
        flushBytes();
        // Marks the next control word as optional; apply() reads and clears the mark and skips the
        // group when it reaches that check.
        if (c == u'*') {
            m_optional = true;
            return;
        }
        // Outside text, only escaped braces and backslashes in a font table are kept, as part of
        // the name.
        if (s.dest != Destination::Text) {
            if (s.dest == Destination::FontTable && (c == u'\\' || c == u'{' || c == u'}'))
                m_fontName += c;
            return;
        }
        if (c == u'\\' || c == u'{' || c == u'}')
            literal(c);
        else if (c == u'~')
            literal(QChar(0x00A0));
        else if (c == u'_')
            literal(QChar(0x2011));
        else if (c == u'\r' || c == u'\n')
            endParagraph(); // "\" before a line end is a paragraph mark
        // \- (optional hyphen) and others print nothing
    }

    void apply(const QString &w, bool hasParam, int param)
    {
        State &s = state();
        // Cleared on every control word, so \* affects only the word right after it.
        const bool optional = std::exchange(m_optional, false);
        auto is = [&](const char *name) { return w == QLatin1String(name); };
        // \b and \b1 switch on and \b0 switches off.
        const bool on = !hasParam || param != 0;

        // Destinations.
        if (is("fonttbl")) {
            // Set on the current group's state, so the destination ends when its group closes.
            s.dest = Destination::FontTable;
            return;
        }
        if (is("colortbl")) {
            s.dest = Destination::ColorTable;
            return;
        }
        if (is("pict")) {
            // A picture inside a non-text destination is skipped whole.
            s.dest = s.dest == Destination::Text ? Destination::Picture : Destination::Skip;
            m_picture = Picture();
            return;
        }
        // Tested before the \* check, so \*\shppict is not skipped and its \pict is read.
        if (is("shppict"))
            return; // the picture Word prefers; its \pict follows
        if (optional || is("stylesheet") || is("info") || is("header") || is("footer") ||
            is("headerl") || is("headerr") || is("headerf") || is("footerl") || is("footerr") ||
            is("footerf") || is("footnote") || is("nonshppict") || is("listtable") ||
            is("listoverridetable") || is("rsidtbl") || is("xmlnstbl") || is("fldinst") ||
            is("object") || is("themedata") || is("colorschememapping") || is("datastore") ||
            is("latentstyles") || is("pntext") || is("filetbl") || is("revtbl")) {
            s.dest = Destination::Skip;
            return;
        }

        if (s.dest == Destination::FontTable) {
            if (is("f")) {
                m_fontIndex = param;
                // Creates the entry with no name and no code page, so the font exists even before
                // its ';'.
                m_fonts[param];
                m_fontName.clear();
            } else if (is("fcharset") && m_fontIndex >= 0) {
                m_fonts[m_fontIndex].codePage = codePageOfCharset(param);
            }
            return;
        }
        if (s.dest == Destination::ColorTable) {
            // Any control word in the colour table marks the entry as set, including words other
            // than \red, \green and \blue.
            m_colorSet = true;
            if (is("red"))
                m_red = param;
            else if (is("green"))
                m_green = param;
            else if (is("blue"))
                m_blue = param;
            return;
        }
        if (s.dest == Destination::Picture) {
            if (is("pngblip") || is("jpegblip"))
                m_picture.usable = true;
            else if (is("wmetafile") || is("emfblip") || is("macpict") || is("dibitmap") ||
                     is("wbitmap"))
                m_picture.usable = false;
            else if (is("picw"))
                m_picture.width = param;
            else if (is("pich"))
                m_picture.height = param;
            else if (is("picwgoal"))
                m_picture.goalWidth = param;
            else if (is("pichgoal"))
                m_picture.goalHeight = param;
            else if (is("picscalex"))
                m_picture.scaleX = param > 0 ? param : 100;
            else if (is("picscaley"))
                m_picture.scaleY = param > 0 ? param : 100;
            else if (is("bin"))
                m_pos += std::max(0, param); // raw bytes: not hex, dropped
            return;
        }
        if (s.dest == Destination::Skip)
            return;

        // Document.
        if (is("ansicpg")) {
            m_codePage = param;
        } else if (is("deff")) {
            m_defaultFont = param;
        } else if (is("uc")) {
            s.ucSkip = std::max(0, param);
        } else if (is("u")) {
            flushBytes();
            literal(QChar(char16_t(param < 0 ? param + 65536 : param)));
            m_pendingSkip = s.ucSkip;
        }
        // Characters.
        else if (is("plain")) {
            s.font = -1;
            s.size = -1;
            s.bold = s.italic = s.underline = s.strikeOut = false;
            s.color = 0;
        } else if (is("f")) {
            s.font = param;
        } else if (is("fs")) {
            // \fs is in half-points: \fs24 gives 12 points. \fs without a number returns to the
            // caller's size.
            s.size = hasParam ? param / 2.0 : -1;
        } else if (is("b")) {
            s.bold = on;
        } else if (is("i")) {
            s.italic = on;
        } else if (is("ul")) {
            s.underline = on;
        } else if (is("ulnone")) {
            s.underline = false;
        } else if (is("strike")) {
            s.strikeOut = on;
        } else if (is("cf")) {
            s.color = param;
        }
        // Special characters.
        else if (is("par")) {
            endParagraph();
        } else if (is("line")) {
            literal(QChar(0x2028));
        } else if (is("tab")) {
            literal(u'\t');
        } else if (is("emdash")) {
            literal(QChar(0x2014));
        } else if (is("endash")) {
            literal(QChar(0x2013));
        } else if (is("bullet")) {
            literal(QChar(0x2022));
        } else if (is("lquote")) {
            literal(QChar(0x2018));
        } else if (is("rquote")) {
            literal(QChar(0x2019));
        } else if (is("ldblquote")) {
            literal(QChar(0x201C));
        } else if (is("rdblquote")) {
            literal(QChar(0x201D));
        }
        // Paragraphs.
        else if (is("pard")) {
            // Resets the current paragraph's formatting, including one already holding runs. The
            // runs are kept.
            m_paragraph.align = HAlign::Left;
            m_paragraph.leftIndent = m_paragraph.rightIndent = m_paragraph.firstIndent = 0;
            m_paragraph.spaceBefore = m_paragraph.spaceAfter = 0;
            m_paragraph.tabs.clear();
        } else if (is("ql")) {
            m_paragraph.align = HAlign::Left;
        } else if (is("qr")) {
            m_paragraph.align = HAlign::Right;
        } else if (is("qc")) {
            m_paragraph.align = HAlign::Center;
        } else if (is("qj")) {
            m_paragraph.align = HAlign::Justify;
        } else if (is("li")) {
            m_paragraph.leftIndent = twips(param);
        } else if (is("ri")) {
            m_paragraph.rightIndent = twips(param);
        } else if (is("fi")) {
            m_paragraph.firstIndent = twips(param);
        } else if (is("sb")) {
            m_paragraph.spaceBefore = twips(param);
        } else if (is("sa")) {
            m_paragraph.spaceAfter = twips(param);
        } else if (is("tx")) {
            // Each \tx appends a stop in the order read, converted from twips.
            m_paragraph.tabs.push_back(twips(param));
        }
    }

    // The input, the caller's font as the default for runs, and the read position that
    // controlWord() and controlSymbol() move forward.
    const QString &m_rtf;
    Font m_font;
    qsizetype m_pos = 0;
    std::vector<State> m_states;
    RichDocument m_doc;
    RichParagraph m_paragraph;
    // Font table entries by \f number; m_fontIndex is the entry \f last chose inside the table.
    std::map<int, FontEntry> m_fonts;
    int m_fontIndex = -1;
    QString m_fontName;
    std::vector<TColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    // From \ansicpg, and 1252 when the document gives none.
    int m_codePage = 1252;
    int m_defaultFont = 0;
    int m_pendingSkip = 0;
    bool m_optional = false;
    QByteArray m_bytes;
    Picture m_picture;
};

} // namespace

QString RichDocument::plainText() const
{
    QString out;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            out += u'\n';
        for (const RichRun &run : paragraphs[p].runs)
            out += run.text;
    }
    // Line breaks inside a paragraph (U+2028 from \line) also become '\n'. Tabs stay as '\t'.
    out.replace(QChar(0x2028), u'\n');
    return out;
}

bool RichDocument::isEmpty() const
{
    for (const RichParagraph &p : paragraphs) {
        for (const RichRun &run : p.runs) {
            // Paragraph-mark runs with no text and no picture do not make a document non-empty.
            if (!run.text.isEmpty() || !run.picture.isEmpty())
                return false;
        }
    }
    return true;
}

bool isRtf(const QString &text)
{
    // Case-sensitive and at the very start, so leading whitespace makes the text plain.
    return text.startsWith(QLatin1String("{\\rtf"));
}

RichDocument readRtf(const QString &text, const Font &font)
{
    if (isRtf(text))
        return Reader(text, font).read();
    RichDocument doc;
    QString normalized = text;
    // CRLF becomes LF first, so CRLF does not count as two line ends.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(u'\r', u'\n');
    // Each line, empty or not, becomes one paragraph with one run. An empty text gives one
    // paragraph with an empty run.
    for (const QString &line : normalized.split(u'\n')) {
        RichRun run;
        run.text = line;
        run.fontName = font.name;
        run.size = font.size;
        run.bold = font.bold;
        run.italic = font.italic;
        run.underline = font.underline;
        run.strikeOut = font.strikeOut;
        run.color = font.color;
        RichParagraph p;
        p.runs.push_back(std::move(run));
        doc.paragraphs.push_back(std::move(p));
    }
    return doc;
}

void mergeFields(RichDocument &document,
                 const std::function<QString(const QString &, const QString &)> &value)
{
    // The lazy (.*?) makes two tags in one paragraph two matches. The attribute value is captured
    // in group 1 for single quotes or group 2 for double quotes.
    static const QRegularExpression tag(
        QStringLiteral("<dbtext(?:\\s+displayformat\\s*=\\s*(?:'([^']*)'|\"([^\"]*)\"))?\\s*>"
                       "(.*?)</dbtext>"),
        QRegularExpression::CaseInsensitiveOption);
    // Each picture run stands in the paragraph's text as U+FFFC, so tags spanning runs are found
    // and every character keeps its run index in owner.
    constexpr char16_t kPicture = 0xFFFC;
    for (RichParagraph &p : document.paragraphs) {
        // The paragraph's text with the run each character came from.
        QString text;
        std::vector<int> owner;
        for (std::size_t r = 0; r < p.runs.size(); ++r) {
            const RichRun &run = p.runs[r];
            if (!run.picture.isEmpty()) {
                text += QChar(kPicture);
                owner.push_back(int(r));
                continue;
            }
            text += run.text;
            owner.insert(owner.end(), std::size_t(run.text.size()), int(r));
        }
        // Paragraphs without a closing tag keep their runs untouched.
        if (!text.contains(QLatin1String("</dbtext>"), Qt::CaseInsensitive))
            continue;
        QString merged;
        std::vector<int> mergedOwner;
        qsizetype at = 0;
        for (auto it = tag.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            merged += text.mid(at, m.capturedStart() - at);
            mergedOwner.insert(mergedOwner.end(), owner.begin() + at,
                               owner.begin() + m.capturedStart());
            // An empty attribute value is not null, so displayformat='' passes an empty format
            // rather than group 2.
            const QString format = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
            const QString v = value(m.captured(3).trimmed(), format);
            merged += v;
            mergedOwner.insert(mergedOwner.end(), std::size_t(v.size()),
                               owner[std::size_t(m.capturedStart())]);
            at = m.capturedEnd();
        }
        merged += text.mid(at);
        mergedOwner.insert(mergedOwner.end(), owner.begin() + at, owner.end());

        std::vector<RichRun> runs;
        for (qsizetype i = 0; i < merged.size(); ++i) {
            const RichRun &from = p.runs[std::size_t(mergedOwner[std::size_t(i)])];
            // A U+FFFC that came from a text run stays text; only one owned by a picture run
            // copies the picture. A picture inside a tag is replaced along with the tag.
            if (merged[i] == QChar(kPicture) && !from.picture.isEmpty()) {
                runs.push_back(from);
                continue;
            }
            // Adjacent characters from runs of the same format join into one run, so merging can
            // combine runs that were separate.
            if (runs.empty() || !runs.back().picture.isEmpty() || !runs.back().sameFormat(from)) {
                RichRun run = from;
                run.picture.clear();
                run.text.clear();
                runs.push_back(std::move(run));
            }
            runs.back().text += merged[i];
        }
        // If every character was merged away, the paragraph keeps an empty run in its first run's
        // format, as endParagraph() does.
        if (runs.empty() && !p.runs.empty()) {
            RichRun mark = p.runs.front();
            mark.text.clear();
            mark.picture.clear();
            runs.push_back(std::move(mark));
        }
        p.runs = std::move(runs);
    }
}

} // namespace report
