#pragma once

class QKeyEvent;

namespace designer {

class DesignDocument;

// The arrow keys: the selected unlocked components move (Shift: grow or
// shrink) by a grid step, or with Ctrl (or no snapping) by a screen pixel.
// The steps until the selection changes undo as one.
class Nudger
{
public:
    // True when the key was an arrow.
    bool key(DesignDocument &doc, const QKeyEvent &event, double zoom, bool snap, int grid);
    // The next nudge starts a new undo step.
    void reset() { m_gesture = 0; }

private:
    void nudge(DesignDocument &doc, int dx, int dy, bool resize);

    int m_gesture = 0;
};

} // namespace designer
