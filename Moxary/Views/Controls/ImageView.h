#pragma once

#include <Moxary/Controllers/Images/ImageManager.h>

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace Moxary {

class CancelableTask;

// A widget that shows a remote image fetched through the image manager. It fetches only while it
// is shown: hiding it cancels a running fetch (it starts again when shown) and destroying it
// cancels too, so a completion never reaches a view that is gone or out of sight. It draws the
// image scaled to its rectangle, optionally clipped to the inscribed ellipse.
//
//     auto* picture = new ImageView(card);
//     picture->setOptions({ .targetCache = &ImageCache::thumbnail() });
//     picture->load(screen.thumbnailURL);
class ImageView : public QWidget
{
    Q_OBJECT
public:
    // How images are fetched; the image manager's by default, a fake in tests.
    using Retriever = std::function<std::shared_ptr<CancelableTask>(
        const QUrl&, const ImageManager::Options&, ImageManager::Completion)>;

    enum class State { empty, loading, loaded, failed };

    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    void setRetriever(Retriever retriever) { m_retriever = std::move(retriever); }
    void setOptions(const ImageManager::Options& options) { m_options = options; }

    // Forgets what was shown and fetches the image at the address (once shown).
    void load(const QUrl& url);
    // Shows an image at hand, calling off any fetch.
    void setImage(const QImage& image);
    void clear();

    State state() const { return m_state; }
    const QImage& image() const { return m_image; }
    const QUrl& url() const { return m_url; }
    bool isFetching() const { return m_task != nullptr; }

    bool clipsToEllipse() const { return m_clipsToEllipse; }
    void setClipsToEllipse(bool clips);

Q_SIGNALS:
    void loaded(const QImage& image);
    void failed(int code, const QString& description);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startFetch();
    void cancelFetch();
    void finish(const ImageManager::Result& result);

    Retriever m_retriever;
    ImageManager::Options m_options;
    QUrl m_url;
    QImage m_image;
    State m_state = State::empty;
    std::shared_ptr<CancelableTask> m_task;
    // Tells a completion of a fetch that was called off from the current one.
    quint64 m_generation = 0;
    bool m_clipsToEllipse = false;
};

} // namespace Moxary
