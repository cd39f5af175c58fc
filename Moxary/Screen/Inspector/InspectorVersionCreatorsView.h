#pragma once

#include <QWidget>

#include <memory>
#include <optional>

namespace Quendle {
class Barrel;
class User;
class VersionCollection;
} // namespace Quendle

namespace Moxary {

// The people who published the versions of a screen or component: avatar, name, how many versions
// and when, one row each. Clicking a person asks for their member details.
class InspectorVersionCreatorsView : public QWidget
{
    Q_OBJECT

public:
    // None when no version names a creator.
    static InspectorVersionCreatorsView* make(const Quendle::VersionCollection& collection, QWidget* parent = nullptr);

Q_SIGNALS:
    // With the person's membership in the item's barrel, or one made for them without a role.
    void memberDetailsRequested(const std::shared_ptr<Quendle::User>& user, QWidget* anchor);

private:
    explicit InspectorVersionCreatorsView(QWidget* parent);
};

} // namespace Moxary
