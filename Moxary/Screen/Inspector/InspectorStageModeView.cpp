/*
 * Builds the "View in Stage Mode" row: a plain lead label, a clickable text field and an icon
 * button, laid out left to right with a stretch pushing the button to the trailing edge. The text
 * field and the button both call openStageMode(), which opens the stage address through LinkPolicy
 * and records an analytics event. The address is rebuilt on each call from the project and screen
 * identifiers given at construction.
 */
#include "InspectorStageModeView.h"
#include "InspectorGlyph.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QUrl>

namespace Moxary {

namespace {

// A small screen with a play sign: the stage is the design presented full screen.
QPixmap stageGlyph()
{
    // Painted on a 14-unit canvas: a 12 × 9 rounded rectangle outline with a filled triangle
    // inside it, both in the secondary label colour.
    return paintedGlyph(14, [](QPainter& painter) {
        const QColor color = Colors::secondaryLabelColor().resolve();
        painter.setPen(QPen(color, 1.2));
        painter.drawRoundedRect(QRectF(1, 2.5, 12, 9), 1.5, 1.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({ QPointF(5.5, 4.5), QPointF(9.5, 7), QPointF(5.5, 9.5) }));
    });
}

} // namespace

InspectorStageModeView::InspectorStageModeView(
    const QString& projectIdentifier, const QString& screenIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_projectIdentifier(projectIdentifier)
    , m_screenIdentifier(screenIdentifier)
    , m_leadLabel(makeLabel(systemFont(13), Colors::secondaryLabelColor()))
    , m_clickTextField(new ClickTextField(tr("Stage Mode")))
    , m_openStageModeButton(new Button)
{
    setObjectName(QStringLiteral("inspectorStageMode"));
    m_leadLabel->setPlainText(tr("View in "));
    // Text interaction is turned off so pressing "View in " neither selects text nor does anything
    // else.
    m_leadLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_clickTextField->setObjectName(QStringLiteral("stageModeLink"));
    m_clickTextField->setFont(systemFont(13));
    m_clickTextField->setTextColor(Colors::labelColor());
    m_openStageModeButton->setObjectName(QStringLiteral("openStageMode"));
    m_openStageModeButton->setDrawsBackground(false);
    m_openStageModeButton->setImage(stageGlyph());
    m_openStageModeButton->setImageMarginHorizontal(4);
    m_openStageModeButton->setFixedSize(ptInt(24), ptInt(24));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInt(12), 0, ptInt(8), 0);
    layout->setSpacing(0);
    layout->addWidget(m_leadLabel);
    layout->addWidget(m_clickTextField);
    layout->addStretch(1);
    layout->addWidget(m_openStageModeButton);

    connect(m_clickTextField, &ClickTextField::clicked, this, &InspectorStageModeView::openStageMode);
    connect(m_openStageModeButton, &Button::clicked, this, &InspectorStageModeView::openStageMode);
}

QUrl InspectorStageModeView::stageModeURL() const
{
    // The path gets exactly one slash before "stage" however it ended: "/a/b" and "/a/b/" both
    // become "/a/b/stage".
    QUrl url = Route::screenVersion(m_projectIdentifier, m_screenIdentifier, std::nullopt)->webURL(true);
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("stage"));
    return url;
}

void InspectorStageModeView::openStageMode()
{
    // The link opens before the event is tracked, and the event's source is "Right panel"
    // whichever of the two controls was used.
    LinkPolicy::open(stageModeURL());
    Tracker::track(QStringLiteral("Enabled stage mode"), { { QStringLiteral("source"), QStringLiteral("Right panel") } });
}

} // namespace Moxary
