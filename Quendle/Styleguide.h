#pragma once

#include <Quendle/Barrel.h>
#include <Quendle/BarrelMember.h>

namespace Quendle {

// The barrel of a shared design language. Styleguides form a tree: the application collects
// colours, text styles, components and code connections from every styleguide above one.
class Styleguide : public Barrel
{
public:
    // A styleguide update as the service reports it.
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<Status> status;
        std::optional<Date> createDate;
        std::optional<Date> updateDate;
        std::optional<double> densityScale;
        std::optional<std::vector<BarrelMember::Partial>> members; // "users"
        std::optional<std::string> thumbnailURL;
        std::optional<Identifier> parentIdentifier; // "parent"
        std::optional<std::vector<Identifier>> ancestorIdentifiers; // "ancestors"
        std::optional<std::int64_t> maxMemberCount; // "maxUserLimit", read leniently

        static Partial decode(const Decoder& decoder);
    };

    // A short record of a project that uses a styleguide.
    class LinkedProject
    {
    public:
        LinkedProject() = default;
        LinkedProject(
            Identifier identifier, std::string name, Date updateDate, std::optional<Kind> kind);

        static std::shared_ptr<LinkedProject> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        Identifier identifier; // "_id"
        std::string name;
        Date updateDate {}; // "updated"
        std::optional<Kind> kind; // "type", read leniently
    };

    Styleguide();
    ~Styleguide() override;

    static std::shared_ptr<Styleguide> decode(const Decoder& decoder);
    // Writes "parent" (when it is a stored styleguide) beside the barrel's keys; never "ancestors".
    void encode(Encoder& encoder) const override;

    std::optional<Identifier> parentIdentifier; // "parent", read leniently
    std::vector<Identifier> ancestorIdentifiers; // "ancestors"; order carries no meaning
};

} // namespace Quendle
