#pragma once

#include "ViewController.h"

#include <functional>
#include <optional>

namespace Moxary {

class FocusTextField;
class Label;
class Toolbar;

// The sheet that asks for a new name: a sentence, the name field, an optional note under it and a
// toolbar with "Cancel" and "Rename". The outcome goes once to the completion: the trimmed new
// name, or cancel (also when the name did not change); then the sheet dismisses itself. A blank
// name disables "Rename". Present it as a sheet:
//
//     auto* rename = new RenameViewController(screen.name, QStringLiteral("Enter the new screen
//     name:"),
//         std::nullopt, limit, false, [](const RenameViewController::Response& response) { ... });
//     presentAsSheet(rename);
class RenameViewController : public ViewController
{
    Q_OBJECT
public:
    struct Response
    {
        static Response rename(const QString& name) { return { false, name }; }
        static Response cancel() { return { true, {} }; }
        bool isCancel;
        QString name;
        bool operator==(const Response&) const = default;
    };
    using Completion = std::function<void(const Response&)>;

    // allowsAnyText lifts every limit on the name, maxLength included; otherwise the name is kept
    // within maxLength UTF-16 units (screen names: `CharacterLimits::limit(Kind::screenName)`).
    RenameViewController(const QString& name, const QString& description,
        const std::optional<QString>& information, int maxLength, bool allowsAnyText,
        Completion completion, QObject* parent = nullptr);

    Toolbar* toolbar() const { return m_toolbar; }
    FocusTextField* nameTextField() const { return m_nameTextField; }
    Label* descriptionTextField() const { return m_descriptionTextField; }

    void submit();
    void cancel();

    static constexpr int width = 400;

protected:
    QWidget* loadView() override;
    void viewDidAppear() override;

private:
    void updateSubmitButton();
    void finish(const Response& response);

    QString m_name;
    std::optional<QString> m_information;
    Completion m_completion;
    Toolbar* m_toolbar;
    Label* m_descriptionTextField;
    FocusTextField* m_nameTextField;
};

} // namespace Moxary
