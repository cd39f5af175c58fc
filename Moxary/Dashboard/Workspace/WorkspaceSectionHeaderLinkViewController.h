#pragma once

#include <Moxary/Controllers/Organizations/SectionLinkEditing.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Quendle/Organization.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace Moxary {

class Button;
class FocusTextField;
class Toolbar;

// The sheet that adds a link to a workspace section, or changes or removes one. Only web pages
// and the chat applications are stored; one request is out at a time.
class WorkspaceSectionHeaderLinkViewController : public ViewController
{
    Q_OBJECT
public:
    using Organization = Quendle::Organization;
    using Section = Quendle::Organization::Section;
    using Link = Quendle::Organization::Section::Link;
    using Completion = std::function<void(const std::optional<Error>&)>;

    // The service requests; each answers whether it was sent (one that is not sent never calls
    // back). The application's section-link actions unless given.
    struct Requests
    {
        std::function<bool(const std::shared_ptr<Organization>&, const std::shared_ptr<Link>&,
            const std::shared_ptr<Section>&, Completion)>
            create;
        std::function<bool(const std::shared_ptr<Organization>&, const std::shared_ptr<Link>&,
            const std::shared_ptr<Section>&, const QString& name, const QString& url, Completion)>
            update;
        std::function<bool(const std::shared_ptr<Organization>&, const std::shared_ptr<Link>&,
            const std::shared_ptr<Section>&, Completion)>
            remove;
    };

    // No link adds one; a link is edited.
    WorkspaceSectionHeaderLinkViewController(Quendle::Identifier sectionIdentifier,
        std::shared_ptr<Organization> organization, std::shared_ptr<Link> editedLink,
        Requests requests = {}, QObject* parent = nullptr);

    bool isEditing() const { return m_editedLink != nullptr; }
    void submitButtonClicked();
    void cancelButtonClicked();
    void removeButtonClicked();
    void updateSubmitButton();

    FocusTextField* nameTextField() const { return m_nameField; }
    FocusTextField* urlTextField() const { return m_urlField; }
    Button* submitButton() const;
    Button* removeButton() const { return m_removeButton; }
    QLabel* descriptionTextField() const { return m_description; }
    bool isRequestRunning() const { return m_editing.isRequestRunning(); }

protected:
    QWidget* loadView() override;
    void viewDidAppear() override;

private:
    std::shared_ptr<Section> workspaceSection() const;
    // Sends through `send`, unless one request is already out; `failureTitle` and `event` finish
    // it.
    void run(const std::function<bool(Completion)>& send, const QString& failureTitle,
        const QString& event);

    Quendle::Identifier m_sectionIdentifier;
    std::shared_ptr<Organization> m_organization;
    std::shared_ptr<Link> m_editedLink;
    Requests m_requests;
    SectionLinkEditing m_editing;

    QLabel* m_description = nullptr;
    FocusTextField* m_nameField = nullptr;
    FocusTextField* m_urlField = nullptr;
    Button* m_removeButton = nullptr;
    Toolbar* m_toolbar = nullptr;
};

} // namespace Moxary
