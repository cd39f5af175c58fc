#pragma once

#include <QString>
#include <QWidget>

namespace Moxary {

class Label;

// A clickable row at the foot of an inspector column: a title, a description under it and an
// arrow; a click anywhere on it asks the owner to open the matching detail.
class InspectorFooterDetailView : public QWidget
{
    Q_OBJECT

public:
    InspectorFooterDetailView(const QString& title, const QString& description, QWidget* parent = nullptr);

    // The height a row needs at a width: both texts wrapped to the width less 16, plus 12.
    static int height(const QString& title, const QString& description, int width);

    Label* titleLabel() const { return m_titleLabel; }
    Label* descriptionLabel() const { return m_descriptionLabel; }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Label* m_titleLabel;
    Label* m_descriptionLabel;
};

} // namespace Moxary
