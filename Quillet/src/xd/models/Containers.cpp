/*
 * Decodes four container kinds that share one key list and differ only in the record name their
 * errors quote. Container::decode reads the "subType" tag first and hands the rest of the record
 * to the chosen decoder. node() then gives the common GroupNode view of whichever kind is held.
 */
#include "Containers.h"

#include "Node.h"
#include "NodeDecoding.h"

#include <Quillet/src/json/Tagged.h>

namespace Quillet::xd::models {

namespace {

constexpr std::string_view containerNames[] = { "group", "maskGroup", "repeatGrid", "symbol" };
constexpr std::string_view keys[] = { "id", "bounds", "visualBounds", "name", "userNamed",
    "opacity", "visible", "selected", "markedForExport", "children" };

template <class R> R decodeContainer(json::Decoder& decoder)
{
    // A function-local static, so each instantiation builds its own shape once, with its own
    // record name.
    static const json::RecordShape shape { R::recordName, keys };
    return decodeNodeRecord<R>(decoder, shape, [&](R& record, std::string_view) {
        // "children" is the only member of its own.
        record.children = json::readList<Node>(decoder, Node::decode);
    });
}

} // namespace

Group Group::decode(json::Decoder& decoder)
{
    return decodeContainer<Group>(decoder);
}

Group Group::makeDefault()
{
    return makeDefaultNode<Group>();
}

MaskGroup MaskGroup::decode(json::Decoder& decoder)
{
    return decodeContainer<MaskGroup>(decoder);
}

MaskGroup MaskGroup::makeDefault()
{
    return makeDefaultNode<MaskGroup>();
}

RepeatGrid RepeatGrid::decode(json::Decoder& decoder)
{
    return decodeContainer<RepeatGrid>(decoder);
}

RepeatGrid RepeatGrid::makeDefault()
{
    return makeDefaultNode<RepeatGrid>();
}

Symbol Symbol::decode(json::Decoder& decoder)
{
    return decodeContainer<Symbol>(decoder);
}

Symbol Symbol::makeDefault()
{
    return makeDefaultNode<Symbol>();
}

Container Container::decode(json::Decoder& decoder)
{
    json::Tagged tagged = decoder.readTagged("subType", containerNames);
    json::Decoder& rest = tagged.rest();
    // The index follows containerNames, and any index past 2 decodes a Symbol, so that list and
    // these cases must change together.
    switch (tagged.index) {
    case 0:
        return { Group::decode(rest) };
    case 1:
        return { MaskGroup::decode(rest) };
    case 2:
        return { RepeatGrid::decode(rest) };
    default:
        return { Symbol::decode(rest) };
    }
}

const GroupNode& Container::node() const
{
    return std::visit([](const auto& record) -> const GroupNode& { return record; }, value);
}

} // namespace Quillet::xd::models
