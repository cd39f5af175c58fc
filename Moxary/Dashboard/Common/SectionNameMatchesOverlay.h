#pragma once

#include <Moxary/Foundation/StringHelpers.h>

#include <QList>
#include <QWidget>

class QLineEdit;

namespace Moxary {

// The search matches of a section's name, laid over its name field in the accent colour at 20 %.
// The field stays a plain line edit; while it is edited or scrolled the marks are not drawn, as
// they would no longer sit on the letters they mark. Shared by the project dashboard's and the
// workspace's section headers.
class SectionNameMatchesOverlay : public QWidget
{
public:
    SectionNameMatchesOverlay(QLineEdit* field, const QString& objectName);

    void setRanges(QList<TextRange> ranges);
    const QList<TextRange>& ranges() const { return m_ranges; }
    // The ranges as drawn now: none while hidden or while the field is being edited.
    QList<TextRange> shownRanges() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_field;
    QList<TextRange> m_ranges;
};

} // namespace Moxary
