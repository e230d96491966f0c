/*
 * Gives canvas tools the canvas's document and a drag test in viewport pixels. Also trims a
 * selection down to element objects.
 */
#include "designer/tools/CanvasTool.h"

#include "designer/DesignCanvas.h"
#include "designer/core/DesignDocument.h"

#include <QApplication>

namespace designer {

DesignDocument &CanvasTool::document() const
{
    return *m_canvas.document();
}

bool CanvasTool::isDrag(QPoint pressViewPos, const PointerEvent &event)
{
    // Uses the Manhattan length, as Qt's own drag start does.
    return (event.viewPos - pressViewPos).manhattanLength() >= QApplication::startDragDistance();
}

void dropBandsFromSelection(DesignDocument &doc)
{
    QList<report::Object *> elements;
    for (report::Object *o : doc.selection()) {
        if (report::isElementObject(*o))
            elements << o;
    }
    doc.setSelection(elements);
}

} // namespace designer
