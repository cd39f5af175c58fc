#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace Moxary {

class Button;

// The introduction to sections in a workspace's projects list: what they are for, a sample, and
// either the "Create Section" button or how to make one from selected projects, by the role.
class WorkspaceSectionEmptyStateView : public QWidget
{
    Q_OBJECT
public:
    explicit WorkspaceSectionEmptyStateView(QWidget* parent = nullptr);

    // Ends the view with the button (true) or the hint (false).
    void update(bool showsCreateSectionButton);

    QLabel* titleTextField() const { return m_title; }
    QLabel* descriptionTextField() const { return m_description; }
    QLabel* imageView() const { return m_image; }
    QLabel* infoTextField() const { return m_info; }
    Button* createSectionButton() const { return m_createSection; }

Q_SIGNALS:
    void didClickCreateSection();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scaleImage();

    QVBoxLayout* m_layout = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_info = nullptr;
    Button* m_createSection = nullptr;
};

} // namespace Moxary
