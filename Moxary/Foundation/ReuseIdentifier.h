#pragma once

#include <QString>

#include <typeinfo>

namespace Moxary {

// The one naming rule of reusable cells, items, headers and indicators: a class is registered and
// dequeued under its own unqualified type name ("BarrelItem", whatever namespace or class encloses
// it), so no class needs an identifier constant of its own. Identifiers only have to be distinct
// within one table or collection view.
//
//     view.registerCell(reuseIdentifier<BarrelItem>(), [] { return new BarrelItem; });
struct ReuseIdentifier
{
    // The last component of a qualified C++ type name, not looking inside template arguments:
    // "Moxary::Outer::Cell" -> "Cell", "ns::Box<ns::Cell>" -> "Box<ns::Cell>".
    static QString unqualifiedName(const QString& qualifiedName);
    // The readable, qualified name of a type, from the compiler's type information.
    static QString qualifiedName(const std::type_info& type);
};

template<typename T>
QString reuseIdentifier()
{
    static const QString identifier
        = ReuseIdentifier::unqualifiedName(ReuseIdentifier::qualifiedName(typeid(T)));
    return identifier;
}

} // namespace Moxary
