#pragma once

// What an absent property means: the product's default for each class and
// property the views read, and whether the product omits a property that
// holds its default. One table, used by the views' getters (absent reads as
// the default), their setters (a default the product omits is removed) and
// the tests of the bodies new components get.

#include "report/Stream.h"

#include <QByteArrayView>

#include <span>

namespace report {

// How the product writes a property.
enum class Stored {
    Changed, // only when it differs from the default
    Always,  // whenever its object is written (sub-objects, values without a default)
};

struct PropertyDefault
{
    const char *className; // "*": every class without a row of its own
    const char *property;
    const char *value; // in the template's text form
    Stored stored;
};

std::span<const PropertyDefault> propertyDefaults();

// The default of a class's property (a class row, else the "*" row); null when
// the table has none.
const Value *propertyDefault(QByteArrayView className, QByteArrayView property);
// The stored value, else the default, else a null Value.
Value valueOrDefault(const Object &o, QByteArrayView property);
// True when `value` is the class's default and the product does not store it.
bool isOmittedDefault(QByteArrayView className, QByteArrayView property, const Value &value);
// Sets a property as the product writes it: a default it omits is removed,
// any other value set (setProperty).
void setStoredProperty(Object &o, QByteArrayView property, const Value &value);

} // namespace report
