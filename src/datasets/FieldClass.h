#pragma once

#include "datasets/DataSet.h"

namespace datasets {

// What a field's values are, whatever their storage: the types a report
// prints, formats and samples alike.
enum class FieldClass {
    Unknown,
    Text,     // String, WideString, FixedChar, FixedWideChar
    Integer,  // ShortInt to LargeInt, AutoInc
    Float,    // Single, Float, Extended
    Decimal,  // BCD, FMTBcd
    Currency,
    Boolean,
    Date,
    Time,
    DateTime, // DateTime, TimeStamp, TimeStampOffset
    LongText, // Memo, WideMemo, FmtMemo
    Other,    // binaries, pictures, GUIDs, Oracle CLOBs, nested tables, intervals
};

FieldClass fieldClass(FieldType type);

inline bool isNumeric(FieldClass c)
{
    return c == FieldClass::Integer || c == FieldClass::Float || c == FieldClass::Decimal ||
           c == FieldClass::Currency;
}

} // namespace datasets
