#pragma once

#include <QWidget>

class QListWidget;
class QStackedWidget;

namespace Moxary::Gallery {

// The developer's gallery: every registered page, chosen from a list, in the current appearance.
class GalleryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit GalleryWindow(QWidget* parent = nullptr);

    int pageCount() const;
    QString pageTitle(int index) const;
    void showPage(int index);
    QWidget* page(int index) const;

private:
    QListWidget* m_list;
    QStackedWidget* m_pages;
};

} // namespace Moxary::Gallery
