#pragma once

#include "designer/tools/CanvasTool.h"
#include "report/ReportModel.h"

namespace designer {

// A component kind from the palette: the next click on a band adds one
// there, of the kind's default size; Esc gives the kind up.
class CreateTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;

    std::optional<report::ElementKind> kind() const { return m_kind; }
    void setKind(std::optional<report::ElementKind> kind) { m_kind = kind; }

    bool press(const PointerEvent &event) override;
    bool key(const QKeyEvent &event) override;
    std::optional<Qt::CursorShape> cursor(const QPointF &) const override
    {
        return Qt::CrossCursor;
    }

private:
    std::optional<report::ElementKind> m_kind;
};

} // namespace designer
