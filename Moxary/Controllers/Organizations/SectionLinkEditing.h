#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace Moxary {

// What the sheet that adds or edits a workspace section's link decides, apart from its widgets:
// when it may submit, which URL it stores, and that it has one request out at a time.
class SectionLinkEditing
{
public:
    struct Link
    {
        QString name;
        QString url;
    };

    // Adding without a link; editing the given one.
    explicit SectionLinkEditing(std::optional<Link> editedLink = std::nullopt);

    bool isEditing() const { return m_edited.has_value(); }

    // Both texts present (trimmed), and in editing something changed.
    bool isSubmitEnabled(const QString& name, const QString& url) const;

    // The URL to store, or the refusal's alert title ("Creating workspace section link failed").
    // Only web pages and the chat applications are taken: the link opens for everyone in the
    // workspace.
    std::variant<QUrl, QString> validatedURL(const QString& text) const;
    static QString invalidURLMessage() { return QStringLiteral("Please enter a valid url."); }

    // A second submission while one is out is dropped, so a double click sends one request.
    bool beginRequest();
    void endRequest() { m_isRequestRunning = false; }
    bool isRequestRunning() const { return m_isRequestRunning; }

private:
    std::optional<Link> m_edited;
    bool m_isRequestRunning = false;
};

} // namespace Moxary
