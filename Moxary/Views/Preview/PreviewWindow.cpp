/*
 * Pages through the items of a caller-supplied data source, one at a time. Every change of index
 * or data ends in showCurrent. showCurrent fetches the item, decides its kind from the file
 * suffix, reads images with a size cap, and sets the title, message, Open button and pixmap.
 * reloadData clamps the index before showing. showPrevious and showNext stay within bounds and
 * emit currentIndexChanged. Resizing only rescales the stored image, and key presses reach an
 * optional handler before the built-in navigation.
 */
#include "PreviewWindow.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Moxary {

namespace {

// Larger images are scaled down while they are read; a preview never needs more.
constexpr int largestSide = 4096;

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_opener([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("PreviewWindow"));
    // Closing only hides the window, so the owner can show it again with its data source and index
    // kept.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(640, 520);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(systemFont(13, QFont::Medium));
    m_imageLabel = new QLabel(this);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->setMinimumSize(1, 1);
    // With the Ignored size policy, the pixmap never sets the window's size. The label takes
    // whatever room the layout gives, and updateImageLabel fits the image to that room.
    m_imageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    m_openButton = new QPushButton(tr("Open in Default Viewer"), this);
    connect(m_openButton, &QPushButton::clicked, this, &PreviewWindow::openCurrentItemExternally);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_imageLabel, 1);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_openButton, 0, Qt::AlignHCenter);
    // No data source is set yet, so this first pass shows "Nothing to preview".
    showCurrent();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::setDataSource(DataSource dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

int PreviewWindow::numberOfItems() const
{
    // A missing callback counts as no items, and a negative count is raised to 0.
    return m_dataSource.numberOfItems ? std::max(0, m_dataSource.numberOfItems()) : 0;
}

void PreviewWindow::showItems(int index)
{
    m_index = index;
    // reloadData clamps the index and runs showCurrent, which sets m_kind, so the PDF test below
    // sees the new item. For example, showItems(7) with 3 items lands on index 2.
    reloadData();
    // A lone PDF has nothing to page through: it goes straight to the desktop's viewer.
    if (numberOfItems() == 1 && m_kind == ContentKind::pdf) {
        openCurrentItemExternally();
        return;
    }
    show();
    raise();
    activateWindow();
}

void PreviewWindow::reloadData()
{
    const int count = numberOfItems();
    // With no items, the index rests at 0.
    m_index = count == 0 ? 0 : std::clamp(m_index, 0, count - 1);
    showCurrent();
}

void PreviewWindow::showPrevious()
{
    // At the first item nothing changes and no signal is emitted; showNext does the same at the
    // last item.
    if (m_index <= 0)
        return;
    --m_index;
    showCurrent();
    Q_EMIT currentIndexChanged(m_index);
}

void PreviewWindow::showNext()
{
    if (m_index + 1 >= numberOfItems())
        return;
    ++m_index;
    showCurrent();
    Q_EMIT currentIndexChanged(m_index);
}

PreviewWindow::ContentKind PreviewWindow::contentKind(const QString& filePath)
{
    // Only the last suffix counts, case-insensitively: "Scan.PDF" is pdf and "a.tar.gz" is
    // unsupported.
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg")
        || suffix == QLatin1String("jpeg") || suffix == QLatin1String("webp")
        || suffix == QLatin1String("svg"))
        return ContentKind::image;
    if (suffix == QLatin1String("pdf"))
        return ContentKind::pdf;
    return ContentKind::unsupported;
}

std::optional<QImage> PreviewWindow::readImage(const QString& filePath, const QSize& maximum)
{
    QImageReader reader(filePath);
    reader.setAutoTransform(true);
    // When the size cannot be known up front, it is invalid and the image is read at full size.
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()
        && (size.width() > maximum.width() || size.height() > maximum.height()))
        reader.setScaledSize(size.scaled(maximum, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

QString PreviewWindow::titleText() const
{
    return m_titleLabel->text();
}

void PreviewWindow::showCurrent()
{
    const int count = numberOfItems();
    // itemAt is only asked when there are items, and it may still answer none.
    m_item = count > 0 && m_dataSource.itemAt ? m_dataSource.itemAt(m_index) : std::nullopt;
    m_image = QImage();
    m_kind = ContentKind::none;
    QString title = m_item ? m_item->previewItemTitle : QString();
    // Index 1 of 5 gives "Logo.png (2 of 5)"; a single item gets no counter.
    if (count > 1)
        title += tr(" (%1 of %2)").arg(m_index + 1).arg(count);
    m_titleLabel->setText(title);
    setWindowTitle(m_item ? m_item->previewItemTitle : tr("Preview"));

    QString message;
    if (!m_item) {
        message = tr("Nothing to preview");
    } else if (!m_item->previewItemURL) {
        // The file is still being copied; the owner reloads once it is there.
        message = tr("Preparing preview…");
    } else if (!m_item->previewItemURL->isLocalFile()) {
        m_kind = ContentKind::unsupported;
        message = tr("No preview available");
    } else {
        const QString path = m_item->previewItemURL->toLocalFile();
        m_kind = contentKind(path);
        if (m_kind == ContentKind::image) {
            if (auto image = readImage(path, QSize(largestSide, largestSide)))
                m_image = std::move(*image);
            else
                m_kind = ContentKind::unreadable;
        }
        // A readable image leaves the message empty, which hides the message label below.
        if (m_kind == ContentKind::pdf)
            message = tr("PDF files open in the default viewer.");
        else if (m_kind == ContentKind::unreadable)
            message = tr("The file could not be read.");
        else if (m_kind == ContentKind::unsupported)
            message = tr("No preview available");
    }
    m_messageLabel->setText(message);
    m_messageLabel->setVisible(!message.isEmpty());
    // The Open button appears only for PDFs, matching the guard in openCurrentItemExternally.
    m_openButton->setVisible(m_kind == ContentKind::pdf);
    updateImageLabel();
}

void PreviewWindow::updateImageLabel()
{
    if (m_image.isNull()) {
        m_imageLabel->clear();
        return;
    }
    // The room is in device pixels: a 600×400 label at ratio 2 gives 1200×800. A 2000×1000 image
    // then becomes 1200×600 and shows as 600×300 on screen.
    const QSize room = m_imageLabel->size() * devicePixelRatioF();
    QImage shown = m_image;
    // Small images keep their size; large ones fit the window.
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(shown);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_imageLabel->setPixmap(pixmap);
}

void PreviewWindow::openCurrentItemExternally()
{
    // Only a local PDF item opens, so Enter on an image does nothing.
    if (m_kind != ContentKind::pdf || !m_item || !m_item->previewItemURL
        || !m_item->previewItemURL->isLocalFile())
        return;
    if (m_opener)
        m_opener(*m_item->previewItemURL);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    // A handler that takes the key stops the built-in navigation for it.
    if (m_keyHandler && m_keyHandler(event)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        showPrevious();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        showNext();
        break;
    case Qt::Key_Escape:
    case Qt::Key_Space:
        // Escape and Space close the window, which only hides it.
        close();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openCurrentItemExternally();
        break;
    default:
        // Unhandled keys go to QWidget and are not accepted here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Scaling always starts from the stored full image, so shrinking and then enlarging the window
    // loses no detail.
    updateImageLabel();
}

} // namespace Moxary
