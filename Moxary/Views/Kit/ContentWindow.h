#pragma once

#include <QPointer>
#include <QWidget>

namespace Moxary {

// What sheets, popovers and windows share: one content widget filling them, a dismissal from code
// that nobody hears about, and `closedByUser` when the user closed them by the window's own means
// (told once).
class ContentWindow : public QWidget
{
    Q_OBJECT
public:
    // Replaces the content; the old content is left to its owner, no longer laid out here.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

public Q_SLOTS:
    // Closes without telling anyone (a presenter's dismissal).
    void dismiss();

Q_SIGNALS:
    void closedByUser();

protected:
    ContentWindow(QWidget* parent, Qt::WindowFlags flags);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Emits `closedByUser` unless dismissed from code or told already.
    void reportClosedByUser();

private:
    QPointer<QWidget> m_content;
    bool m_dismissing = false;
    bool m_reported = false;
};

} // namespace Moxary
