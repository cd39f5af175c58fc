#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;

namespace Moxary {

// A one-time hint inside the layer inspector: a sentence (words between asterisks emphasised)
// with an optional action, an optional "Learn More" and the button that dismisses it. The
// buttons only report; the inspector decides what they do.
class LayerInspectorHintView : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        QString description;
        // No action button when empty.
        QString actionTitle;
        bool showsLearnMore = false;
        // The dismissing button's title; a close button in the corner when empty.
        QString hideTitle;
    };

    explicit LayerInspectorHintView(const Content& content, QWidget* parent = nullptr);

    QAbstractButton* actionButton() const { return m_actionButton; }
    QAbstractButton* learnMoreButton() const { return m_learnMoreButton; }
    QAbstractButton* hideButton() const { return m_hideButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractButton* m_actionButton = nullptr;
    QAbstractButton* m_learnMoreButton = nullptr;
    QAbstractButton* m_hideButton = nullptr;
};

} // namespace Moxary
