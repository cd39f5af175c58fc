#pragma once

#include <QSet>
#include <QUrl>

#include <functional>

namespace Moxary {

// What the views that render Markdown with uploaded images hold: they add the image addresses
// they find and are called back, with the address, once an image is in the cache.
class UserUploadedContentFetcherInterface
{
public:
    virtual ~UserUploadedContentFetcherInterface() = default;

    virtual const std::function<void(const QUrl&)>& contentCompletionBlock() const = 0;
    virtual void setContentCompletionBlock(std::function<void(const QUrl&)> block) = 0;

    virtual const QSet<QUrl>& imageURLs() const = 0;
    virtual void setImageURLs(const QSet<QUrl>& urls) = 0;
};

} // namespace Moxary
