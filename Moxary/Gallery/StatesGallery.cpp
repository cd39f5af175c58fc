/*
 * Builds three gallery pages for state views. The first is a two-by-two grid of loading views, one
 * per status. The second is a row of badges above three numbered steps and a tip. The third shows
 * scaled-down placeholder previews. Skeleton paints rounded rows in the placeholder colour; it
 * serves as the content of each loading view and as the first step's picture. PlaceholderPreview
 * renders a full-size placeholder off-screen whenever it paints and draws it shrunk to its own
 * fixed size.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Moxary/Views/States/LoadingView.h>
#include <Moxary/Views/States/PlaceholderView.h>
#include <Moxary/Views/States/StepView.h>
#include <Moxary/Views/States/TextBadgeView.h>
#include <Moxary/Views/States/TipView.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using namespace Moxary;

// A skeleton of a list: grey rows as the colours screen shows while loading.
class Skeleton : public QWidget
{
public:
    using QWidget::QWidget;
    // A hint of 240 by 160 points fits the four painted rows: the last one ends at 16 + 3 × 36 +
    // 28 = 152 points.
    QSize sizeHint() const override { return ptSize(240, 160); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is resolved at each paint, so a change of appearance shows at the next
        // repaint.
        painter.setBrush(Colors::placeholderPrimaryBackgroundColor().resolve());
        for (int row = 0; row < 4; ++row) {
            // Rows start 16 points down and repeat every 36 points. Each row is a 28-point square,
            // then a 12-point bar 8 points lower that is half as wide as the widget.
            const qreal y = pt(16) + row * pt(36);
            painter.drawRoundedRect(QRectF(pt(16), y, pt(28), pt(28)), pt(4), pt(4));
            painter.drawRoundedRect(QRectF(pt(52), y + pt(8), width() * 0.5, pt(12)), pt(4), pt(4));
        }
    }
};

QWidget* loadingStates(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* grid = new QGridLayout(page);
    const Error error(QStringLiteral("NetworkClient"), 7,
        QStringLiteral("The server could not be reached"),
        QStringLiteral("Check your connection and try again."), std::nullopt,
        QUrl(QStringLiteral("https://support.example.com/articles/42")));
    // One status per loading view, in grid order: executing, two kinds of failure, then pending.
    const LoadingView::Status states[] = {
        LoadingView::Executing {},
        LoadingView::FailedWithError { error, QStringLiteral("Fetching colors failed"), [] {} },
        LoadingView::FailedWithDescription { QStringLiteral("Please contact our support."),
            QStringLiteral("Decoding projects failed") },
        LoadingView::Pending {},
    };
    int index = 0;
    for (const auto& state : states) {
        auto* loading = new LoadingView(new Skeleton, page);
        loading->setMinimumSize(ptSize(320, 240));
        loading->setStatus(state);
        // Two views per row: index 0 goes to (0, 0), 1 to (0, 1), 2 to (1, 0) and 3 to (1, 1).
        grid->addWidget(loading, index / 2, index % 2);
        ++index;
    }
    return page;
}

QWidget* badgesTipsAndSteps(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* layout = new QVBoxLayout(page);

    auto* badges = new QHBoxLayout;
    using Size = BadgeView::Style::Size;
    // Three sizes, each without and then with the dot, give six badges; two text badges follow,
    // the emphasized one first.
    for (const auto size : { Size::small, Size::medium, Size::big }) {
        for (const bool dot : { false, true }) {
            auto* badge = new BadgeView(page);
            badge->setStyle({ size, dot });
            badges->addWidget(badge);
        }
    }
    for (const bool emphasized : { true, false }) {
        auto* badge = new TextBadgeView(QStringLiteral("New"), page);
        badge->setEmphasized(emphasized);
        badges->addWidget(badge);
    }
    badges->addStretch();
    layout->addLayout(badges);

    auto* picture = new Skeleton(page);
    picture->setFixedSize(ptSize(240, 100));
    layout->addWidget(new StepView(StepView::Step::first,
        QStringLiteral("Open the plug-in from the *“Plugins”* menu:"), false, picture, QMargins(),
        page));
    layout->addWidget(new StepView(StepView::Step::second,
        QStringLiteral("Choose the artboards to *export*"), true, nullptr, QMargins(), page));
    layout->addWidget(new StepView(StepView::Step::third,
        QStringLiteral("Press *Export* and wait for the upload to end"), false, nullptr, QMargins(),
        page));
    layout->addWidget(
        new TipView(QStringLiteral("Drag screens onto a section to move them"), page));
    layout->addStretch();
    return page;
}

// A placeholder drawn at full size and shown scaled down, as a zoomed-out flow board shows it;
// drawn again at every paint, so that it follows the appearance.
class PlaceholderPreview : public QWidget
{
public:
    PlaceholderPreview(PlaceholderTemplateView::PlaceholderKind kind,
        PlaceholderTemplateView::Template pageTemplate, QWidget* parent)
        : QWidget(parent)
        , m_kind(kind)
        , m_template(pageTemplate)
    {
        const QSize full = fullSize();
        // Integer division shrinks the full size by the scale: a mobile preview takes a quarter of
        // 375 × 812 points, a desktop one a sixth of 1440 × 1024.
        setFixedSize(full.width() / scale(), full.height() / scale());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The view is never shown; it exists only for this paint and is rendered into a pixmap.
        PlaceholderView view(m_kind, m_template);
        view.resize(fullSize());
        // Only the basic template keeps its own fill; every other template gets the primary
        // placeholder background.
        if (m_template != PlaceholderTemplateView::Template::basic)
            view.setFillColor(Colors::placeholderPrimaryBackgroundColor());
        view.setMagnification(1.0 / scale());
        // Rendered without a window background, so the card's rounded corners stay clear.
        QPixmap full(view.size());
        full.fill(Qt::transparent);
        view.render(&full, QPoint(), QRegion(), QWidget::DrawChildren);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The full-size pixmap is drawn into this widget's smaller rect, with smooth scaling to
        // soften the reduction.
        painter.drawPixmap(rect(), full);
    }

private:
    bool isMobile() const { return m_kind == PlaceholderTemplateView::PlaceholderKind::mobile; }
    QSize fullSize() const { return isMobile() ? ptSize(375, 812) : ptSize(1440, 1024); }
    int scale() const { return isMobile() ? 4 : 6; }

    PlaceholderTemplateView::PlaceholderKind m_kind;
    PlaceholderTemplateView::Template m_template;
};

// Every template of a mobile placeholder, and two desktop ones.
QWidget* placeholders(QWidget* parent)
{
    using Kind = PlaceholderTemplateView::PlaceholderKind;
    using Template = PlaceholderTemplateView::Template;
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* layout = new QVBoxLayout(page);
    auto* mobiles = new QHBoxLayout;
    // One mobile preview for each template the placeholder node lists.
    for (const auto pageTemplate : Quendle::Flow::PlaceholderNode::allTemplates())
        mobiles->addWidget(new PlaceholderPreview(Kind::mobile, pageTemplate, page));
    mobiles->addStretch();
    auto* desktops = new QHBoxLayout;
    desktops->addWidget(new PlaceholderPreview(Kind::desktop, Template::gallery, page));
    desktops->addWidget(new PlaceholderPreview(Kind::desktop, Template::form, page));
    desktops->addStretch();
    layout->addLayout(mobiles);
    layout->addLayout(desktops);
    layout->addStretch();
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(placeholders, "Placeholder views", placeholders)
MOXARY_GALLERY_SECTION(loadingStates, "Loading states", loadingStates)
MOXARY_GALLERY_SECTION(badgesTipsAndSteps, "Badges, tips and steps", badgesTipsAndSteps)
