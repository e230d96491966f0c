#pragma once

// The faces that stand in for the Windows fonts templates name, where those
// are not installed: one table, with a metric-compatible face wherever one
// exists, else the nearest in weight and style, or one with the script's
// glyphs. On Windows every name is drawn as it stands.

#include <QFont>
#include <QMap>
#include <QString>

#include <optional>
#include <span>

namespace engine {

struct FontStandIn
{
    const char16_t *windowsName;
    const char16_t *family;   // the face drawn in its place
    int weight;               // a QFont::Weight to draw with, or 0 for the template's
    bool sameWidths;          // metric-compatible: text takes the room it takes on Windows
};

// The table, in the order it is searched (names without regard to case).
std::span<const FontStandIn> fontStandIns();

// The face a template's font name is drawn with.
struct ResolvedFamily
{
    QString family;
    std::optional<QFont::Weight> weight; // replaces the template's bold or not
    bool replaced = false;               // `family` is not the face the template names
    bool sameWidths = true;              // replaced by a metric-compatible face
};

// The table's stand-in when it is installed; else the name itself when it is
// installed; else whatever face the system gives for it. Thread-safe.
ResolvedFamily resolveFamily(const QString &name);

// Gathers the replaced fonts that are looked up on this thread while it lives
// (one run of a report), for the notices. Recorders nest: what an inner one
// notes, the outer ones note too.
class FontUseRecorder
{
public:
    FontUseRecorder();
    ~FontUseRecorder();
    FontUseRecorder(const FontUseRecorder &) = delete;
    FontUseRecorder &operator=(const FontUseRecorder &) = delete;

    void note(const QString &name, const ResolvedFamily &resolved);
    // The notice naming the fonts replaced by faces of the same widths (text
    // lays out as on Windows), or by other faces; empty when there are none.
    QString notice(bool sameWidths) const;

private:
    FontUseRecorder *m_previous;
    QMap<QString, std::pair<QString, ResolvedFamily>> m_replaced; // by folded name
};

// The recorder of this thread's run, or null.
FontUseRecorder *currentFontUseRecorder();

} // namespace engine
