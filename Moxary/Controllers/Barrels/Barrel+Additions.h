#pragma once

#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Foundation/Error.h>

#include <QString>
#include <QVariantMap>

#include <Quendle/Identifier.h>

#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class Project;
class Styleguide;
} // namespace Quendle

namespace Moxary {

// Which of the two barrel classes an object is, with the object under its own type. Every
// decision between projects and styleguides (paths, headers, wording) goes through it.
class BarrelClassKind
{
public:
    enum class Case {
        project,
        styleguide,
    };

    // Stops the program for a barrel that is neither a project nor a styleguide.
    static BarrelClassKind of(const Quendle::Barrel& barrel);

    Case kind() const { return m_case; }
    bool isProject() const { return m_case == Case::project; }
    // The barrel as its class; null for the other case.
    Quendle::Project* project() const { return m_project; }
    Quendle::Styleguide* styleguide() const { return m_styleguide; }

    // "project" / "styleguide".
    QString singularName() const;
    // "Project" / "Styleguide".
    QString capitalizedName() const;
    // "projects" / "styleguides": the first segment of the barrel's API paths.
    QString pathSegment() const;
    // "Project ID" / "Styleguide ID".
    QString logKey() const;
    // "Moxary-Project-Id" / "Moxary-Styleguide-Id".
    QString headerName() const;
    // The one-entry log user info naming the barrel by its identifier.
    QVariantMap logUserInfo() const;

private:
    BarrelClassKind(Case kind, Quendle::Project* project, Quendle::Styleguide* styleguide);

    Case m_case;
    Quendle::Project* m_project = nullptr;
    Quendle::Styleguide* m_styleguide = nullptr;
};

BarrelClassKind classKind(const Quendle::Barrel& barrel);

// The source under which the barrel controller stored the barrel; nothing for a barrel it never
// stored (or one that is not owned by a shared pointer). Safe to call from any thread.
std::optional<BarrelSource> source(const Quendle::Barrel& barrel);
void setSource(Quendle::Barrel& barrel, const BarrelSource& source);

// The identifiers of the styleguides above a barrel, nearest first: for a styleguide its stored
// ancestors reversed, for a project its linked styleguide and that one's ancestors while the link
// is active. Nothing when there are none.
std::optional<std::vector<Quendle::Identifier>> ancestorChain(const Quendle::Barrel& barrel);

// Whether the signed-in user is one of the barrel's members; nobody is while signed out.
bool isSignedInUserMember(const Quendle::Barrel& barrel);

// The error every waiting caller of a barrel gets once the barrel is gone from its list:
// code -97 for a project, -98 for a styleguide.
Error barrelNotAvailableError(const Quendle::Barrel& barrel);

namespace BarrelErrorCode {
inline constexpr int encodingFailed = -1;
inline constexpr int projectNotAvailable = -97;
inline constexpr int styleguideNotAvailable = -98;
} // namespace BarrelErrorCode

QString barrelControllerErrorDomain();

} // namespace Moxary
