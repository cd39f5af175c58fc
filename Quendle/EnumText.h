#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Quendle {

// The JSON texts of an enumeration. Specialise it once, beside the enumeration:
//
//     template <>
//     struct EnumText<Barrel::Status> {
//         static constexpr std::string_view name = "Status"; // optional, used in error messages
//         static constexpr std::pair<Barrel::Status, std::string_view> cases[] = {
//             { Barrel::Status::active, "active" },
//             { Barrel::Status::archived, "archived" },
//         };
//     };
//
// Decoder and Encoder then code the enumeration as its text; texts match exactly.
template <class E> struct EnumText;

template <class E>
concept TextEnum = std::is_enum_v<E> && requires
{
    EnumText<E>::cases;
};

template <TextEnum E> constexpr std::optional<E> enumFromText(std::string_view text)
{
    for (const auto& [value, caseText] : EnumText<E>::cases) {
        if (caseText == text)
            return value;
    }
    return std::nullopt;
}

template <TextEnum E> constexpr std::string_view enumToText(E value)
{
    for (const auto& [caseValue, caseText] : EnumText<E>::cases) {
        if (caseValue == value)
            return caseText;
    }
    return {};
}

template <TextEnum E> constexpr std::string_view enumTypeName()
{
    if constexpr (requires { EnumText<E>::name; })
        return EnumText<E>::name;
    else
        return "enumeration";
}

} // namespace Quendle
