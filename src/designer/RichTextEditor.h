#pragma once

#include "report/RichText.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QToolButton;

namespace designer {

class ColorButton;

// RTF for `document` that readRtf(…, font) reads back to the same document:
// runs in `font`'s colour keep the default colour. Pictures are not written.
QString writeRtf(const report::RichDocument &document, const report::Font &font);

// The document's paragraphs and runs in a QTextDocument for editing; what Qt
// does not show (indents, spacing, tab stops, colour constants) rides along
// in the formats so that an unedited document comes back the same.
void fillTextDocument(QTextDocument &out, const report::RichDocument &document);
report::RichDocument richDocumentOf(const QTextDocument &document, const report::Font &font);

// The inspector's rich-text editor: bold, italic, underline, font, size,
// colour and alignment of the selection; Apply hands over the RTF.
class RichTextEditor : public QWidget
{
    Q_OBJECT
public:
    explicit RichTextEditor(QWidget *parent = nullptr);

    // Shows `rtf` (plain text too) with `font` as the component's font.
    void load(const QString &rtf, const report::Font &font);
    // The RTF that was last loaded or applied.
    const QString &loadedRtf() const { return m_loaded; }
    // The edited text as RTF.
    QString rtf() const;
    QTextEdit *textEdit() const { return m_edit; }

signals:
    void applied(const QString &rtf);

private:
    void mergeFormat(const std::function<void(QTextCharFormat &)> &change);
    void showFormat();

    report::Font m_font;
    QString m_loaded;
    bool m_hasPictures = false;
    QTextEdit *m_edit;
    QToolButton *m_bold, *m_italic, *m_underline;
    QFontComboBox *m_family;
    QSpinBox *m_size;
    ColorButton *m_color;
    QComboBox *m_align;
    QPushButton *m_apply;
};

} // namespace designer
