#include "Barrel+ListOrderings.h"

#include <QCollator>

namespace Moxary {

Quendle::Date barrelDate(const Quendle::Barrel& barrel, BarrelDateKey key)
{
    return key == BarrelDateKey::createDate ? barrel.createDate : barrel.updateDate;
}

int compareListingNames(const QString& name, const QString& other)
{
    // Built once: a collator is costly to make and the lists sort thousands of names.
    static const QCollator collator = [] {
        QCollator made(QLocale(QLocale::English, QLocale::UnitedStates));
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(name, other);
}

} // namespace Moxary
