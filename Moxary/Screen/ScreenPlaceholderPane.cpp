/*
 * Stands in for a pane by showing a title plus the names of the shown screen and the selected
 * layer as plain text. showScreen and showLayer only store names, and they refresh the label only
 * if it exists. paneWidget makes the label on its first call and fills it at once.
 */
#include "ScreenPlaceholderPane.h"

#include <Quendle/Layer.h>
#include <Quendle/Screen.h>

#include <QLabel>

namespace Moxary {

ScreenPlaceholderPane::ScreenPlaceholderPane(QString title)
    : m_title(std::move(title))
{
}

ScreenPlaceholderPane::~ScreenPlaceholderPane()
{
    // The label belongs to the window once taken; a label never taken is ours.
    if (m_label && !m_label->parent())
        delete m_label;
}

QWidget* ScreenPlaceholderPane::paneWidget()
{
    // Made only on the first call; the QPointer goes null if the window deletes the label.
    if (!m_label) {
        m_label = new QLabel;
        m_label->setTextFormat(Qt::PlainText);
        m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_label->setWordWrap(true);
        m_label->setMargin(12);
        m_label->setMinimumWidth(120);
        update();
    }
    return m_label;
}

void ScreenPlaceholderPane::showScreen(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Version>& version)
{
    (void)version;
    m_screenName = screen ? QString::fromStdString(screen->name()) : QString();
    // A new screen clears the previous screen's layer name.
    m_layerName.clear();
    update();
}

void ScreenPlaceholderPane::showLayer(
    const Quendle::Layer* layer, const std::shared_ptr<Quendle::Snapshot>& snapshot)
{
    (void)snapshot;
    m_layerName = layer ? QString::fromStdString(layer->name) : QString();
    update();
}

QString ScreenPlaceholderPane::text() const
{
    // Lines after the title appear only when non-empty, so a screen with no selected layer gives
    // two lines.
    QString text = m_title;
    if (!m_screenName.isEmpty())
        text += QLatin1Char('\n') + m_screenName;
    if (!m_layerName.isEmpty())
        text += QLatin1Char('\n') + m_layerName;
    return text;
}

void ScreenPlaceholderPane::update()
{
    if (m_label)
        m_label->setText(text());
}

} // namespace Moxary
