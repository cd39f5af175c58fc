#pragma once

#include <Moxary/Foundation/PreviewItem.h>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace Moxary {

// A quick look at local files, one at a time, paged with the arrow keys: PNG, JPEG, WebP and SVG
// show in the window; a PDF offers to open in the desktop's viewer. The items come from a data
// source, so the owner's selection decides what is paged through; `reloadData()` after it changed
// (or once a file it was still copying arrived).
//
//     auto* preview = new PreviewWindow(this);
//     preview->setDataSource({ [this] { return count(); }, [this](int i) { return item(i); } });
//     preview->showItems(0);
//
// Only local files are read; an item whose address is anything else shows no content.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    struct DataSource
    {
        std::function<int()> numberOfItems;
        std::function<std::optional<PreviewItem>(int index)> itemAt;
    };
    enum class ContentKind { none, image, pdf, unsupported, unreadable };

    // Opens a file outside the application (a PDF in the desktop's viewer); tests record it.
    using ExternalOpener = std::function<void(const QUrl&)>;
    // Sees key presses first; true when it took the key.
    using KeyHandler = std::function<bool(QKeyEvent*)>;

    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    void setDataSource(DataSource dataSource);
    void setExternalOpener(ExternalOpener opener) { m_opener = std::move(opener); }
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

    // Shows the window at an item (clamped to the items there are); a single PDF item opens in
    // the desktop's viewer instead.
    void showItems(int index = 0);
    void reloadData();
    int currentIndex() const { return m_index; }
    int numberOfItems() const;
    void showPrevious();
    void showNext();

    ContentKind contentKind() const { return m_kind; }
    const QImage& image() const { return m_image; }
    QString titleText() const;
    QPushButton* openButton() const { return m_openButton; }
    void openCurrentItemExternally();

    // What a local file shows as, by its name's suffix.
    static ContentKind contentKind(const QString& filePath);
    // Reads the image at most `maximum` large (scaled down, keeping its proportions); none when
    // it cannot be read.
    static std::optional<QImage> readImage(const QString& filePath, const QSize& maximum);

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCurrent();
    void updateImageLabel();

    DataSource m_dataSource;
    ExternalOpener m_opener;
    KeyHandler m_keyHandler;
    int m_index = 0;
    std::optional<PreviewItem> m_item;
    ContentKind m_kind = ContentKind::none;
    QImage m_image;
    QLabel* m_titleLabel;
    QLabel* m_imageLabel;
    QLabel* m_messageLabel;
    QPushButton* m_openButton;
};

} // namespace Moxary
