#pragma once

#include "UserUploadedContentFetcherInterface.h"

#include <memory>

namespace Moxary {

class ImageCache;
class ImageManager;

// Loads the images of Markdown attachments into the "attachment" cache with the GIF processor,
// which is where the Markdown renderer looks for them. Only newly added addresses are fetched;
// a failed one is fetched again only after it has been removed and added anew.
class UserUploadedContentFetcher final : public UserUploadedContentFetcherInterface
{
public:
    UserUploadedContentFetcher();
    UserUploadedContentFetcher(ImageManager& manager, ImageCache& cache);
    ~UserUploadedContentFetcher() override;

    const std::function<void(const QUrl&)>& contentCompletionBlock() const override;
    void setContentCompletionBlock(std::function<void(const QUrl&)> block) override;

    const QSet<QUrl>& imageURLs() const override;
    void setImageURLs(const QSet<QUrl>& urls) override;

    void fetchImages(const QSet<QUrl>& urls);

private:
    std::function<void(const QUrl&)> m_contentCompletionBlock;
    QSet<QUrl> m_imageURLs;
    ImageManager& m_manager;
    ImageCache& m_cache;
    // Retrievals in flight hold only a weak reference, so that results arriving after the view
    // has gone are dropped.
    std::shared_ptr<UserUploadedContentFetcher*> m_alive;
};

} // namespace Moxary
