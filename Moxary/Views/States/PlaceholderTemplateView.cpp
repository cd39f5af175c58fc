/*
 * Builds a skeleton sketch, made of grey rounded boxes, for one page template on a desktop or
 * mobile screen. Every build goes through reload(), which clears the old skeleton and passes the
 * view to one build function per template. Each build function installs a vertical layout with
 * column() and fills it with boxes that sized() fixes in points or leaves to the layout. Frames,
 * such as the form card or the error and loading panels, are boxes with their own inner column, so
 * their parts are grandchildren of the view. The basic template builds nothing, which leaves the
 * view empty.
 */
#include "PlaceholderTemplateView.h"

#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace Moxary {

namespace {

using Kind = PlaceholderTemplateView::PlaceholderKind;
using Template = PlaceholderTemplateView::Template;

// The corner radius in points of every skeleton piece.
constexpr qreal boxRadius = 4;

// One grey piece of a skeleton.
class SkeletonBox : public QWidget
{
public:
    // The fill is resolved on every paint, so it follows the current appearance, and the opacity
    // dims the whole box.
    SkeletonBox(ColorRef fill, qreal opacity, QWidget* parent)
        : QWidget(parent)
        , m_fill(std::move(fill))
        , m_opacity(opacity)
    {
        setObjectName(QStringLiteral("skeletonBox"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill.resolve());
        // The rounded rectangle covers the whole widget, so the layout's size for the box is
        // exactly the grey area drawn.
        painter.drawRoundedRect(QRectF(rect()), pt(boxRadius), pt(boxRadius));
    }

private:
    ColorRef m_fill;
    qreal m_opacity;
};

// Sizes: a negative side is left to the layout.
QWidget* sized(QWidget* widget, qreal width, qreal height)
{
    // Example: box(view, -1, 96) gets a fixed height of ptInt(96) and an Expanding width, which is
    // how list rows stretch across the view.
    if (width >= 0)
        widget->setFixedWidth(ptInt(width));
    if (height >= 0)
        widget->setFixedHeight(ptInt(height));
    widget->setSizePolicy(width >= 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding,
        height >= 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    return widget;
}

// The secondary placeholder fill at full opacity, the usual grey piece and the background of
// frames.
QWidget* box(QWidget* parent, qreal width = -1, qreal height = -1)
{
    return sized(
        new SkeletonBox(Colors::placeholderSecondaryBackgroundColor(), 1, parent), width, height);
}

// The primary placeholder fill, used for fields and buttons inside a secondary frame so that they
// stand out from it.
QWidget* primaryBox(QWidget* parent, qreal width = -1, qreal height = -1)
{
    return sized(
        new SkeletonBox(Colors::placeholderPrimaryBackgroundColor(), 1, parent), width, height);
}

// A button: the tertiary fill at half opacity.
QWidget* buttonSkeleton(QWidget* parent, qreal width = -1, qreal height = -1)
{
    return sized(
        new SkeletonBox(Colors::placeholderTetriaryBackgroundColor(), 0.5, parent), width, height);
}

// The picture is made at its natural size for the parent's device pixel ratio, with the tertiary
// placeholder colour passed to AppImages, and is fixed to that size so the layout cannot stretch
// it.
QLabel* templateImage(const QString& name, QWidget* parent)
{
    auto* image = new QLabel(parent);
    const QSizeF size = AppImages::naturalSize(name);
    image->setPixmap(AppImages::pixmap(
        name, size, parent->devicePixelRatioF(), Colors::placeholderTetriaryBackgroundColor()));
    image->setFixedSize(size.toSize());
    return image;
}

// QVBoxLayout(owner) installs itself as the owner's layout, and a widget takes only one, which is
// why reload() deletes the old layout first. Insets arrive already converted, and only the spacing
// is converted from points here.
QVBoxLayout* column(QWidget* owner, QMargins insets, qreal spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(insets);
    layout->setSpacing(ptInt(spacing));
    return layout;
}

// A left-aligned title bar above a box that takes the rest of the space: 192 by 20 points inside
// 32-point insets on mobile, and 480 by 24 inside 64 on desktop.
void buildImage(QWidget* view, Kind kind)
{
    const bool mobile = kind == Kind::mobile;
    const qreal inset = mobile ? 32 : 64;
    auto* layout = column(view, ptInsets(inset, inset, inset, inset), 24);
    layout->addWidget(box(view, mobile ? 192 : 480, mobile ? 20 : 24), 0, Qt::AlignLeft);
    layout->addWidget(box(view));
}

void buildList(QWidget* view, Kind kind)
{
    if (kind == Kind::mobile) {
        auto* layout = column(view, ptInsets(32, 32, 32, 32), 24);
        // Seven rows 96 points high, and the stretch keeps them at the top.
        for (int row = 0; row < 7; ++row)
            layout->addWidget(box(view, -1, 96));
        layout->addStretch();
        return;
    }
    auto* layout = column(view, ptInsets(64, 192, 0, 192), 24);
    layout->addWidget(box(view, 480, 24), 0, Qt::AlignLeft);
    // Each term is rounded by ptInt before subtracting, so the extra gap stays a whole number of
    // pixels.
    layout->addSpacing(ptInt(64) - ptInt(24));
    for (int row = 0; row < 7; ++row)
        layout->addWidget(box(view, -1, row < 6 ? 96 : 8));
    layout->addStretch();
}

// One gallery card of fixed size. On mobile it is 336 points wide with a 216-point picture, a
// 162-point button line and two text lines. On desktop it is 320 wide, with 8 extra points above
// the button line and one text line.
QWidget* galleryItem(QWidget* parent, Kind kind)
{
    auto* item = new QWidget(parent);
    auto* layout = column(item, {}, 24);
    if (kind == Kind::mobile) {
        layout->addWidget(box(item, 336, 216));
        layout->addWidget(buttonSkeleton(item, 162, 16));
        layout->addWidget(box(item, 336, 16));
        layout->addWidget(box(item, 336, 16));
    } else {
        layout->addWidget(box(item, 320, 216));
        layout->addSpacing(ptInt(32) - ptInt(24));
        layout->addWidget(buttonSkeleton(item, 162, 16));
        layout->addWidget(box(item, 320, 16));
    }
    // Fixed, so that rows and columns place cards at their own size and do not stretch them.
    item->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return item;
}

void buildGallery(QWidget* view, Kind kind)
{
    if (kind == Kind::mobile) {
        auto* layout = column(view, ptInsets(32, 32, 32, 32), 0);
        layout->addWidget(galleryItem(view, kind), 0, Qt::AlignLeft);
        // The stretch between the two cards pushes the second one to the bottom.
        layout->addStretch();
        layout->addWidget(galleryItem(view, kind), 0, Qt::AlignLeft);
        return;
    }
    auto* layout = column(view, ptInsets(64, 192, 0, 192), 0);
    // Two bands of three top-aligned cards, 48 points apart. Each row ends in a stretch, so its
    // cards pack to the left, and the stretch after band 0 only pushes band 1 down.
    for (int band = 0; band < 2; ++band) {
        auto* row = new QHBoxLayout;
        row->setSpacing(ptInt(48));
        for (int item = 0; item < 3; ++item)
            row->addWidget(galleryItem(view, kind), 0, Qt::AlignTop);
        row->addStretch();
        layout->addLayout(row);
        if (band == 0)
            layout->addStretch();
    }
}

void buildForm(QWidget* view, Kind kind)
{
    if (kind == Kind::mobile) {
        // Two 64-point fields below a 224-point top inset, and a 64-point button pushed to the
        // bottom by the stretch.
        auto* layout = column(view, ptInsets(224, 32, 32, 32), 16);
        layout->addWidget(box(view, -1, 64));
        layout->addWidget(box(view, -1, 64));
        layout->addStretch();
        layout->addWidget(buttonSkeleton(view, -1, 64));
        return;
    }
    auto* outer = column(view, {}, 0);
    // On desktop the form is a 480 by 560 card centred in the view, holding its own column of
    // primary fields with the button at its foot.
    QWidget* frame = box(view, 480, 560);
    outer->addWidget(frame, 0, Qt::AlignCenter);
    auto* layout = column(frame, ptInsets(64, 48, 32, 48), 16);
    layout->addWidget(primaryBox(frame, -1, 64));
    layout->addWidget(primaryBox(frame, -1, 64));
    layout->addStretch();
    layout->addWidget(buttonSkeleton(frame, -1, 64));
}

void buildError(QWidget* view, Kind kind)
{
    const bool mobile = kind == Kind::mobile;
    auto* outer
        = column(view, mobile ? ptInsets(164, 32, 164, 32) : ptInsets(192, 192, 192, 192), 0);
    // The frame takes all the space inside the outer insets. Its picture sits centred at the top,
    // and the stretch pushes the button lines to its foot.
    QWidget* frame = box(view);
    outer->addWidget(frame);
    auto* layout = column(frame, mobile ? ptInsets(72, 32, 32, 32) : ptInsets(32, 0, 32, 0), 24);
    layout->addWidget(
        templateImage(QStringLiteral("icPlaceholderTemplateError"), frame), 0, Qt::AlignHCenter);
    layout->addStretch();
    if (mobile) {
        layout->addWidget(buttonSkeleton(frame, 272, 16), 0, Qt::AlignHCenter);
        layout->addWidget(buttonSkeleton(frame, 200, 16), 0, Qt::AlignHCenter);
        layout->addWidget(primaryBox(frame, 272, 46), 0, Qt::AlignHCenter);
    } else {
        layout->addWidget(primaryBox(frame, 336, 46), 0, Qt::AlignHCenter);
    }
}

void buildLoading(QWidget* view, Kind kind)
{
    const bool mobile = kind == Kind::mobile;
    auto* outer = column(view, mobile ? ptInsets(32, 32, 32, 32) : ptInsets(64, 192, 64, 192), 0);
    QWidget* frame = box(view);
    outer->addWidget(frame);
    // The top inset, 204 points on mobile and 176 on desktop, places the loading picture, and the
    // stretch below keeps it there.
    auto* layout = column(frame, ptInsets(mobile ? 204 : 176, 0, 0, 0), 0);
    layout->addWidget(
        templateImage(QStringLiteral("icPlaceholderTemplateLoading"), frame), 0, Qt::AlignHCenter);
    layout->addStretch();
}

} // namespace

PlaceholderTemplateView::PlaceholderTemplateView(
    PlaceholderKind kind, Template pageTemplate, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_template(pageTemplate)
{
    // Builds the first skeleton, so a new view is never empty unless its template is basic.
    reload();
}

void PlaceholderTemplateView::reload()
{
    // Deleting the layout does not delete its widgets. Deleting the direct children also removes
    // their grandchildren, such as frame and card contents.
    delete layout();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    switch (m_template) {
    // The basic template has no skeleton.
    case Template::basic:
        break;
    case Template::image:
        buildImage(this, m_kind);
        break;
    case Template::list:
        buildList(this, m_kind);
        break;
    case Template::gallery:
        buildGallery(this, m_kind);
        break;
    case Template::form:
        buildForm(this, m_kind);
        break;
    case Template::error:
        buildError(this, m_kind);
        break;
    case Template::loading:
        buildLoading(this, m_kind);
        break;
    }
    // Children made after the view was shown stay hidden until they are shown themselves.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->show();
}

} // namespace Moxary
