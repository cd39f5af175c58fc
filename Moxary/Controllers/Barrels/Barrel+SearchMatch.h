#pragma once

#include <Moxary/Foundation/StringHelpers.h>

#include <Quendle/Barrel.h>
#include <Quendle/Identifier.h>

#include <QList>
#include <QString>

#include <optional>
#include <unordered_map>

namespace Moxary {

// What one filtering pass over a list learns about each barrel that it tested, keyed by the
// barrel's identifier. Created empty when the search text changes and dropped after the pass.
struct BarrelSearchTables
{
    std::unordered_map<Quendle::Identifier, double> scores;
    // In UTF-16 units of the barrel's name, as the card draws it.
    std::unordered_map<Quendle::Identifier, QList<TextRange>> highlightRanges;
    // Only ever true: the search named the barrel's platform.
    std::unordered_map<Quendle::Identifier, bool> shouldHighlightType;
};

// The word the cards show for a platform ("iOS", "macOS"); nothing without a platform.
std::optional<QString> platformWord(std::optional<Quendle::Barrel::Kind> kind);

// Whether the barrel stays in a list filtered by `text`, recording its score, the ranges of its
// name to highlight and whether the text named its platform. Case and accents never matter in the
// name; one word of the text may name the platform. Without `allowsMatchesInsideWords`, words only
// match at the start of the name or after a space in it.
bool searchMatch(const Quendle::Barrel& barrel, const QString& text, bool allowsMatchesInsideWords,
    BarrelSearchTables& tables);

// `text` without case and accents, each of its characters mapped back to the UTF-16 range of the
// original it came from, so that ranges found in the folded text can be drawn in the original.
class FoldedText
{
public:
    explicit FoldedText(const QString& original);

    const QString& text() const { return m_folded; }
    // The original range that the folded range covers, marks that were dropped after its last
    // character included.
    TextRange originalRange(const TextRange& folded) const;

private:
    void fold(bool mapping) const;

    QString m_original;
    mutable QString m_folded;
    mutable QList<qsizetype> m_starts; // per folded unit: where its source character starts
    mutable QList<qsizetype> m_ends; // per folded unit: where its source ends, dropped marks included
    mutable bool m_isMapped = false;
};

} // namespace Moxary
