#pragma once

#include <QDate>
#include <QWidget>

namespace Moxary {

class Box;
class Label;

// The day header above a group of versions: the timeline's line in the left gutter and the day
// ("Today", "Yesterday" or its date) at the bottom of the row.
class VersionHeaderCell : public QWidget
{
    Q_OBJECT

public:
    explicit VersionHeaderCell(QWidget* parent = nullptr);

    // `today` is the day the title is relative to.
    void configure(const QDate& date, bool hasPrevious, const QDate& today = QDate::currentDate());

    Label* titleTextField() const { return m_titleTextField; }
    Box* lineBox() const { return m_lineBox; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* m_titleTextField;
    Box* m_lineBox;
};

} // namespace Moxary
