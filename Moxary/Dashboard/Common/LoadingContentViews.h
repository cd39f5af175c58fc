#pragma once

#include <QWidget>

namespace Quendle {
class Barrel;
}

namespace Moxary {

// Skeletons of what a dashboard list or sheet is about to show, each wrapped by its owner in a
// LoadingView while the content loads.

// One project card's stand-in (274 × 216).
class ProjectPlaceholderView : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectPlaceholderView(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 274, 216 }; }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The workspace's projects and styleguides lists: the list header and five project cards.
class BarrelsLoadingContentView : public QWidget
{
    Q_OBJECT
public:
    explicit BarrelsLoadingContentView(QWidget* parent = nullptr);
};

// A project dashboard: the list header, the tag row and six screen thumbnails.
class DashboardLoadingContentView : public QWidget
{
    Q_OBJECT
public:
    explicit DashboardLoadingContentView(QWidget* parent = nullptr);
};

// The preview sheet of a project (screens) or a styleguide (colours and text styles).
class BarrelPreviewLoadingContentView : public QWidget
{
    Q_OBJECT
public:
    explicit BarrelPreviewLoadingContentView(const Quendle::Barrel& barrel, QWidget* parent = nullptr);
};

// The export target list: a compact header and five rows.
class ExportProjectsLoadingContentView : public QWidget
{
    Q_OBJECT
public:
    explicit ExportProjectsLoadingContentView(QWidget* parent = nullptr);
};

} // namespace Moxary
