#pragma once

#include <Quendle/User.h>

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

namespace Moxary {

class Button;
class ImageView;

// A person's avatar in a circle: the user's picture, or the user's emoji avatar over a small body
// silhouette, with an emoji chosen from the user's identifier when the picture cannot be loaded.
// Every size draws the same 48-point design scaled to the view's width. Each picture address is
// fetched at most once per run: later avatars of the same address show its picture, or its
// fallback, at once. A clickable avatar emits `userClicked` when it shows a user.
//
//     auto* avatar = new UserImageView(true, row);
//     avatar->setFixedSize(24, 24);
//     avatar->setUser(comment.author);
//     connect(avatar, &UserImageView::userClicked, this, &CommentRow::showProfile);
class UserImageView : public QWidget
{
    Q_OBJECT
public:
    struct Emoji
    {
        QString emoji;
    };
    struct ImageURLWithEmojiFallback
    {
        QUrl url;
        std::optional<QString> emoji;
    };
    struct ImageURLWithImageFallback
    {
        QUrl url;
        QImage image;
    };
    using Source
        = std::variant<std::monostate, Emoji, ImageURLWithEmojiFallback, ImageURLWithImageFallback>;

    // The address of a user's picture, or none; the session's rule is installed at start-up. Until
    // then a user's own avatar address is used.
    using ImageURLResolver = std::function<std::optional<QUrl>(const Quendle::User&)>;
    static void setImageURLResolver(ImageURLResolver resolver);

    explicit UserImageView(bool isClickable, QWidget* parent = nullptr);

    const std::optional<Quendle::User>& user() const { return m_user; }
    // Derives the source from the user (emoji avatar first, then the picture) and reloads.
    void setUser(const std::optional<Quendle::User>& user);

    const Source& source() const { return m_source; }
    // For callers that choose what to show themselves; call `reloadImage()` afterwards.
    void setSource(const Source& source) { m_source = source; }
    void reloadImage();

    // Empty for an avatar that is not clickable.
    Button* button() const { return m_button; }
    ImageView* imageView() const { return m_imageView; }

    // The emoji that stands in for a user whose picture cannot be loaded.
    static QString fallbackEmoji(const Quendle::Identifier& identifier);
    // Forgets the outcomes of every address (for tests).
    static void forgetImageResults();

Q_SIGNALS:
    void userClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retrieve(const QUrl& url);
    void applyOutcome();
    void drawEmoji(QPainter& painter, const QString& emoji) const;

    std::optional<Quendle::User> m_user;
    Source m_source;
    Button* m_button = nullptr;
    ImageView* m_imageView = nullptr;
    // The outcome of the current source's picture: an image or a failure; empty while loading.
    std::optional<bool> m_succeeded;
};

} // namespace Moxary
