#pragma once

class QKeyEvent;

namespace designer {

class DesignDocument;

// The arrow keys: the selected unlocked components move (Shift: grow or
// shrink) by a screen pixel, or with Ctrl by a grid step. They stay inside
// their bands and the page's printable width: a key press never takes a
// component further out than it was. The steps until the selection changes
// undo as one.
class Nudger
{
public:
    // True when the key was an arrow.
    bool key(DesignDocument &doc, const QKeyEvent &event, double zoom, int grid);
    // The next nudge starts a new undo step.
    void reset() { m_gesture = 0; }

private:
    void nudge(DesignDocument &doc, int dx, int dy, bool resize);

    int m_gesture = 0;
};

} // namespace designer
