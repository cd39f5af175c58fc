/*
 * Builds the section header's texts by concatenation, with counts spelled out and pluralised by
 * StringHelpers::appendCount.
 */
#include "SectionFlowTexts.h"

#include <Moxary/Foundation/StringHelpers.h>

namespace Moxary::SectionFlowTexts {

QString addedToFlowTitle(int added, int total)
{
    // Equal counts give "All", even when both are 0.
    const QString amount = added == total ? QStringLiteral("All")
                                          : QString::number(added) + QStringLiteral(" of ") + QString::number(total);
    return amount + QStringLiteral(" Screens Added to Flow");
}

QString summary(int subsectionCount, int itemCount, const QString& itemNoun)
{
    QString text;
    if (subsectionCount > 0) {
        StringHelpers::appendCount(text, subsectionCount, QStringLiteral("subsection"), QStringLiteral("subsections"));
        text += QStringLiteral(" with ");
    }
    if (itemCount > 0)
        StringHelpers::appendCount(text, itemCount, itemNoun, itemNoun + QLatin1Char('s'));
    else
        text += text.isEmpty() ? QStringLiteral("No screens") : QStringLiteral("no screens");
    return text;
}

} // namespace Moxary::SectionFlowTexts
