/*
 * Shows one "Linked to <name>" row for a destination, with a go-to arrow only when it names a
 * screen the project still holds. The constructor resolves the name once into m_name. updateText
 * elides it to the label's current width and runs again on every label resize through the event
 * filter. Clicking the arrow emits navigateRequested with the destination.
 */
#include "InspectorDestinationView.h"

#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Foundation/AttributedString.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Destination.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>

namespace Moxary {

InspectorDestinationView::InspectorDestinationView(
    std::shared_ptr<Quendle::Destination> destination, const Quendle::Project& project, QWidget* parent)
    : QWidget(parent)
    , m_destination(std::move(destination))
    , m_textLabel(makeLabel(systemFont(13), Colors::secondaryLabelColor()))
{
    setObjectName(QStringLiteral("inspectorDestination"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_textLabel->setObjectName(QStringLiteral("text"));
    // An ignored width lets the row shrink below the text's width; updateText elides the name to
    // fit.
    m_textLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // A screen the project no longer holds keeps the name the link stored, without a way there.
    QString name;
    // Stays null when the destination or its kind is missing, which leaves the name empty.
    const auto* kind = m_destination && m_destination->kind ? &*m_destination->kind : nullptr;
    if (const auto* screen = kind ? std::get_if<Quendle::Destination::Screen>(kind) : nullptr) {
        m_linkedScreen = Moxary::screen(project, *m_destination);
        // The project's current screen name takes precedence over the name stored in the link.
        name = QString::fromStdString(m_linkedScreen ? m_linkedScreen->name() : screen->name);
    } else if (kind) {
        // Any kind other than a screen is shown as going back to the previous screen.
        name = QStringLiteral("previous screen");
    }

    m_name = name;
    m_textLabel->setWordWrap(false);
    m_textLabel->installEventFilter(this);
    updateText();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInt(12), 0, ptInt(12), 0);
    layout->setSpacing(ptInt(6));
    layout->addWidget(m_textLabel, 1);
    if (m_linkedScreen) {
        m_navigateButton = new Button;
        m_navigateButton->setObjectName(QStringLiteral("navigateButton"));
        m_navigateButton->setTitle(QStringLiteral("→"));
        m_navigateButton->setFixedSize(ptSize(24, 24));
        m_navigateButton->setBackgroundColor(ColorRef(QColor(Qt::transparent)));
        // The right margin narrows to 8 pt when the arrow is present.
        layout->setContentsMargins(ptInt(12), 0, ptInt(8), 0);
        layout->addWidget(m_navigateButton);
        connect(m_navigateButton, &Button::clicked, this, [this] { Q_EMIT navigateRequested(m_destination); });
    }
}

InspectorDestinationView::~InspectorDestinationView()
{
    // The label outlives this part of the row while the children go.
    m_textLabel->removeEventFilter(this);
}

void InspectorDestinationView::updateText()
{
    const QString prefix = QStringLiteral("Linked to ");
    const QFontMetrics metrics(systemFont(13));
    // Width left for the name after the prefix; e.g. 200 px of content with a 70-px prefix leaves
    // 130 px.
    const int available = m_textLabel->contentsRect().width() - metrics.horizontalAdvance(prefix);
    // Before the first layout the label has no width yet: the whole name.
    const QString name = m_textLabel->width() > 0 && available > 0
        ? metrics.elidedText(m_name, Qt::ElideRight, available)
        : m_name;
    AttributedString text(prefix, { .font = systemFont(13) });
    text.append(AttributedString(name, { .font = systemFont(13), .foregroundColor = Colors::labelColor().resolve() }));
    m_textLabel->setAttributedText(text);
}

bool InspectorDestinationView::eventFilter(QObject* watched, QEvent* event)
{
    // Each resize of the label re-elides the name to the new width.
    if (watched == m_textLabel && event->type() == QEvent::Resize)
        updateText();
    return QWidget::eventFilter(watched, event);
}

QSize InspectorDestinationView::sizeHint() const
{
    return { QWidget::sizeHint().width(), ptInt(30) };
}

} // namespace Moxary
