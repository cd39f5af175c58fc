/*
 * Shows one image that is either handed in or fetched by URL through a replaceable retriever, and
 * tracks whether the view is empty, loading, loaded or failed. load() records the URL and sets the
 * loading state, but the fetch itself starts only while the widget is visible, from load() or
 * showEvent(). hideEvent(), the destructor and each setter call the fetch off. Each fetch is
 * tagged with a generation number that every cancel and every finish moves on, so a completion
 * counts only if no newer request has happened since. finish() stores the result, repaints and
 * emits loaded or failed.
 */
#include "ImageView.h"

#include <Moxary/Foundation/CancelableTask.h>

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace Moxary {

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
    , m_retriever([this](const QUrl& url, const ImageManager::Options& options,
                      ImageManager::Completion completion) {
        // The view is the context: a result for a view that is gone is dropped.
        return ImageManager::shared().retrieve(url, options, this, std::move(completion));
    })
{ }

ImageView::~ImageView()
{
    cancelFetch();
}

void ImageView::load(const QUrl& url)
{
    cancelFetch();
    m_url = url;
    m_image = {};
    m_state = State::loading;
    update();
    if (isVisible())
        startFetch();
}

void ImageView::setImage(const QImage& image)
{
    cancelFetch();
    m_image = image;
    m_state = image.isNull() ? State::empty : State::loaded;
    update();
}

void ImageView::clear()
{
    cancelFetch();
    m_url = QUrl();
    m_image = {};
    m_state = State::empty;
    update();
}

void ImageView::setClipsToEllipse(bool clips)
{
    m_clipsToEllipse = clips;
    update();
}

void ImageView::startFetch()
{
    // A running task, or any state other than loading, means there is nothing to start, so
    // repeated show events never stack fetches.
    if (m_task || m_state != State::loading)
        return;
    const quint64 generation = ++m_generation;
    QPointer<ImageView> self(this);
    // A task that finishes at once calls back before it is stored; keep what it delivered.
    auto task
        = m_retriever(m_url, m_options, [self, generation](const ImageManager::Result& result) {
              // Both checks are needed: the QPointer catches a destroyed view and the generation
              // catches a cancelled or replaced fetch. For example, a fetch tagged 5 is ignored
              // once a hide has moved the counter to 6.
              if (self && self->m_generation == generation)
                  self->finish(result);
          });
    // If the completion already ran inside the retriever call, finish() has moved the counter and
    // set loaded or failed. The finished task is then not kept, and isFetching() stays false.
    if (m_state == State::loading && m_generation == generation)
        m_task = std::move(task);
}

void ImageView::cancelFetch()
{
    ++m_generation;
    if (auto task = std::exchange(m_task, nullptr))
        task->cancel();
}

void ImageView::finish(const ImageManager::Result& result)
{
    m_task = nullptr;
    // Moving the counter on makes any further callback from this same task stale.
    ++m_generation;
    if (const auto* image = std::get_if<ImageManager::Image>(&result)) {
        m_image = image->image;
        m_state = State::loaded;
        update();
        Q_EMIT loaded(m_image);
        return;
    }
    const auto& failure = std::get<ImageManager::Failure>(result);
    m_state = State::failed;
    update();
    Q_EMIT failed(failure.code, failure.description);
}

void ImageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startFetch();
}

void ImageView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Out of sight nothing is fetched; the fetch starts again when the view shows.
    cancelFetch();
}

void ImageView::paintEvent(QPaintEvent*)
{
    // An empty, loading or failed view draws nothing, since each of those paths leaves the image
    // null.
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_clipsToEllipse) {
        QPainterPath clip;
        clip.addEllipse(QRectF(rect()));
        painter.setClipPath(clip);
    }
    // The image is stretched to the whole rectangle, without keeping its aspect ratio.
    painter.drawImage(QRectF(rect()), m_image);
}

} // namespace Moxary
