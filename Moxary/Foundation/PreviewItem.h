#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace Moxary {

// What the quick preview shows: a title and, once it is on disk, the file.
struct PreviewItem
{
    QString previewItemTitle;
    std::optional<QUrl> previewItemURL;
};

} // namespace Moxary
