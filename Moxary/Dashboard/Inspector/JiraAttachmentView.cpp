/*
 * Lays out one fixed-height row per non-null Jira attachment: the issue key, a summary that yields
 * width, and a status badge when a status exists. Each row is an AttachmentRow whose callback
 * calls clickRow with the index captured at build time. clickRow opens the issue's address through
 * openServiceURL with the opener given at construction, then emits issueClicked. rowText and
 * statusText read the stored attachments and return empty strings for indexes out of range. Both
 * style values are clamped to be at least 0.
 */
#include "JiraAttachmentView.h"

#include <Moxary/Dashboard/Common/ServiceURLOpening.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/Color.h>
#include <Quendle/IntegrationJira.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace Moxary {

namespace {

// The service's colour, fixed in both appearances, or one of ours that follows the appearance.
ColorRef deviceColor(const std::shared_ptr<Quendle::Color>& color, const ColorRef& fallback)
{
    // A null colour returns the fallback. Otherwise red, green and blue are divided by 255 and
    // alpha is taken as it is, each clamped to 0–1. For example, red 128 becomes about 0.502, red
    // 300 becomes 1.0 and alpha 1.5 becomes 1.0.
    if (!color)
        return fallback;
    QColor made;
    made.setRgbF(float(std::clamp(color->red() / 255.0, 0.0, 1.0)), float(std::clamp(color->green() / 255.0, 0.0, 1.0)),
        float(std::clamp(color->blue() / 255.0, 0.0, 1.0)), float(std::clamp(color->alpha(), 0.0, 1.0)));
    return made;
}

// A row reports a press as a click on itself.
class AttachmentRow : public QWidget
{
public:
    AttachmentRow(std::function<void()> clicked)
        : m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left-button release inside the row counts, so a press dragged off the row before
        // release does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};


// Makes the same kind of label as the rows need: plain text, no interaction, 13 pixels, single
// line, with its colour set through setFollowingPaletteColor.
QLabel* rowLabel(const QString& text, QFont::Weight weight, const ColorRef& color)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setText(text);
    QFont font;
    font.setPixelSize(13);
    font.setWeight(weight);
    label->setFont(font);
    setFollowingPaletteColor(label, QPalette::WindowText, color);
    return label;
}

} // namespace

JiraAttachmentView::JiraAttachmentView(std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments,
    std::function<void(const QUrl&)> opener, QWidget* parent)
    : JiraAttachmentView(std::move(attachments), std::move(opener), Style {}, parent)
{
}

JiraAttachmentView::JiraAttachmentView(std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments,
    std::function<void(const QUrl&)> opener, const Style& style, QWidget* parent)
    : QWidget(parent)
    , m_opener(std::move(opener))
    , m_style { std::max(0, style.rowHeight), std::max(0, style.leftMargin) }
{
    setObjectName(QStringLiteral("jiraAttachmentView"));
    // Null entries are dropped here. Every index below count() then refers to a real attachment,
    // which rowText, statusText and clickRow dereference without a null check.
    for (auto& attachment : attachments)
        if (attachment)
            m_attachments.push_back(std::move(attachment));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < count(); ++i) {
        // The index is captured by value, so each row keeps its own position even though rows are
        // built in a loop.
        auto* row = new AttachmentRow([this, i] { clickRow(i); });
        row->setObjectName(QStringLiteral("jiraAttachmentRow"));
        row->setFixedHeight(m_style.rowHeight);
        auto* rowLayout = new QHBoxLayout(row);
        // As the Style comment says, leftMargin pads both ends: before the key and after the
        // status.
        rowLayout->setContentsMargins(m_style.leftMargin, 0, m_style.leftMargin, 0);
        rowLayout->setSpacing(6);
        const auto& attachment = *m_attachments[size_t(i)];
        rowLayout->addWidget(rowLabel(QString::fromStdString(attachment.issueKey), QFont::Medium,
            Colors::labelColor()));
        // The summary is empty when the attachment has no details or no summary.
        auto* summary = rowLabel(attachment.details && attachment.details->summary
                ? QString::fromStdString(*attachment.details->summary)
                : QString(),
            QFont::Normal, Colors::secondaryLabelColor());
        summary->setObjectName(QStringLiteral("jiraAttachmentSummary"));
        summary->setMinimumWidth(0);
        // The Ignored policy with stretch 1 gives the summary whatever width the key and the
        // status leave, and lets it shrink below its text.
        summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        rowLayout->addWidget(summary, 1);
        // The status badge is added only when both details and a status exist.
        if (const auto& details = attachment.details; details && details->status) {
            auto* status = rowLabel(statusText(i), QFont::Medium,
                deviceColor(details->status->category.textColor, Colors::labelColor()));
            status->setObjectName(QStringLiteral("jiraAttachmentStatus"));
            QFont small = status->font();
            small.setPixelSize(10);
            status->setFont(small);
            // The padding and auto-fill make the label paint its Window role as a badge background
            // behind the text.
            status->setContentsMargins(4, 1, 4, 1);
            status->setAutoFillBackground(true);
            setFollowingPaletteColor(status, QPalette::Window,
                deviceColor(details->status->category.backgroundColor, Colors::controlBackgroundColor()));
            rowLayout->addWidget(status);
        }
        layout->addWidget(row);
        m_rows.append(row);
    }
}

QString JiraAttachmentView::rowText(qsizetype index) const
{
    // Out-of-range indexes give an empty string instead of touching the vector.
    if (index < 0 || index >= count())
        return {};
    const auto& attachment = *m_attachments[size_t(index)];
    QString text = QString::fromStdString(attachment.issueKey);
    if (attachment.details && attachment.details->summary)
        text += QLatin1Char(' ') + QString::fromStdString(*attachment.details->summary);
    return text;
}

QString JiraAttachmentView::statusText(qsizetype index) const
{
    if (index < 0 || index >= count())
        return {};
    const auto& details = m_attachments[size_t(index)]->details;
    // The status name is upper-cased, or the result is empty when there is no status.
    return details && details->status ? QString::fromStdString(details->status->name).toUpper() : QString();
}

void JiraAttachmentView::clickRow(qsizetype index)
{
    if (index < 0 || index >= count())
        return;
    // The issue's address comes from the service: only web pages open.
    openServiceURL(QUrl(QString::fromStdString(m_attachments[size_t(index)]->issueURL)), m_opener);
    // The signal is emitted after openServiceURL returns, with no condition on its outcome.
    Q_EMIT issueClicked();
}

} // namespace Moxary
