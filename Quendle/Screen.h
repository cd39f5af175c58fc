#pragma once

#include <Quendle/Identifier.h>
#include <Quendle/VersionCollection.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Annotation;
class Decoder;
class Dot;
class VariantGroup;
class Version;

// One designed screen of a project or styleguide: a version collection with its notes (annotations
// and comment dots), the variant group it belongs to and the flows it is connected to. The screen
// owns its notes and keeps each pointing back to it; the project sets the screen's barrel and
// variant group.
class Screen : public VersionCollection
{
    struct Token
    {
    };

public:
    // A pushed update of a screen. Decode-only.
    struct Partial : PartialFields
    {
        std::shared_ptr<VariantGroup> variantGroup;

        static Partial decode(const Decoder& decoder);
    };

    static std::shared_ptr<Screen> make(Identifier identifier, std::string name,
        std::string description, std::shared_ptr<Version> latestVersion,
        std::optional<Identifier> sourceIdentifier,
        std::optional<std::vector<Identifier>> tagIdentifiers,
        std::optional<std::vector<std::shared_ptr<Version>>> versions,
        std::optional<std::vector<std::shared_ptr<Annotation>>> annotations,
        std::optional<std::vector<std::shared_ptr<Dot>>> dots,
        std::shared_ptr<VariantGroup> variantGroup,
        std::optional<std::vector<Identifier>> connectedFlowIdentifiers);

    // The shared keys first, then "annotations", "dots" and "variantGroup". The screen adds nothing
    // to the shared encoding: notes and groups travel through their own requests.
    static std::shared_ptr<Screen> decode(const Decoder& decoder);

    explicit Screen(Token);
    Screen(Token, Identifier identifier, std::string name, std::string description,
        std::shared_ptr<Version> latestVersion, std::optional<Identifier> sourceIdentifier,
        std::optional<std::vector<Identifier>> tagIdentifiers,
        std::optional<std::vector<std::shared_ptr<Version>>> versions);
    ~Screen() override;

    // "screens/" and the identifier.
    std::string pathComponent() const override;
    // Under the owning styleguide or project. Throws DetachedObjectError ("Locating project for
    // screen failed.") once the barrel has been released: views may outlive a dropped barrel cache.
    std::string versionsPath() const override;

    const std::optional<std::vector<std::shared_ptr<Annotation>>>& annotations() const
    {
        return m_annotations;
    }
    void setAnnotations(std::optional<std::vector<std::shared_ptr<Annotation>>> annotations);
    template <class F> void modifyAnnotations(F&& change)
    {
        change(m_annotations);
        wireAnnotations();
    }

    const std::optional<std::vector<std::shared_ptr<Dot>>>& dots() const { return m_dots; }
    void setDots(std::optional<std::vector<std::shared_ptr<Dot>>> dots);
    template <class F> void modifyDots(F&& change)
    {
        change(m_dots);
        wireDots();
    }

    const std::shared_ptr<VariantGroup>& variantGroup() const { return m_variantGroup; }
    void setVariantGroup(std::shared_ptr<VariantGroup> group) { m_variantGroup = std::move(group); }

    const std::optional<std::vector<Identifier>>& connectedFlowIdentifiers() const
    {
        return m_connectedFlowIdentifiers;
    }
    void setConnectedFlowIdentifiers(std::optional<std::vector<Identifier>> identifiers)
    {
        m_connectedFlowIdentifiers = std::move(identifiers);
    }

private:
    void wireAnnotations();
    void wireDots();
    std::shared_ptr<Screen> self();

    std::optional<std::vector<std::shared_ptr<Annotation>>> m_annotations;
    std::optional<std::vector<std::shared_ptr<Dot>>> m_dots;
    std::shared_ptr<VariantGroup> m_variantGroup;
    std::optional<std::vector<Identifier>> m_connectedFlowIdentifiers;
};

} // namespace Quendle
