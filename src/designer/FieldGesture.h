#pragma once

#include "designer/core/DesignDocument.h"

#include <QByteArray>

namespace designer {

// The undo step a panel's field edit joins: repeated edits of one field on
// one selection are one step; another field, or an edit after forget(),
// begins a new one.
class FieldGesture
{
public:
    int stepFor(DesignDocument &doc, const char *field)
    {
        if (!m_gesture || m_field != field) {
            m_field = field;
            m_gesture = doc.beginGesture();
        }
        return m_gesture;
    }
    // The next edit is a step of its own (another selection, a new document).
    void forget()
    {
        m_field.clear();
        m_gesture = 0;
    }

private:
    QByteArray m_field;
    int m_gesture = 0;
};

} // namespace designer
