/*
 * Builds local palette colours from design colours and keeps a per-user memory of names given to
 * hexadecimal ARGB texts, held in the application settings under one key. learnColorName writes
 * that memory when a colour is edited, and learntColorName reads it. makeBarrelColor consults the
 * memory after a colour's own name and before the suggester.
 */
#include "Color+BarrelColor.h"
#include "Color+StringRepresentation.h"

#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>

#include <QRegularExpression>
#include <QSettings>
#include <QVariantMap>

namespace Moxary {

namespace {

const QString colorNamesKey = QStringLiteral("ColorNames");

// The whole memory reads as empty if the setting is not a map or if any entry is not a string.
QVariantMap storedColorNames()
{
    const QVariant stored = QSettings().value(colorNamesKey);
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap names = stored.toMap();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return {};
    }
    return names;
}

QString nameWords(const QString& name)
{
    // Words are digit runs, lowercase runs, capital runs not followed by a lowercase letter, and
    // capitalised words, so "HTMLRed2" becomes "HTML Red 2" and other characters are dropped. A
    // text with no word comes back unchanged.
    static const QRegularExpression words(QStringLiteral("\\d+|[a-z]+|[A-Z]+(?![a-z])|[A-Z][a-z]+"));
    QStringList found;
    for (auto it = words.globalMatch(name); it.hasNext();)
        found << it.next().captured();
    return found.isEmpty() ? name : found.join(QLatin1Char(' '));
}

} // namespace

void learnColorName(const Quendle::BarrelColor& old, const Quendle::BarrelColor& values)
{
    QVariantMap names = storedColorNames();
    const QString oldText = colorString(old, ColorStringRepresentation::hexARGB);
    // An entry remembered for the old text moves to the new text even when the name is unchanged.
    if (old.name() == values.name() && !names.contains(oldText))
        return;
    names.remove(oldText);
    names.insert(colorString(values, ColorStringRepresentation::hexARGB),
        nameWords(QString::fromStdString(values.name())));
    QSettings().setValue(colorNamesKey, names);
}

std::optional<QString> learntColorName(const QString& hexadecimalText)
{
    const QVariant stored = QSettings().value(QStringLiteral("ColorNames"));
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap names = stored.toMap();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return std::nullopt;
    }
    // The lookup is by exact, case-sensitive text.
    const auto found = names.constFind(hexadecimalText);
    if (found == names.cend())
        return std::nullopt;
    return found->toString();
}

std::shared_ptr<Quendle::BarrelColor> makeBarrelColor(const Quendle::Color& color,
    const Quendle::Barrel& barrel, const ColorNameSuggester& suggestName)
{
    // Left empty when there is no own name, no learnt name and no suggester.
    QString name;
    if (color.name()) {
        name = QString::fromStdString(*color.name());
    } else if (const auto learnt
        = learntColorName(colorString(color, ColorStringRepresentation::hexARGB))) {
        name = *learnt;
    } else if (suggestName) {
        name = suggestName(color, barrel);
    }
    return std::make_shared<Quendle::BarrelColor>(Quendle::Identifier::local(),
        color.sourceIdentifier(), name.toStdString(), color.red(), color.green(), color.blue(),
        color.alpha());
}

} // namespace Moxary
