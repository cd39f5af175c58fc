#pragma once

#include "DashboardHintKind.h"

#include <Moxary/Views/Kit/ViewController.h>


#include <optional>

class QLabel;

namespace Moxary {

class Box;
class Button;
class DashboardHints;

// A card that announces a feature of the project dashboard: inside the dashboard above its tags
// (the tip style, dismissed for good with "Got it!") or as a sheet (the popup style, closed with
// "Got it!" without recording anything). `configure` picks the announcement; the buttons only
// report, except that dismissing a tip records its hint first.
class DashboardHintViewController : public ViewController
{
    Q_OBJECT

public:
    enum class Style { tip, popup };
    using Kind = DashboardHintKind;

    // `hints` records a dismissed tip; none records nothing.
    DashboardHintViewController(Style style, DashboardHints* hints = nullptr, QObject* parent = nullptr);

    Style style() const { return m_style; }
    const std::optional<Kind>& kind() const { return m_kind; }
    // Lays the card out for a kind and reports it as viewed; the current kind changes nothing.
    void configure(const Kind& kind);

    // The texts a kind shows (for the views and their tests).
    static QString title(const Kind& kind);
    static QString body(const Kind& kind);
    // Rich text of our own words; empty when the kind has no description.
    static QString description(const Kind& kind);
    static QString actionTitle(const Kind& kind);
    static int minimumHeight(const Kind& kind);
    static QSize pictureSize(const Kind& kind);

    QLabel* titleTextField() const { return m_title; }
    QLabel* bodyTextField() const { return m_body; }
    QLabel* descriptionTextField() const { return m_description; }
    Button* actionButton() const { return m_actionButton; }
    // "Got it!" of a tip and of a popup.
    Button* hideButton() const { return m_hideButton; }
    Button* closeButton() const { return m_closeButton; }

    void hideButtonClicked();
    void closeButtonClicked();
    void actionButtonClicked();

Q_SIGNALS:
    // A tip was dismissed; its hint is recorded already. The owner removes the card.
    void didHideHint(const Moxary::DashboardHintKind& kind);
    // "Learn More" or "Share feedback": the owner opens the page or the conversation.
    void actionRequested(const Moxary::DashboardHintKind& kind);
    // A popup's "Got it!": the owner closes it.
    void closeRequested();

protected:
    QWidget* loadView() override;

private:
    Style m_style;
    DashboardHints* m_hints = nullptr;
    std::optional<Kind> m_kind;
    QWidget* m_picture = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_body = nullptr;
    QLabel* m_description = nullptr;
    Button* m_actionButton = nullptr;
    Button* m_hideButton = nullptr;
    Button* m_closeButton = nullptr;
};

} // namespace Moxary
