#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace Moxary {

class InspectorAssetThumbnailView;

class InspectorAssetThumbnailViewDelegate
{
public:
    virtual ~InspectorAssetThumbnailViewDelegate() = default;
    virtual void thumbnailViewDidLoadImage(InspectorAssetThumbnailView& view, const QImage& image) = 0;
};

// The preview of one asset on a checkerboard, left-aligned and never scaled up. The file is read
// off the GUI thread; until it is there the view takes its height from the file's stored pixel
// size, so the list does not jump when the image arrives.
class InspectorAssetThumbnailView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maximumHeight = 134;
    static constexpr int emptyHeight = 60;

    explicit InspectorAssetThumbnailView(QWidget* parent = nullptr);

    void setDelegate(InspectorAssetThumbnailViewDelegate* delegate) { m_delegate = delegate; }
    const std::optional<QUrl>& url() const { return m_url; }
    // A new address supersedes the one loading: only the image of the latest address is shown.
    void setURL(std::optional<QUrl> url);
    const QImage& image() const { return m_image; }
    bool isLight() const { return m_isLight; }

    // Where the image is drawn (inset by a point inside its checkerboard); empty without image.
    QRectF drawingRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, sizeHint().height() }; }

Q_SIGNALS:
    // After a loaded image was stored (tests wait for it).
    void imageLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InspectorAssetThumbnailViewDelegate* m_delegate = nullptr;
    std::optional<QUrl> m_url;
    QImage m_image;
    bool m_isLight = false;
    quint64 m_loadGeneration = 0;
};

} // namespace Moxary
