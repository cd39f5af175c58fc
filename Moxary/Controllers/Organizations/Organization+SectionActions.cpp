#include "Organization+SectionActions.h"

#include <Moxary/Foundation/ModelChangeNotification.h>

#include <algorithm>

namespace Moxary {

namespace {

const QString projectIdentifiersKeyPath = QStringLiteral("projectIdentifiers");

bool eraseAll(std::vector<Quendle::Identifier>& list, const std::vector<Quendle::Identifier>& identifiers)
{
    return std::erase_if(list, [&](const auto& identifier) {
        return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
    }) > 0;
}

} // namespace

void insertProjectIdentifiers(Quendle::Organization& organization,
    const std::vector<Quendle::Identifier>& identifiers, Quendle::Organization::Section& section,
    std::optional<qsizetype> position, NotificationCenter& center)
{
    if (const auto& sections = organization.sections()) {
        for (const auto& other : *sections) {
            if (other.get() != &section)
                eraseAll(other->projectIdentifiers, identifiers);
        }
    }
    // Moving within the section: the position counts among the identifiers that stay.
    auto& list = section.projectIdentifiers;
    eraseAll(list, identifiers);
    const auto size = static_cast<qsizetype>(list.size());
    const qsizetype at = position ? std::clamp<qsizetype>(*position, 0, size) : size;
    list.insert(list.begin() + at, identifiers.begin(), identifiers.end());
    ModelChangeNotification::post(center, organizationSectionDidChangeNotification,
        QStringList { projectIdentifiersKeyPath }, &section);
}

void removeProjectIdentifiers(const std::vector<Quendle::Identifier>& identifiers,
    Quendle::Organization::Section& section, bool notify, NotificationCenter& center)
{
    if (eraseAll(section.projectIdentifiers, identifiers) && notify) {
        ModelChangeNotification::post(center, organizationSectionDidChangeNotification,
            QStringList { projectIdentifiersKeyPath }, &section);
    }
}

} // namespace Moxary
