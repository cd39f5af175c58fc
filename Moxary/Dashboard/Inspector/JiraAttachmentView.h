#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QUrl;

namespace Quendle {
class JiraAttachment;
} // namespace Quendle

namespace Moxary {

// The Jira issues attached to a barrel, one row each (30 points unless the style says otherwise):
// the issue key, its summary and its status in the status category's colours. A click opens the
// issue's page (web pages only) and then reports the click.
class JiraAttachmentView : public QWidget
{
    Q_OBJECT

public:
    // How the rows are set: inspectors keep the defaults, denser lists (section headers) pass
    // shorter rows, e.g. `JiraAttachmentView::Style { .rowHeight = 24 }`.
    struct Style
    {
        int rowHeight = 30;
        // Space before the issue key, and after the status.
        int leftMargin = 12;
    };

    JiraAttachmentView(std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments,
        std::function<void(const QUrl&)> opener, QWidget* parent = nullptr);
    JiraAttachmentView(std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments,
        std::function<void(const QUrl&)> opener, const Style& style, QWidget* parent = nullptr);

    const Style& style() const { return m_style; }

    qsizetype count() const { return qsizetype(m_attachments.size()); }
    // What a row shows: "KEY-1 Summary" and the status in upper case.
    QString rowText(qsizetype index) const;
    QString statusText(qsizetype index) const;
    void clickRow(qsizetype index);

Q_SIGNALS:
    void issueClicked();

private:
    std::vector<std::shared_ptr<Quendle::JiraAttachment>> m_attachments;
    std::function<void(const QUrl&)> m_opener;
    Style m_style;
    QList<QWidget*> m_rows;
};

} // namespace Moxary
