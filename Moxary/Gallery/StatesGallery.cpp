#include "GallerySection.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Moxary/Views/States/LoadingView.h>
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
    QSize sizeHint() const override { return ptSize(240, 160); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::placeholderPrimaryBackgroundColor().resolve());
        for (int row = 0; row < 4; ++row) {
            const qreal y = pt(16) + row * pt(36);
            painter.drawRoundedRect(QRectF(pt(16), y, pt(28), pt(28)), pt(4), pt(4));
            painter.drawRoundedRect(QRectF(pt(52), y + pt(8), width() * 0.5, pt(12)), pt(4), pt(4));
        }
    }
};

class Backdrop : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Colors::backgroundColor().resolve());
    }
};

QWidget* loadingStates(QWidget* parent)
{
    auto* page = new Backdrop(parent);
    auto* grid = new QGridLayout(page);
    const Error error(QStringLiteral("NetworkClient"), 7,
        QStringLiteral("The server could not be reached"),
        QStringLiteral("Check your connection and try again."), std::nullopt,
        QUrl(QStringLiteral("https://support.example.com/articles/42")));
    const LoadingView::Status states[] = {
        LoadingView::Executing {},
        LoadingView::FailedWithError { error, QStringLiteral("Fetching colors failed"), [] { } },
        LoadingView::FailedWithDescription { QStringLiteral("Please contact our support."),
            QStringLiteral("Decoding projects failed") },
        LoadingView::Pending {},
    };
    int index = 0;
    for (const auto& state : states) {
        auto* loading = new LoadingView(new Skeleton, page);
        loading->setMinimumSize(ptSize(320, 240));
        loading->setStatus(state);
        grid->addWidget(loading, index / 2, index % 2);
        ++index;
    }
    return page;
}

QWidget* badgesTipsAndSteps(QWidget* parent)
{
    auto* page = new Backdrop(parent);
    auto* layout = new QVBoxLayout(page);

    auto* badges = new QHBoxLayout;
    using Size = BadgeView::Style::Size;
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
        QStringLiteral("Open the plug-in from the *“Plugins”* menu:"), false, picture,
        QMargins(), page));
    layout->addWidget(new StepView(StepView::Step::second,
        QStringLiteral("Choose the artboards to *export*"), true, nullptr, QMargins(), page));
    layout->addWidget(new StepView(StepView::Step::third,
        QStringLiteral("Press *Export* and wait for the upload to end"), false, nullptr, QMargins(),
        page));
    layout->addWidget(new TipView(QStringLiteral("Drag screens onto a section to move them"), page));
    layout->addStretch();
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(loadingStates, "Loading states", loadingStates)
MOXARY_GALLERY_SECTION(badgesTipsAndSteps, "Badges, tips and steps", badgesTipsAndSteps)
