/*
 * Records an opened project or styleguide at the front of its preference list, moving an existing
 * entry instead of repeating it and trimming the list to maximumCount.
 */
#include "RecentBarrelsController.h"

#include "PreferencesController.h"

namespace Moxary {

namespace {

QStringList recorded(QStringList list, const QString& identifier)
{
    // Opening the third entry again moves it to the front and the length stays the same; an
    // eleventh new identifier pushes the oldest one off the end.
    list.removeOne(identifier);
    list.prepend(identifier);
    while (list.size() > RecentBarrelsController::maximumCount)
        list.removeLast();
    return list;
}

} // namespace

void RecentBarrelsController::addProject(
    const QString& identifier, PreferencesController& preferences)
{
    preferences.setRecentProjectIdentifiers(
        recorded(preferences.recentProjectIdentifiers(), identifier));
}

void RecentBarrelsController::addStyleguide(
    const QString& identifier, PreferencesController& preferences)
{
    preferences.setRecentStyleguideIdentifiers(
        recorded(preferences.recentStyleguideIdentifiers(), identifier));
}

} // namespace Moxary
