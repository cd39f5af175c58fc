#pragma once

#include <Quendle/Organization.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Moxary {

// The line under a workspace section's name, as pieces: the number of cards, the linked
// styleguides, each link, and "Add link" for members who may add one; separators between.
struct WorkspaceSectionSummary
{
    using Link = Quendle::Organization::Section::Link;

    enum class Kind { project, styleguides, link, addLink, separator };
    struct Item
    {
        Kind kind = Kind::separator;
        QString text;
        // The styleguides of a styleguides item, the link of a link item.
        QStringList styleguideIdentifiers;
        std::shared_ptr<Link> link;
        bool isClickable() const { return kind != Kind::project && kind != Kind::separator; }
    };

    struct Input
    {
        int barrelItemCount = 0;
        // In card order, repeats allowed; a restricted member sees none.
        std::vector<QString> linkedStyleguideIdentifiers;
        std::vector<std::shared_ptr<Link>> links;
        bool areLinksEditable = false;
        bool isRestricted = false;
        // How many links a section may have; non-positive limits mean the default of 8.
        int linksMaxCount = 8;
    };

    static std::vector<Item> build(const Input& input);
    static QString separatorText();
    // "1 project", "3 projects"; "1 styleguide", "No linked styleguides".
    static QString countText(int count, const QString& singular, const QString& plural);
};

} // namespace Moxary
