/*
 * Shows a user's picture or emoji in a disc drawn on a 48-point canvas scaled to the widget's
 * width. setUser picks the source: a placeholder emoji without a user, the user's emotar, or an
 * address from the resolver with a fallback emoji. reloadImage asks the shared results table first
 * and otherwise lets the child ImageView load; its loaded and failed signals record the outcome in
 * that table and in m_succeeded. paintEvent draws the background and emojis, while pictures are
 * shown by the ImageView laid over the whole widget.
 */
#include "UserImageView.h"

#include "Button.h"
#include "ImageView.h"

#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Foundation/Digest.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <unordered_map>

namespace Moxary {

namespace {

constexpr qreal canvas = 48;
const QString noUserEmoji = QStringLiteral("\U0001F573");
const QString upsideDownFace = QStringLiteral("\U0001F643");

// Built once; the order matters, since fallbackEmoji picks entries by position.
const QStringList& fallbackEmojis()
{
    static const QStringList emojis
        = QStringLiteral("👽 🐻 🍇 🍖 🍞 🍭 🐔 🍪 🕶 🎯 🐶 👀 🐸 👻 🎁 🎃 🍔 🐨 🍀 🍋 🦁 🎩 🐵 🌚 🐹 🍄 🌰 🐙 🐼 🐧 🐽 🐰 "
                         "🐭 "
                         "🤖 👾 🌝 🎾 🍅 📺")
              .split(u' ');
    return emojis;
}

UserImageView::ImageURLResolver& resolver()
{
    // By default the user's avatar address, with no address when it is absent or empty.
    static UserImageView::ImageURLResolver resolve
        = [](const Quendle::User& user) -> std::optional<QUrl> {
        if (!user.avatarURL || user.avatarURL->empty())
            return std::nullopt;
        return QUrl(QString::fromStdString(*user.avatarURL));
    };
    return resolve;
}

// What every address retrieved so far gave, failures included; main thread only.
QHash<QUrl, std::variant<QImage, bool>>& imageResultsByURL()
{
    static QHash<QUrl, std::variant<QImage, bool>> results;
    return results;
}

// The colour emoji font when the system has one, so faces are drawn in colour.
QFont emojiFont(qreal pixelSize)
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        return families.contains(QStringLiteral("Noto Color Emoji"))
            ? QStringLiteral("Noto Color Emoji")
            : QString();
    }();
    QFont font = QApplication::font();
    if (!family.isEmpty())
        font.setFamilies({ family, QApplication::font().family() });
    font.setPixelSize(int(pixelSize));
    return font;
}

} // namespace

void UserImageView::setImageURLResolver(ImageURLResolver resolve)
{
    resolver() = std::move(resolve);
}

void UserImageView::forgetImageResults()
{
    imageResultsByURL().clear();
}

QString UserImageView::fallbackEmoji(const Quendle::Identifier& identifier)
{
    // Results are kept per identifier for the life of the process, so each identifier is digested
    // once.
    static std::unordered_map<Quendle::Identifier, QString> cache;
    if (const auto found = cache.find(identifier); found != cache.end())
        return found->second;
    const QByteArray digest
        = Digest::md5Hex(QByteArray::fromStdString(identifier.rawValue)).toUtf8();
    int sum = 0;
    for (const char byte : digest)
        sum += static_cast<unsigned char>(byte);
    // The byte sum of the digest text picks the entry: a sum of 2000 over 39 entries gives index
    // 2000 % 39 = 11, the twelfth.
    const QString emoji = fallbackEmojis().at(sum % int(fallbackEmojis().size()));
    cache.emplace(identifier, emoji);
    return emoji;
}

UserImageView::UserImageView(bool isClickable, QWidget* parent)
    : QWidget(parent)
{
    m_imageView = new ImageView(this);
    m_imageView->setClipsToEllipse(true);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setOptions({ .targetCache = &ImageCache::user() });
    // The result is stored under the image view's current address, so any later view asking for
    // the same address skips loading.
    connect(m_imageView, &ImageView::loaded, this, [this](const QImage& image) {
        m_succeeded = true;
        imageResultsByURL().insert(m_imageView->url(), image);
        applyOutcome();
    });
    connect(m_imageView, &ImageView::failed, this, [this] {
        m_succeeded = false;
        imageResultsByURL().insert(m_imageView->url(), false);
        applyOutcome();
    });
    if (isClickable) {
        m_button = Button::makeCircularButton(canvas, this);
        // Clicks on the placeholder shown without a user emit nothing.
        connect(m_button, &Button::clicked, this, [this] {
            if (m_user)
                Q_EMIT userClicked();
        });
    }
    // Starts on the placeholder emoji, so the disc is never blank.
    setUser(std::nullopt);
}

