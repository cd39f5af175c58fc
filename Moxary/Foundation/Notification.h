#pragma once

#include <QString>
#include <QVariantHash>

namespace Moxary {

// One posted notification. The object is the sender's identity only: observers that ask for a
// particular object compare addresses and never dereference it.
struct Notification
{
    QString name;
    const void* object = nullptr;
    QVariantHash userInfo;
};

} // namespace Moxary
