#pragma once

// Inside the engine: the current record of every dataset during one
// generation. The run moves it; the band layouter and the template's code
// read it.

#include "datasets/DataSet.h"

#include <unordered_map>

namespace engine {

class RecordCursor
{
public:
    void setRow(const datasets::DataSet *data, int row) { m_rows[data] = row; }
    // 0 for a dataset never moved.
    int row(const datasets::DataSet *data) const
    {
        const auto it = m_rows.find(data);
        return it == m_rows.end() ? 0 : it->second;
    }

private:
    std::unordered_map<const datasets::DataSet *, int> m_rows;
};

} // namespace engine
