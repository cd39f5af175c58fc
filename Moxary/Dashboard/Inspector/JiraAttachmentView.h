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

// The Jira issues attached to a barrel, one 30-point row each: the issue key, its summary and its
// status in the status category's colours. A click opens the issue's page (web pages only) and
// then reports the click.
class JiraAttachmentView : public QWidget
{
    Q_OBJECT

public:
    JiraAttachmentView(std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments,
        std::function<void(const QUrl&)> opener, QWidget* parent = nullptr);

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
    QList<QWidget*> m_rows;
};

} // namespace Moxary