void UserImageView::setUser(const std::optional<Quendle::User>& user)
{
    m_user = user;
    if (!user) {
        m_source = Emoji { noUserEmoji };
    } else if (user->emotar) {
        m_source = Emoji { QString::fromUtf8(Quendle::emoji(*user->emotar)) };
    } else {
        const auto url = resolver()(*user);
        if (!url)
            return;
        m_source = ImageURLWithEmojiFallback { *url, fallbackEmoji(user->identifier) };
    }
    reloadImage();
}

void UserImageView::reloadImage()
{
    // An unknown outcome (no value) draws neither fallback, so the old picture's fallback does not
    // flash while the new one loads.
    m_succeeded.reset();
    m_imageView->clear();
    update();
    if (const auto* picture = std::get_if<ImageURLWithEmojiFallback>(&m_source))
        retrieve(picture->url);
    else if (const auto* picture = std::get_if<ImageURLWithImageFallback>(&m_source))
        retrieve(picture->url);
}

void UserImageView::retrieve(const QUrl& url)
{
    const auto known = imageResultsByURL().constFind(url);
    if (known == imageResultsByURL().constEnd()) {
        m_imageView->load(url);
        return;
    }
    // A stored image is shown at once; a stored failure counts as failed without a new attempt
    // until forgetImageResults clears the table.
    if (const auto* image = std::get_if<QImage>(&*known)) {
        m_succeeded = true;
        m_imageView->setImage(*image);
    } else {
        m_succeeded = false;
    }
    applyOutcome();
}

void UserImageView::applyOutcome()
{
    // A failed picture with an image fallback shows the fallback in its place.
    if (m_succeeded == false)
        if (const auto* picture = std::get_if<ImageURLWithImageFallback>(&m_source))
            m_imageView->setImage(picture->image);
    update();
}

void UserImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_imageView->setGeometry(rect());
    if (m_button) {
        m_button->setGeometry(rect());
        // Half the width rounds the button into a circle matching the disc.
        m_button->setCornerRadius(width() / 2.0);
    }
}

void UserImageView::paintEvent(QPaintEvent*)
{
    if (width() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing uses canvas units: a 96-wide widget gives scale 2, so the 48-unit disc fills it.
    const qreal scale = width() / canvas;
    painter.scale(scale, scale);
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, canvas, canvas));
    painter.setClipPath(disc);
    painter.fillRect(QRectF(0, 0, canvas, canvas), Colors::controlBackgroundColor().resolve());

    // The URL source draws its emoji only after a failure and only when it has one.
    if (const auto* emoji = std::get_if<Emoji>(&m_source))
        drawEmoji(painter, emoji->emoji);
    else if (const auto* picture = std::get_if<ImageURLWithEmojiFallback>(&m_source);
             picture && m_succeeded == false && picture->emoji)
        drawEmoji(painter, *picture->emoji);
    // Pictures, loaded or standing in, are drawn by the image view above.
}

void UserImageView::drawEmoji(QPainter& painter, const QString& emoji) const
{
    const bool upsideDown = emoji == upsideDownFace;
    // The silhouette is the control fill, a quarter of the way to black.
    const QColor fill = Colors::controlBackgroundColor().resolve();
    const QColor body = QColor::fromRgbF(
        fill.redF() * 0.75f, fill.greenF() * 0.75f, fill.blueF() * 0.75f, fill.alphaF());
    const QPixmap silhouette = AppImages::pixmap(QStringLiteral("emotarDefaultBody"),
        QSizeF(canvas, canvas), devicePixelRatioF() * width() / canvas, ColorRef(body));
    painter.save();
    if (upsideDown) {
        // Maps y to 48 − y, drawing the silhouette upside down inside the same square.
        painter.translate(0, canvas);
        painter.scale(1, -1);
    }
    painter.drawPixmap(QRectF(0, 0, canvas, canvas), silhouette, QRectF());
    painter.restore();

    const QFont font = emojiFont(32);
    const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, emoji);
    // The text is centred and rounded up to whole units: a 30-wide, 38-high face gives x 9 and y
    // 5, then 4, or 9 when upside down.
    const qreal x = std::ceil((canvas - size.width()) / 2);
    // Faces sit one point high; the upside-down one four points low.
    const qreal y = std::ceil((canvas - size.height()) / 2) + (upsideDown ? 4 : -1);
    painter.setFont(font);
    painter.setPen(Colors::labelColor().resolve());
    painter.drawText(
        QRectF(x, y, size.width(), size.height()), Qt::AlignLeft | Qt::AlignTop, emoji);
}

} // namespace Moxary
