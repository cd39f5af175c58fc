#pragma once

#include "ScreenPane.h"

#include <QPointer>
#include <QString>

class QLabel;

namespace Moxary {

// Holds a pane's place in the screen window until its area plugs the real pane in: a title and
// the name of what is shown.
class ScreenPlaceholderPane : public ScreenPane
{
public:
    explicit ScreenPlaceholderPane(QString title);
    ~ScreenPlaceholderPane() override;

    QWidget* paneWidget() override;
    void showScreen(const std::shared_ptr<Quendle::Screen>& screen,
        const std::shared_ptr<Quendle::Version>& version) override;
    void showLayer(const Quendle::Layer* layer,
        const std::shared_ptr<Quendle::Snapshot>& snapshot) override;

    QString text() const;

private:
    void update();

    QString m_title;
    QString m_screenName;
    QString m_layerName;
    QPointer<QLabel> m_label;
};

} // namespace Moxary
