/*
 * Builds the popover that explains the canvas's component outline colours. It shows one sample per
 * entry: a miniature button, outlined in that entry's colour, above the entry's text. The entries
 * form one fixed table, made on first use. loadView lays the samples out in a fixed-width column
 * of word-wrapped labels.
 */
#include "ScreenComponentsInfoViewController.h"

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QPainter>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// A miniature "Button" as the canvas outlines it, on a layer's background.
class LayerHighlightSample : public QWidget
{
public:
    explicit LayerHighlightSample(std::optional<QColor> color)
        : m_color(std::move(color))
    {
        setObjectName(QStringLiteral("highlightSample"));
        setFixedSize(ptSize(212, 72));
    }

    const std::optional<QColor>& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Colors::tertiaryBackgroundColor().resolve());
        // The 64 by 24 button is centred in the sample whatever its size.
        const QRectF button(QPointF(width() / 2.0 - 32, height() / 2.0 - 12), QSizeF(64, 24));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::controlBackgroundColor().resolve());
        painter.drawRoundedRect(button, 2, 2);
        painter.setPen(Colors::labelColor().resolve());
        painter.setFont(systemFont(13));
        painter.drawText(button, Qt::AlignCenter, QStringLiteral("Button"));
        // The tint is drawn after the label, so the text shows through the 60% fill. The outline
        // rectangle reaches one unit past the button on every side.
        if (m_color) {
            QColor fill = *m_color;
            fill.setAlphaF(0.6f);
            painter.setPen(QPen(*m_color, 1));
            painter.setBrush(fill);
            painter.drawRect(button.adjusted(-1, -1, 1, 1));
        }
    }

private:
    std::optional<QColor> m_color;
};

} // namespace

const std::vector<ScreenComponentsInfoViewController::Entry>& ScreenComponentsInfoViewController::entries()
{
    // The first entry has no colour, so its sample shows the plain button with no outline.
    static const std::vector<Entry> entries {
        { std::nullopt, QStringLiteral("Layer that is not a part of a component") },
        { QColor(151, 145, 151), QStringLiteral("Component not in Styleguide") },
        { QColor(65, 155, 249), QStringLiteral("Component not connected to code") },
        { QColor(200, 207, 45), QStringLiteral("Component connected to code") },
        { QColor(238, 103, 35), QStringLiteral("Component connected to code, but with issues") },
    };
    return entries;
}

ScreenComponentsInfoViewController::ScreenComponentsInfoViewController(QObject* parent)
    : ViewController(parent)
{
}

QWidget* ScreenComponentsInfoViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("screenComponentsInfo"));
    // The fixed width makes the word-wrapped descriptions break to fit, so each label grows
    // downward instead of widening the popover.
    view->setFixedWidth(ptInt(260));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(ptInt(24), ptInt(24), ptInt(24), ptInt(24));
    layout->setSpacing(ptInt(24));
    for (const auto& entry : entries()) {
        auto* sample = new QWidget;
        auto* sampleLayout = new QVBoxLayout(sample);
        sampleLayout->setContentsMargins(0, 0, 0, 0);
        sampleLayout->setSpacing(ptInt(12));
        sampleLayout->addWidget(new LayerHighlightSample(entry.highlightColor));
        auto* text = makeLabel(systemFont(13), Colors::secondaryLabelColor());
        text->setObjectName(QStringLiteral("description"));
        text->setWordWrap(true);
        text->setPlainText(entry.text);
        sampleLayout->addWidget(text);
        layout->addWidget(sample);
    }
    layout->addStretch(1);
    return view;
}

} // namespace Moxary
