#pragma once

#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/DateCoding.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Comment;
class Dot;
} // namespace Quendle

namespace Moxary {

// The thread of a loaded dot, oldest first. A comment counts as listed only when the thread holds
// that very object. Nothing here sends a request.
namespace DotComments {

// Clamped to the thread. The thread is not searched first: a listed comment goes in twice.
void insert(Quendle::Dot& dot, const std::shared_ptr<Quendle::Comment>& comment, std::size_t at,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// The position the comment had.
std::optional<std::size_t> remove(Quendle::Dot& dot,
    const std::shared_ptr<Quendle::Comment>& comment,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateNote(const Quendle::Dot& dot, Quendle::Comment& comment, const std::string& note,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateDate(const Quendle::Dot& dot, Quendle::Comment& comment, Quendle::Date updateDate,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace DotComments

} // namespace Moxary
