/*
 * Shows one inspector integration row: a 16-pixel logo, the "Connected to " prefix, the channel
 * name or "Storybook", and a settings gear. The IntegrationKind factories each set one member, and
 * logoImage() and title() branch on which one is set. When neither pointer is set, the row counts
 * as Storybook. The title label gives up width to the layout and is re-elided on construction, on
 * resize and whenever the gear is shown or hidden, with the full text kept as its tooltip. A click
 * on the gear emits settingsButtonClicked with the button and the row's kind, whether the row is
 * editable or not.
 */
#include "IntegrationView.h"


#include <Moxary/Dashboard/Common/DashboardImages.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/Integration.h>

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace Moxary {

namespace {

// The product logos are drawn here as their initial on the product's colour until the artwork
// arrives.
QPixmap logoPixmap(const QString& name, qreal devicePixelRatio)
{
    // Any name other than the two checked below gets these initial values, which is the Slack
    // case.
    QColor fill(0x4a, 0x15, 0x4b);
    QString initial = QStringLiteral("S");
    if (name == u"logoTeams") {
        fill = QColor(0x50, 0x59, 0xc9);
        initial = QStringLiteral("T");
    } else if (name == u"logoStorybook") {
        fill = QColor(0xff, 0x47, 0x85);
        initial = QStringLiteral("S");
    }
    // The pixmap holds device pixels while painting uses 16×16 logical units. At a ratio of 2 that
    // is a 32×32 buffer drawn as 16×16.
    QPixmap pixmap(QSize(16, 16) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, initial);
    return pixmap;
}

} // namespace

// Each factory leaves the other members at their defaults: null pointers and an empty URL.
IntegrationView::IntegrationKind IntegrationView::IntegrationKind::channel(
    std::shared_ptr<Quendle::IntegrationSlack> slack)
{
    IntegrationKind kind;
    kind.slack = std::move(slack);
    return kind;
}

IntegrationView::IntegrationKind IntegrationView::IntegrationKind::channel(
    std::shared_ptr<Quendle::IntegrationTeamsChannel> channel)
{
    IntegrationKind kind;
    kind.teamsChannel = std::move(channel);
    return kind;
}

IntegrationView::IntegrationKind IntegrationView::IntegrationKind::storybook(QUrl url)
{
    IntegrationKind kind;
    kind.storybookURL = std::move(url);
    return kind;
}

QUrl IntegrationView::IntegrationKind::configurationURL() const
{
    // Slack is checked first. A Storybook kind, or a channel without a configuration URL, yields
    // an empty QUrl.
    if (slack && slack->configurationURL)
        return QUrl(QString::fromStdString(*slack->configurationURL));
    if (teamsChannel && teamsChannel->configurationURL)
        return QUrl(QString::fromStdString(*teamsChannel->configurationURL));
    return {};
}

IntegrationView::IntegrationView(IntegrationKind kind, bool isEditable, QWidget* parent)
    : QWidget(parent)
    , m_kind(std::move(kind))
    , m_isEditable(isEditable)
{
    loadDashboardImages();
    setObjectName(QStringLiteral("integrationView"));
    // The row's height is fixed at rowHeight, 30.
    setFixedHeight(rowHeight);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("integrationLogo"));
    m_logo->setPixmap(logoPixmap(logoImage(), devicePixelRatioF()));
    m_logo->setFixedSize(16, 16);

    QFont regular = font();
    regular.setPixelSize(13);
    QFont medium = regular;
    medium.setWeight(QFont::Medium);
    m_prefix = new QLabel(tr("Connected to "), this);
    m_prefix->setTextFormat(Qt::PlainText);
    m_prefix->setFont(regular);
    setFollowingPaletteColor(m_prefix, QPalette::WindowText, Colors::secondaryLabelColor());
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("integrationTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(medium);
    m_title->setMinimumWidth(0);
    // The Ignored horizontal policy lets the layout squeeze the title below its text width. The
    // label takes the leftover width through stretch 1, and updateElidedTitle then cuts the text
    // to fit.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFollowingPaletteColor(m_title, QPalette::WindowText, Colors::labelColor());

    m_settingsButton = Button::makeIconButton(this);
    m_settingsButton->setObjectName(QStringLiteral("integrationSettingsButton"));
    m_settingsButton->setFixedSize(20, 20);
    // Editable rows use the named image as is. Read-only rows get the same image tinted with
    // labelColor at 25% alpha.
    if (m_isEditable) {
        m_settingsButton->setImage(QStringLiteral("icSettings"));
    } else {
        // The faded icon is a tinted pixmap, so it is tinted again for the other appearance.
        const auto tintDisabled = [this] {
            m_settingsButton->setImage(AppImages::tinted(
                AppImages::pixmap(QStringLiteral("icSettings"), QSizeF(16, 16), devicePixelRatioF()),
                Colors::labelColor().withAlpha(0.25).resolve()));
        };
        tintDisabled();
        // The connection's context is this view, so it ends when the row is destroyed.
        connect(&Appearance::shared(), &Appearance::changed, this, tintDisabled);
    }
    connect(m_settingsButton, &QAbstractButton::clicked, this,
        [this] { Q_EMIT settingsButtonClicked(m_settingsButton, m_kind); });

    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_logo);
    m_layout->addSpacing(5);
    m_layout->addWidget(m_prefix);
    m_layout->addWidget(m_title, 1);
    m_layout->addSpacing(6);
    m_layout->addWidget(m_settingsButton);
    // This first elision can run before the label has a width. updateElidedTitle then sets the
    // full text.
    updateElidedTitle();

    // The gear starts visible only if the window is already shown and the global cursor position
    // maps inside this row. Otherwise it stays hidden until the owner calls
    // setSettingsButtonVisible.
    const bool pointerInside = window()->isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
    setSettingsButtonVisible(pointerInside);
}

QString IntegrationView::logoImage() const
{
    // isStorybook is true whenever both pointers are null, so a default-built kind also reads as
    // Storybook.
    if (m_kind.isStorybook())
        return QStringLiteral("logoStorybook");
    return m_kind.isMicrosoftTeams() ? QStringLiteral("logoTeams") : QStringLiteral("logoSlack");
}

QString IntegrationView::title() const
{
    if (m_kind.slack)
        return QString::fromStdString(m_kind.slack->channel);
    if (m_kind.teamsChannel)
        return QString::fromStdString(m_kind.teamsChannel->channel);
    return QStringLiteral("Storybook");
}

void IntegrationView::setSettingsButtonVisible(bool visible)
{
    m_settingsButton->setVisible(visible);
    // The label ends 6 before the button, or 12 inside the row without it.
    m_layout->setContentsMargins(12, 0, visible ? 8 : 12 - 6, 0);
    updateElidedTitle();
}

void IntegrationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new row width changes the label's width, so the text is elided again.
    updateElidedTitle();
}

void IntegrationView::updateElidedTitle()
{
    const int width = std::max(0, m_title->width());
    // A zero width, before the first layout, is replaced by 10000, so the full title is set
    // instead of an elided stub.
    m_title->setText(m_title->fontMetrics().elidedText(title(), Qt::ElideRight, width > 0 ? width : 10000));
    // The tooltip always carries the full title, elided or not.
    m_title->setToolTip(title());
}

} // namespace Moxary
