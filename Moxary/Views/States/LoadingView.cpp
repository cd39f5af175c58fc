/*
 * Lays loading and failure states over a content widget (the skeleton), which it takes as a child.
 * Pending hides the content entirely and Executing shows it fully. A failure dims the content to
 * half and shows a message with an optional Retry button and Learn More button. setStatus stores
 * the variant and applyStatus drives the opacity and showFailure. placeParts positions both
 * children by hand and runs again on resize and on layout requests. Learn More hands the support
 * article to m_urlOpener, which by default opens it with QDesktopServices.
 */
#include "LoadingView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Moxary {

namespace {

constexpr qreal titleToDescription = 12;
constexpr qreal textToButtons = 24;
constexpr qreal buttonSpacing = 12;
// The message's top edge lies at 0.4 × the view's vertical centre.
constexpr qreal messageTopFactor = 0.4;

Label* makeMessageLabel(QFont::Weight weight, QWidget* parent)
{
    auto* label = makeLabel(systemFont(13, weight), Colors::labelColor(), parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTruncatesLastVisibleLine(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

Button* makeFixedButton(const QString& title, QSize size, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setTitle(title);
    button->setFixedSize(size);
    return button;
}

// The scheme is lowercased first, so "HTTPS" passes. Invalid URLs and any other scheme, such as
// file, are refused.
bool mayOpen(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http")
            || scheme == QLatin1String("mailto"));
}

} // namespace

LoadingView::LoadingView(QWidget* contentView, QWidget* parent)
    : QWidget(parent)
    , m_contentView(contentView)
    , m_container(new QWidget(this))
    , m_title(makeMessageLabel(QFont::Medium, m_container))
    , m_description(makeMessageLabel(QFont::Normal, m_container))
    , m_buttons(new QWidget(m_container))
    , m_retryButton(makeFixedButton(QStringLiteral("Retry"), ptSize(72, 24), m_buttons))
    , m_learnMoreButton(makeFixedButton(QStringLiteral("Learn More"), ptSize(90, 24), m_buttons))
    , m_urlOpener([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    // The content view becomes a child here. Its opacity effect is parented to it, and
    // contentOpacity and applyStatus read the effect back.
    m_contentView->setParent(this);
    m_contentView->setGraphicsEffect(new QGraphicsOpacityEffect(m_contentView));
    static_cast<QGraphicsOpacityEffect*>(m_contentView->graphicsEffect())->setOpacity(1);
    // The message stays hidden until a failure is shown.
    m_container->hide();

    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(ptInt(buttonSpacing));
    // Learn More sits to the left of Retry.
    buttons->addWidget(m_learnMoreButton);
    buttons->addWidget(m_retryButton);

    auto* message = new QVBoxLayout(m_container);
    message->setContentsMargins(0, 0, 0, 0);
    message->setSpacing(0);
    message->addWidget(m_title);
    // This spacer must stay at layout index 1, and the one below at index 3: showFailure resizes
    // them by position.
    message->addSpacing(ptInt(titleToDescription));
    message->addWidget(m_description);
    message->addSpacing(ptInt(textToButtons));
    message->addWidget(m_buttons, 0, Qt::AlignHCenter);

    connect(m_retryButton, &QAbstractButton::clicked, this, &LoadingView::retryButtonClicked);
    connect(
        m_learnMoreButton, &QAbstractButton::clicked, this, &LoadingView::learnMoreButtonClicked);
}

void LoadingView::setStatus(Status status)
{
    m_status = std::move(status);
    applyStatus();
}

qreal LoadingView::contentOpacity() const
{
    return static_cast<QGraphicsOpacityEffect*>(m_contentView->graphicsEffect())->opacity();
}

std::optional<QUrl> LoadingView::supportArticle() const
{
    const auto* failure = std::get_if<FailedWithError>(&m_status);
    if (!failure || !failure->error || !failure->error->supportArticleURL())
        return std::nullopt;
    const QUrl& url = *failure->error->supportArticleURL();
    // The article comes with the error, which may come from the service: only web and mail
    // addresses are opened.
    return mayOpen(url) ? std::optional(url) : std::nullopt;
}

void LoadingView::applyStatus()
{
    auto* opacity = static_cast<QGraphicsOpacityEffect*>(m_contentView->graphicsEffect());
    if (std::holds_alternative<Pending>(m_status) || std::holds_alternative<Executing>(m_status)) {
        m_container->hide();
        // Pending makes the content fully transparent and Executing fully opaque.
        opacity->setOpacity(std::holds_alternative<Pending>(m_status) ? 0 : 1);
        return;
    }
    if (const auto* failure = std::get_if<FailedWithDescription>(&m_status))
        showFailure(failure->title, failure->description.value_or(QString()), false);
    else if (const auto* failure = std::get_if<FailedWithError>(&m_status))
        showFailure(
            failure->title, failure->error ? failure->error->informativeText() : QString(), true);
    // Both failure kinds end here, dimming the content behind the message to half.
    opacity->setOpacity(0.5);
}

void LoadingView::showFailure(const QString& title, const QString& description, bool withButtons)
{
    m_title->setPlainText(title);
    m_description->setPlainText(description);
    // An empty description hides its label.
    m_description->setVisible(!description.isEmpty());
    m_buttons->setVisible(withButtons);
    m_retryButton->setVisible(withButtons);
    // Learn More appears only for an error whose support article passes mayOpen.
    m_learnMoreButton->setVisible(withButtons && supportArticle().has_value());
    // The spacings belong to the parts they precede: hidden parts take theirs with them.
    auto* message = static_cast<QVBoxLayout*>(m_container->layout());
    message->itemAt(1)->spacerItem()->changeSize(
        0, m_description->isVisibleTo(m_container) ? ptInt(titleToDescription) : 0);
    message->itemAt(3)->spacerItem()->changeSize(0, withButtons ? ptInt(textToButtons) : 0);
    // invalidate makes the layout pick up the new spacer sizes.
    message->invalidate();
    m_container->show();
    // raise keeps the message drawn above the content view.
    m_container->raise();
    placeParts();
}

void LoadingView::placeParts()
{
    // The skeleton keeps its own height; the message spans the width under 0.4 × the centre.
    const int skeletonHeight = m_contentView->hasHeightForWidth()
        ? m_contentView->heightForWidth(width())
        : m_contentView->sizeHint().height();
    // A sizeHint with no valid height is -1, which is raised to 0.
    m_contentView->setGeometry(0, 0, width(), std::max(0, skeletonHeight));
    // With no message showing, only the skeleton is placed.
    if (!m_container->isVisibleTo(this))
        return;
    // The container's layout is activated first, so its height reflects the parts just shown or
    // hidden and the new spacings.
    m_container->layout()->activate();
    // Example: a 600-pixel-high view has its centre at 300, so the message starts at round(0.4 ×
    // 300) = 120.
    const int top = int(std::lround(messageTopFactor * height() / 2.0));
    const int messageHeight = m_container->layout()->hasHeightForWidth()
        ? m_container->layout()->heightForWidth(width())
        : m_container->sizeHint().height();
    m_container->setGeometry(0, top, width(), messageHeight);
}

void LoadingView::retryButtonClicked()
{
    const auto* failure = std::get_if<FailedWithError>(&m_status);
    if (!failure || !failure->retryBlock)
        return;
    // The closure usually sets a new status, which destroys the one holding it: call a copy.
    const auto retry = failure->retryBlock;
    retry();
}

void LoadingView::learnMoreButtonClicked()
{
    if (const auto url = supportArticle(); url && m_urlOpener)
        m_urlOpener(*url);
}

void LoadingView::paintEvent(QPaintEvent*)
{
    // The background is filled across the whole view, so it shows through wherever the content is
    // transparent or dimmed.
    QPainter(this).fillRect(rect(), Colors::backgroundColor().resolve());
}

void LoadingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

bool LoadingView::event(QEvent* event)
{
    // A skeleton or message whose size changed asks its parent to lay out again.
    if (event->type() == QEvent::LayoutRequest)
        placeParts();
    // The event still reaches QWidget after the parts are placed.
    return QWidget::event(event);
}

} // namespace Moxary
