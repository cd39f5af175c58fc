#pragma once

#include <QWidget>

class QScrollArea;

namespace Moxary {

class WorkspaceEmptyStateHeaderView;

// What a project without screens shows to a member who will not publish designs into it: a
// welcome, the promise of a notification once designs arrive, and a picture of a filled
// dashboard, in a column as wide as the view that scrolls only vertically.
class DashboardEmptyStatePreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit DashboardEmptyStatePreviewView(QWidget* parent = nullptr);

    WorkspaceEmptyStateHeaderView* headerView() const { return m_header; }
    QWidget* previewImageView() const { return m_image; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    static QString title();
    static QString description();

private:
    QScrollArea* m_scrollArea;
    WorkspaceEmptyStateHeaderView* m_header;
    QWidget* m_image;
};

} // namespace Moxary
