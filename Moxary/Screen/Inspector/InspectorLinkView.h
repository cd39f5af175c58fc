#pragma once

#include <Moxary/Foundation/Routing/RouteURLController.h>

#include <QFont>
#include <QWidget>

#include <optional>

class QLabel;

namespace Moxary {

class Button;
class Label;
class URLTextField;

// One row of the links view: a title word (or a link icon), the link text and a copy button. The
// row copies nothing itself; it asks through `didCopy`, or in the single style reports the copy
// button through `didClick` so the owner can offer its menu.
class InspectorLinkView : public QWidget
{
    Q_OBJECT

public:
    // How the links view shows its rows.
    struct Style
    {
        enum class Kind { single, multiple };
        Kind kind = Kind::single;
        // Single style: the thing named in the copy menu ("Screen", "Version").
        QString articleName;
        // Single style: an icon starts the row instead of the word "Share:".
        bool prefersIconOverTitle = false;
        // Multiple style: each row has a permanent "Copy" pill button.
        bool hasFixedCopyButton = false;

        static Style single(const QString& articleName, bool prefersIconOverTitle);
        static Style multiple(bool hasFixedCopyButton);
        bool hasIcon() const { return kind == Kind::single && prefersIconOverTitle; }
    };

    InspectorLinkView(const RouteURLController::Link& link, const Style& style, bool showsCopyButtonOnHover,
        QWidget* parent = nullptr);

    void configure(const RouteURLController::Link& link);
    // Hidden while the link has no URL, otherwise shown exactly while focused.
    void updateCopyButton(bool isFocused);

    // The text a link shows: an app link's whole URI; a web link's host and path without scheme or
    // query; nothing when the URL (or a web link's host) is missing.
    static std::optional<QString> displayString(const RouteURLController::Link& link);

    const RouteURLController::Link& link() const { return m_link; }
    Label* titleLabel() const { return m_titleLabel; }
    QLabel* titleImageView() const { return m_titleImageView; }
    URLTextField* descriptionTextField() const { return m_descriptionTextField; }
    Button* copyButton() const { return m_copyButton; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void didCopy(Moxary::InspectorLinkView* row);
    void didClick(Moxary::Button* button);

private:
    void copyButtonClicked();
    void linkTextClicked();

    RouteURLController::Link m_link;
    Style m_style;
    Label* m_titleLabel;
    QLabel* m_titleImageView;
    URLTextField* m_descriptionTextField;
    Button* m_copyButton;
};

} // namespace Moxary
