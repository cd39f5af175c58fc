#pragma once

#include <QWidget>

class QLabel;

namespace Moxary {

// The note over an empty workspace project telling a member why they cannot publish designs into
// it: their workspace role, and whom to ask for another.
class DashboardRestrictedMemberHintView : public QWidget
{
    Q_OBJECT

public:
    explicit DashboardRestrictedMemberHintView(QWidget* parent = nullptr);

    void setText(const QString& text);
    QLabel* descriptionTextField() const { return m_description; }

private:
    QLabel* m_description = nullptr;
};

} // namespace Moxary
