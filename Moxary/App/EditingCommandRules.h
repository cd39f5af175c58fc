#pragma once

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Quendle {
class Barrel;
}

namespace Moxary {

// Whether the main window's editing commands (delete, rename, thumbnail, tags, leave, delete the
// barrel, colour list, PNG import) can run, and their titles, from what the acting view shows.
// The view's selection comes through its content roles: screens, or else components, and the
// barrel it shows. The same answer enables the menu item and guards the shortcut.
class EditingCommandRules
{
public:
    enum class Command {
        deleteVersionCollection,
        renameVersionCollection,
        setAsThumbnail,
        manageTags,
        leaveBarrel,
        deleteBarrel,
        exportColorList,
        importPNGs,
    };

    // The selected screens or components of the acting view (the screen role wins).
    struct Selection
    {
        int count = 0;
        // The barrel of the first selected item; none when it is gone.
        std::shared_ptr<Quendle::Barrel> barrel;
        // Whether any selected screen has a tag.
        bool anyTagged = false;
        // The address of the first item's latest version snapshot.
        std::optional<QString> firstSnapshotURL;
    };

    struct Context
    {
        bool isSignedIn = false;
        // The screen role with its screens, the component role with its selection; none when
        // the acting view does not take the role.
        std::optional<Selection> screens;
        std::optional<Selection> components;
        // The barrel role's barrel.
        std::shared_ptr<Quendle::Barrel> barrel;
        bool isStyleguideContext = false;
        bool searchWindowVisible = false;
        bool editingText = false;
        bool hasWindow = true;
        bool tagWindowOpen = false;
        std::function<bool(const Quendle::Barrel&, MemberAction action)> permits;
        // Whether the barrel's details were fetched and its own or inherited colours exist.
        std::function<bool(const Quendle::Barrel&)> isDetailed;
        std::function<bool(const Quendle::Barrel&)> hasColors;
    };

    struct Answer
    {
        bool enabled = false;
        std::optional<QString> title;
    };

    static Answer validate(Command command, const Context& context);
};

} // namespace Moxary
