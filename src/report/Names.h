#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace report {

class Object;

// Component names are unique in a template, letter case ignored, across the
// report and its child reports; so are the user names of its components,
// which the template's code names them by.

// Another component of the template than `except` has the user name `name`.
bool userNameInUse(const Object &root, const QString &name, const Object *except = nullptr);

// `base` followed by the smallest number from 1 that no component's user name
// of the template has (Label -> Label3).
QString freeUserName(const Object &root, const QString &base, const Object *except = nullptr);

// An object whose name, or a component whose user name, an earlier one in
// template order already has.
struct DuplicateName
{
    QString name;
    bool userName = false; // the user name, not the component name
    const Object *object = nullptr;
    const Object *first = nullptr; // the earlier one
};
std::vector<DuplicateName> duplicateNames(const Object &root);

// The font name and size most of the text components of `report` (and its
// child reports) use; the first met wins a tie. None without text components.
struct FontFace
{
    QString name;
    int size = 0;
};
std::optional<FontFace> prevailingFont(const Object &report);

} // namespace report
