/*
 * Builds, decodes and navigates Screen objects. Both make and decode first create the screen
 * inside a shared_ptr, then fill its notes. They then call wireAnnotations and wireDots, which
 * hand each annotation and dot a shared pointer back to the screen. setAnnotations, setDots and
 * the modify templates rewire after each change. Partial decodes the shared fields of a pushed
 * update plus an optional variant group, and versionsPath builds the request path under the
 * screen's barrel.
 */
#include "Screen.h"

#include "Annotation.h"
#include "Barrel.h"
#include "Decoder.h"
#include "Dot.h"
#include "Styleguide.h"
#include "VariantGroup.h"
#include "Version.h"

namespace Quendle {

Screen::Partial Screen::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.decodeFields(decoder);
    // A missing "variantGroup" key leaves a null group rather than an empty optional, the same as
    // a screen that has no group.
    partial.variantGroup
        = decoder.decodeIfPresent<std::shared_ptr<VariantGroup>>("variantGroup").value_or(nullptr);
    return partial;
}

Screen::Screen(Token)
{ }

Screen::Screen(Token, Identifier identifier, std::string name, std::string description,
    std::shared_ptr<Version> latestVersion, std::optional<Identifier> sourceIdentifier,
    std::optional<std::vector<Identifier>> tagIdentifiers,
    std::optional<std::vector<std::shared_ptr<Version>>> versions)
    : VersionCollection(std::move(identifier), std::move(name), std::move(description),
        std::move(latestVersion), std::move(sourceIdentifier), std::move(tagIdentifiers),
        std::move(versions))
{ }

Screen::~Screen() = default;

std::shared_ptr<Screen> Screen::make(Identifier identifier, std::string name,
    std::string description, std::shared_ptr<Version> latestVersion,
    std::optional<Identifier> sourceIdentifier,
    std::optional<std::vector<Identifier>> tagIdentifiers,
    std::optional<std::vector<std::shared_ptr<Version>>> versions,
    std::optional<std::vector<std::shared_ptr<Annotation>>> annotations,
    std::optional<std::vector<std::shared_ptr<Dot>>> dots,
    std::shared_ptr<VariantGroup> variantGroup,
    std::optional<std::vector<Identifier>> connectedFlowIdentifiers)
{
    auto screen = std::make_shared<Screen>(Token {}, std::move(identifier), std::move(name),
        std::move(description), std::move(latestVersion), std::move(sourceIdentifier),
        std::move(tagIdentifiers), std::move(versions));
    screen->wireVersions();
    screen->m_annotations = std::move(annotations);
    screen->m_dots = std::move(dots);
    screen->m_variantGroup = std::move(variantGroup);
    screen->m_connectedFlowIdentifiers = std::move(connectedFlowIdentifiers);
    // Wiring waits until the screen is held by the shared_ptr made above: self() uses
    // shared_from_this, which has no owner to share from while the constructor runs.
    screen->wireAnnotations();
    screen->wireDots();
    return screen;
}

std::shared_ptr<Screen> Screen::decode(const Decoder& decoder)
{
    // decode never reads "connectedFlowIdentifiers"; only make and the setter fill that list.
    auto screen = std::make_shared<Screen>(Token {});
    screen->decodeFields(decoder);
    screen->m_annotations
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<Annotation>>>("annotations");
    screen->m_dots = decoder.decodeIfPresent<std::vector<std::shared_ptr<Dot>>>("dots");
    screen->m_variantGroup
        = decoder.decodeIfPresent<std::shared_ptr<VariantGroup>>("variantGroup").value_or(nullptr);
    screen->wireAnnotations();
    screen->wireDots();
    return screen;
}

std::string Screen::pathComponent() const
{
    return "screens/" + identifier().rawValue;
}

std::string Screen::versionsPath() const
{
    const auto barrel = requireBarrel("Locating project for screen failed.");
    // A Styleguide barrel gives "styleguides/<barrel id>/screens/<screen id>/versions"; any other
    // barrel goes under "v2/projects/" instead.
    const std::string prefix
        = dynamic_cast<const Styleguide*>(barrel.get()) ? "styleguides/" : "v2/projects/";
    return prefix + barrel->identifier.rawValue + "/" + pathComponent() + "/versions";
}

std::shared_ptr<Screen> Screen::self()
{
    // The downcast holds because this is a Screen, and shared_from_this needs an owning shared_ptr
    // to exist already.
    return std::static_pointer_cast<Screen>(shared_from_this());
}

void Screen::setAnnotations(std::optional<std::vector<std::shared_ptr<Annotation>>> annotations)
{
    m_annotations = std::move(annotations);
    // Rewires after replacing, so notes added by the caller point back to this screen; notes
    // dropped from the list keep their old pointer.
    wireAnnotations();
}

void Screen::setDots(std::optional<std::vector<std::shared_ptr<Dot>>> dots)
{
    m_dots = std::move(dots);
    wireDots();
}

void Screen::wireAnnotations()
{
    // An absent list (nullopt) is left alone, and an empty list wires nothing.
    if (!m_annotations)
        return;
    const auto screen = self();
    for (const auto& annotation : *m_annotations)
        annotation->setScreen(screen);
}

void Screen::wireDots()
{
    if (!m_dots)
        return;
    const auto screen = self();
    for (const auto& dot : *m_dots)
        dot->setScreen(screen);
}

} // namespace Quendle
