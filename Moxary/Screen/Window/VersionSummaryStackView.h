#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace Moxary {

class Label;
class TextBadgeView;

// One line beside the versions button: the shown version's name, description and date, and for
// screens with more than one version an invitation to highlight the changes, with a "New" badge.
class VersionSummaryStackView : public QWidget
{
    Q_OBJECT

public:
    // `isBadgeHintDue` tells whether the "New" badge is still emphasised; none: never.
    explicit VersionSummaryStackView(
        std::function<bool()> isBadgeHintDue = {}, QWidget* parent = nullptr);

    // The texts; a service text is always shown as plain text. An empty description hides
    // itself and its comma.
    void setTexts(const QString& name, const QString& description, const QString& date);
    // Shows the highlight-changes elements only for a screen with more than one version.
    void updateHighlightChanges(std::optional<int> versionCount);
    bool isShowingHighlightChanges() const;

    Label* nameLabel() const { return m_name; }
    Label* commaLabel() const { return m_comma; }
    Label* descriptionLabel() const { return m_description; }
    Label* dateLabel() const { return m_date; }
    Label* highlightChangesLabel() const { return m_highlightChanges; }
    TextBadgeView* newBadge() const { return m_newBadge; }

private:
    Label* m_name;
    Label* m_comma;
    Label* m_description;
    Label* m_date;
    QWidget* m_divider;
    QLabel* m_icon;
    Label* m_highlightChanges;
    TextBadgeView* m_newBadge;
};

} // namespace Moxary
