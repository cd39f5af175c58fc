#pragma once

#include <Moxary/Foundation/Error.h>

#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

namespace Moxary {

class Button;
class Label;

// The loading and failure state that a screen lays over its content while data is fetched: the
// owner's skeleton picture of the coming content (hidden, shown, or dimmed behind a centred failure
// message with "Retry" and, for errors with a support article, "Learn More").
//
//     loading = new LoadingView(new ColorsSkeleton);      // the view takes the skeleton
//     loading->setStatus(LoadingView::Executing {});
//     ... on failure:
//     loading->setStatus(LoadingView::FailedWithError { error, tr("Fetching colors failed"),
//         [this] { fetch(); } });
//
// The view never changes its own status: "Retry" calls the owner's closure, which usually sets
// Executing again. A new view shows its skeleton fully until the first status is set.
class LoadingView : public QWidget
{
    Q_OBJECT

public:
    struct FailedWithDescription
    {
        std::optional<QString> description;
        QString title;
    };
    struct FailedWithError
    {
        std::optional<Error> error;
        QString title;
        std::function<void()> retryBlock;
    };
    struct Pending
    {
    };
    struct Executing
    {
    };
    using Status = std::variant<FailedWithDescription, FailedWithError, Pending, Executing>;
    // Opens a support article; the default hands it to the desktop. Tests record it instead.
    using UrlOpener = std::function<void(const QUrl&)>;

    explicit LoadingView(QWidget* contentView, QWidget* parent = nullptr);

    const Status& status() const { return m_status; }
    void setStatus(Status status);

    QWidget* contentView() const { return m_contentView; }
    // The skeleton's opacity: 0 pending, 1 executing, 0.5 behind a failure.
    qreal contentOpacity() const;
    // The message parts, for tests; each is visible only in the states that show it.
    Label* titleLabel() const { return m_title; }
    Label* descriptionLabel() const { return m_description; }
    Button* retryButton() const { return m_retryButton; }
    Button* learnMoreButton() const { return m_learnMoreButton; }
    QWidget* messageContainer() const { return m_container; }

    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }

    // The support article of the failure shown, when it is one that may be opened (http, https or
    // mailto).
    std::optional<QUrl> supportArticle() const;

    void retryButtonClicked();
    void learnMoreButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyStatus();
    void showFailure(const QString& title, const QString& description, bool withButtons);
    void placeParts();

    Status m_status = Pending {};
    QWidget* m_contentView;
    QWidget* m_container;
    Label* m_title;
    Label* m_description;
    QWidget* m_buttons;
    Button* m_retryButton;
    Button* m_learnMoreButton;
    UrlOpener m_urlOpener;
};

} // namespace Moxary
