/*
 * Declares the closing row of the versions list. Its title, description, icon and line are created
 * in the constructor with the cell as parent, and are exposed for reading.
 */
#pragma once

#include <QWidget>

class QLabel;

namespace Moxary {

class Box;
class Label;

// The end of the versions list: where the screen's story begins.
class VersionFooterCell : public QWidget
{
    Q_OBJECT

public:
    explicit VersionFooterCell(QWidget* parent = nullptr);

    Label* titleTextField() const { return m_titleTextField; }
    Label* descriptionTextField() const { return m_descriptionTextField; }
    QLabel* iconImageView() const { return m_iconImageView; }
    Box* lineBox() const { return m_lineBox; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* m_titleTextField;
    Label* m_descriptionTextField;
    QLabel* m_iconImageView;
    Box* m_lineBox;
};

} // namespace Moxary
