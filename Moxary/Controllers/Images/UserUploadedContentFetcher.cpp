/*
 * Keeps the set of attachment image addresses, starts a retrieval into the attachment cache for
 * each address that is new in a set, and calls the completion block with the address once its
 * image has arrived. Failed retrievals are dropped without a call. Retrieval callbacks reach the
 * fetcher only through a weak reference to m_alive.
 */
#include "UserUploadedContentFetcher.h"

#include "GIFCacheSerializer.h"
#include "GIFImageProcessor.h"
#include "ImageCache.h"
#include "ImageManager.h"

namespace Moxary {

UserUploadedContentFetcher::UserUploadedContentFetcher()
    : UserUploadedContentFetcher(ImageManager::shared(), ImageCache::attachment())
{ }

UserUploadedContentFetcher::UserUploadedContentFetcher(ImageManager& manager, ImageCache& cache)
    : m_manager(manager)
    , m_cache(cache)
    , m_alive(std::make_shared<UserUploadedContentFetcher*>(this))
{ }

UserUploadedContentFetcher::~UserUploadedContentFetcher() = default;

const std::function<void(const QUrl&)>& UserUploadedContentFetcher::contentCompletionBlock() const
{
    return m_contentCompletionBlock;
}

void UserUploadedContentFetcher::setContentCompletionBlock(std::function<void(const QUrl&)> block)
{
    m_contentCompletionBlock = std::move(block);
}

const QSet<QUrl>& UserUploadedContentFetcher::imageURLs() const
{
    return m_imageURLs;
}

void UserUploadedContentFetcher::setImageURLs(const QSet<QUrl>& urls)
{
    // Only the difference is fetched: with {a, b} held and {b, c} given, only c is retrieved, and
    // a is forgotten without cancelling anything.
    const QSet<QUrl> added = QSet<QUrl>(urls).subtract(m_imageURLs);
    m_imageURLs = urls;
    if (!added.isEmpty())
        fetchImages(added);
}

void UserUploadedContentFetcher::fetchImages(const QSet<QUrl>& urls)
{
    ImageManager::Options options;
    options.targetCache = &m_cache;
    options.processor = std::make_shared<GIFImageProcessor>();
    options.serializer = std::make_shared<GIFCacheSerializer>();
    options.waitForCache = true;
    const std::weak_ptr<UserUploadedContentFetcher*> weak = m_alive;
    for (const QUrl& url : urls) {
        // The block is read when the result arrives, so a block set after fetching began is still
        // the one called.
        m_manager.retrieve(url, options, nullptr, [weak, url](const ImageManager::Result& result) {
            if (!std::holds_alternative<ImageManager::Image>(result))
                return;
            const auto alive = weak.lock();
            if (!alive || !(*alive)->m_contentCompletionBlock)
                return;
            (*alive)->m_contentCompletionBlock(url);
        });
    }
}

} // namespace Moxary
