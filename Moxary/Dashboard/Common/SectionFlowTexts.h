#pragma once

#include <QString>

// The texts of a project dashboard's section header about its screens and flows.
namespace Moxary::SectionFlowTexts {

// "All Screens Added to Flow", or "3 of 8 Screens Added to Flow".
QString addedToFlowTitle(int added, int total);

// "2 subsections with 5 screens", "1 subsection with no screens", "1 screen", "No screens".
QString summary(int subsectionCount, int itemCount, const QString& itemNoun);

} // namespace Moxary::SectionFlowTexts
