#include "ConnectedComponentMatching.h"

#include <Quendle/Component.h>
#include <Quendle/ConnectedComponent.h>

#include <QRegularExpression>

#include <unordered_map>

namespace Moxary {

namespace {

// Patterns come from the service and are few per workspace; the bound only keeps a stream of
// distinct ones from growing the cache without end.
constexpr std::size_t cachedPatternLimit = 4096;

struct Compiled
{
    QRegularExpression expression;
    bool isValid = false;
};

Compiled compile(const std::string& pattern)
{
    QString text = QString::fromStdString(pattern);
    text.replace(QLatin1Char('*'), QLatin1String(".*"));
    Compiled compiled { QRegularExpression(QLatin1Char('^') + text + QLatin1Char('$')) };
    compiled.isValid = compiled.expression.isValid();
    if (compiled.isValid)
        compiled.expression.optimize();
    return compiled;
}

// Each thread keeps its own expressions, so that matching takes no lock: a table reload matches
// every component against every pattern.
const Compiled& cachedExpression(const std::string& pattern)
{
    thread_local std::unordered_map<std::string, Compiled> compiled;
    if (const auto found = compiled.find(pattern); found != compiled.end())
        return found->second;
    if (compiled.size() >= cachedPatternLimit)
        compiled.clear();
    return compiled.emplace(pattern, compile(pattern)).first->second;
}

} // namespace

QRegularExpression connectedComponentExpression(const std::string& pattern)
{
    return cachedExpression(pattern).expression;
}

namespace {

bool matches(const Quendle::ConnectedComponent& connected, const Quendle::Component& component, const QString& name)
{
    if (const auto& identifier = connected.barrelComponentIdentifier(); identifier && *identifier == component.identifier())
        return true;
    const auto& pattern = connected.pattern();
    if (!pattern)
        return false;
    const Compiled& compiled = cachedExpression(*pattern);
    // An invalid expression, and one that gives up at the match limit, report no match.
    return compiled.isValid && compiled.expression.match(name).hasMatch();
}

} // namespace

bool connectedComponentMatches(const Quendle::ConnectedComponent& connected, const Quendle::Component& component)
{
    return matches(connected, component, QString::fromStdString(component.name()));
}

std::vector<std::shared_ptr<Quendle::ConnectedComponent>> connectedComponents(
    const std::vector<std::shared_ptr<Quendle::ConnectedComponent>>& list, const Quendle::Component& component)
{
    const QString name = QString::fromStdString(component.name());
    std::vector<std::shared_ptr<Quendle::ConnectedComponent>> matching;
    for (const auto& connected : list) {
        if (connected && matches(*connected, component, name))
            matching.push_back(connected);
    }
    return matching;
}

} // namespace Moxary
