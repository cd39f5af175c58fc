/*
 * Drives the sheet that adds, updates or removes one link on a workspace section. loadView builds
 * the name and URL form, and the text fields keep the submit button's state in step through
 * SectionLinkEditing. Submit validates the URL, looks up the stored section, and passes create or
 * update to `run`; remove takes the same path. `run` lets only one request out at a time through
 * SectionLinkEditing's begin and end calls. On failure it shows an alert and leaves the sheet
 * open; on success it dismisses the sheet and records an analytics event.
 */
#include "WorkspaceSectionHeaderLinkViewController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/Organization+SectionActions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Toolbar.h>
#include <Moxary/Views/Text/CharacterLimits.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Seeds the editing state from the edited link's name and URL; no link means adding, so no fields
// are seeded.
std::optional<SectionLinkEditing::Link> editedFields(
    const std::shared_ptr<Quendle::Organization::Section::Link>& link)
{
    if (!link)
        return std::nullopt;
    return SectionLinkEditing::Link { QString::fromStdString(link->name),
        QString::fromStdString(link->url) };
}

// The application-wide notification center and controllers that the section-link actions run
// against.
WorkspaceSectionContext sharedContext()
{
    return { NotificationCenter::defaultCenter(), &OrganizationController::shared(),
        &BarrelController::shared() };
}

// Default requests built on the application's createLink, updateLink and deleteLink. Each request
// counts as sent exactly when that action returns a value.
WorkspaceSectionHeaderLinkViewController::Requests sharedRequests()
{
    WorkspaceSectionHeaderLinkViewController::Requests requests;
    requests.create
        = [](const auto& organization, const auto& link, const auto& section, auto completion) {
              return createLink(organization, link, section, sharedContext(), std::move(completion))
                  .has_value();
          };
    requests.update = [](const auto& organization, const auto& link, const auto& section,
                          const QString& name, const QString& url, auto completion) {
        return updateLink(organization, link, section, name.toStdString(), url.toStdString(),
            sharedContext(), std::move(completion))
            .has_value();
    };
    requests.remove
        = [](const auto& organization, const auto& link, const auto& section, auto completion) {
              return deleteLink(organization, link, section, sharedContext(), std::move(completion))
                  .has_value();
          };
    return requests;
}

// Plain text keeps link and section names from being read as rich text.
QLabel* makeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The whole request set is replaced by the shared one whenever `create` is empty, even if `update`
// or `remove` were given. `m_editing` is built from `m_editedLink`, which is initialized just
// before it, so the field order matters.
WorkspaceSectionHeaderLinkViewController::WorkspaceSectionHeaderLinkViewController(
    Quendle::Identifier sectionIdentifier, std::shared_ptr<Organization> organization,
    std::shared_ptr<Link> editedLink, Requests requests, QObject* parent)
    : ViewController(parent)
    , m_sectionIdentifier(std::move(sectionIdentifier))
    , m_organization(std::move(organization))
    , m_editedLink(std::move(editedLink))
    , m_requests(requests.create ? std::move(requests) : sharedRequests())
    , m_editing(editedFields(m_editedLink))
{ }

// Null until the view has loaded.
Button* WorkspaceSectionHeaderLinkViewController::submitButton() const
{
    return m_toolbar ? m_toolbar->submitButton() : nullptr;
}

QWidget* WorkspaceSectionHeaderLinkViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("sectionLinkSheet"));
    view->setFixedSize(432, 230);
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 36, 0, 0);
    // The wording depends on the mode: an edited link gets "Update", none gets "Add".
    m_description = makeLabel(isEditing()
            ? tr("Update existing link name and URL.")
            : tr("Add link to a related resource: e.g. brief, requirements or repo."),
        view);
    m_description->setAlignment(Qt::AlignHCenter);
    outer->addWidget(m_description);
    outer->addSpacing(24);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(36, 0, 36, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    m_nameField = new FocusTextField(view);
    m_nameField->setObjectName(QStringLiteral("linkName"));
    m_nameField->setPlaceholderText(tr("Add a name for the link"));
    // Only the name has a length limit; the URL field does not.
    m_nameField->setMaxLength(
        int(CharacterLimits::limit(CharacterLimits::Kind::organizationSectionLinkName)));
    m_nameField->setFixedSize(276, 24);
    m_urlField = new FocusTextField(view);
    m_urlField->setObjectName(QStringLiteral("linkURL"));
    m_urlField->setPlaceholderText(tr("Add URL"));
    m_urlField->setFixedSize(276, 24);
    grid->addWidget(makeLabel(tr("Name"), view), 0, 0, Qt::AlignRight);
    grid->addWidget(m_nameField, 0, 1);
    grid->addWidget(makeLabel(tr("URL"), view), 1, 0, Qt::AlignRight);
    grid->addWidget(m_urlField, 1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    m_toolbar = new Toolbar(false, view);
    m_toolbar->submitButton()->setTitle(isEditing() ? tr("Update") : tr("Add"));
    connect(m_toolbar->submitButton(), &QAbstractButton::clicked, this,
        &WorkspaceSectionHeaderLinkViewController::submitButtonClicked);
    connect(m_toolbar->cancelButton(), &QAbstractButton::clicked, this,
        &WorkspaceSectionHeaderLinkViewController::cancelButtonClicked);
    // Editing fills the fields before the textChanged connections below exist, so filling them
    // does not call updateSubmitButton.
    if (isEditing()) {
        m_nameField->setText(QString::fromStdString(m_editedLink->name));
        m_urlField->setText(QString::fromStdString(m_editedLink->url));
        auto* footer = new QHBoxLayout;
        footer->setContentsMargins(12, 0, 0, 0);
        m_removeButton = new Button(view);
        m_removeButton->setObjectName(QStringLiteral("removeLink"));
        m_removeButton->setTitle(tr("Remove"));
        m_removeButton->setMinimumWidth(72);
        m_removeButton->setFixedHeight(24);
        connect(m_removeButton, &QAbstractButton::clicked, this,
            &WorkspaceSectionHeaderLinkViewController::removeButtonClicked);
        footer->addWidget(m_removeButton);
        footer->addWidget(m_toolbar, 1);
        outer->addLayout(footer);
    } else {
        outer->addWidget(m_toolbar);
    }
    // Any edit to either field re-asks SectionLinkEditing whether submitting is allowed.
    connect(m_nameField, &QLineEdit::textChanged, this,
        &WorkspaceSectionHeaderLinkViewController::updateSubmitButton);
    connect(m_urlField, &QLineEdit::textChanged, this,
        &WorkspaceSectionHeaderLinkViewController::updateSubmitButton);
    // Submit starts disabled in both modes and becomes enabled only after the user changes a
    // field.
    m_toolbar->submitButton()->setEnabled(false);
    return view;
}

// Puts the cursor in the name field as soon as the sheet shows.
void WorkspaceSectionHeaderLinkViewController::viewDidAppear()
{
    if (m_nameField)
        m_nameField->setFocus(Qt::OtherFocusReason);
}

void WorkspaceSectionHeaderLinkViewController::updateSubmitButton()
{
    // Before loadView there is no toolbar and no fields, so nothing is updated.
    if (m_toolbar)
        m_toolbar->submitButton()->setEnabled(
            m_editing.isSubmitEnabled(m_nameField->text(), m_urlField->text()));
}

std::shared_ptr<WorkspaceSectionHeaderLinkViewController::Section>
WorkspaceSectionHeaderLinkViewController::workspaceSection() const
{
    // A section made here and not stored yet has nothing to link to.
    if (!m_organization || m_sectionIdentifier.isLocal() || !m_organization->sections())
        return nullptr;
    // Null entries are skipped; no matching identifier yields null, and callers then send nothing.
    for (const auto& section : *m_organization->sections()) {
        if (section && section->identifier == m_sectionIdentifier)
            return section;
    }
    return nullptr;
}

// `send` is called synchronously, so callers' lambdas may capture `this`. The completion may
// arrive later, after the sheet is gone.
void WorkspaceSectionHeaderLinkViewController::run(
    const std::function<bool(Completion)>& send, const QString& failureTitle, const QString& event)
{
    // A request is already out, so this call does nothing.
    if (!m_editing.beginRequest())
        return;
    // Tracks whether the sheet still exists when the completion runs. If it is gone, endRequest
    // and dismissal are skipped, but the alert or the tracking still happens.
    QPointer<WorkspaceSectionHeaderLinkViewController> guard(this);
    const auto organization = m_organization;
    const bool sent
        = send([guard, failureTitle, event, organization](const std::optional<Error>& error) {
              if (guard)
                  guard->m_editing.endRequest();
              // A failure keeps the sheet open so the user can retry, and the alert carries the
              // error's informative text.
              if (error) {
                  Dialogs::Alert alert;
                  alert.style = Dialogs::Alert::Style::warning;
                  alert.messageText = failureTitle;
                  alert.informativeText = error->informativeText();
                  // With the sheet gone or its view not loaded, the alert gets no parent window.
                  QWidget* window
                      = guard && guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr;
                  Dialogs::shared().showAlert(window, alert, nullptr, {});
                  return;
              }
              std::optional<Tracker::GroupSource> group;
              // The organization group is attached only while the sheet still exists; otherwise
              // the event is tracked with no group.
              if (guard) {
                  guard->dismiss();
                  if (organization) {
                      group = Tracker::GroupSource { Tracker::GroupSource::Kind::organization,
                          QString::fromStdString(organization->identifier.rawValue), std::nullopt,
                          std::nullopt };
                  }
              }
              Tracker::track(event, {}, group);
          });
    // A request that was not sent never calls back, so the running flag is cleared here; otherwise
    // every later submit would be refused.
    if (!sent)
        m_editing.endRequest();
}

void WorkspaceSectionHeaderLinkViewController::submitButtonClicked()
{
    // Gives either a refusal message (QString) or the accepted QUrl.
    const auto validated = m_editing.validatedURL(m_urlField->text());
    if (const auto* refusal = std::get_if<QString>(&validated)) {
        Dialogs::Alert alert;
        alert.style = Dialogs::Alert::Style::warning;
        alert.messageText = *refusal;
        alert.informativeText = SectionLinkEditing::invalidURLMessage();
        Dialogs::shared().showAlert(view()->window(), alert, this, {});
        return;
    }
    const QUrl url = std::get<QUrl>(validated);
    const auto section = workspaceSection();
    // An unstored or missing section, or an invalid URL, ends the submit silently, and the sheet
    // stays open.
    if (!section || !url.isValid())
        return;
    // Surrounding spaces are dropped from the stored name.
    const QString name = m_nameField->text().trimmed();
    const auto organization = m_organization;
    if (isEditing()) {
        const auto link = m_editedLink;
        run(
            [this, organization, link, section, name, url](Completion done) {
                return m_requests.update
                    && m_requests.update(
                        organization, link, section, name, url.toString(), std::move(done));
            },
            tr("Updating workspace section link failed"),
            QStringLiteral("Updated project section link"));
        return;
    }
    // A new link gets a local identifier; the create request stores it.
    auto link = std::make_shared<Link>(
        Quendle::Identifier::local(), name.toStdString(), url.toString().toStdString());
    run(
        [this, organization, link, section](Completion done) {
            return m_requests.create
                && m_requests.create(organization, link, section, std::move(done));
        },
        tr("Creating project section link failed"),
        QStringLiteral("Added link to project section"));
}

// Only an edited link can be removed; in adding mode there is no remove button anyway.
void WorkspaceSectionHeaderLinkViewController::removeButtonClicked()
{
    if (!isEditing())
        return;
    const auto section = workspaceSection();
    if (!section)
        return;
    const auto organization = m_organization;
    const auto link = m_editedLink;
    run(
        [this, organization, link, section](Completion done) {
            return m_requests.remove
                && m_requests.remove(organization, link, section, std::move(done));
        },
        tr("Deleting project section link failed"),
        QStringLiteral("Removed link from project section"));
}

// Dismissing does not cancel a request already out; its completion is handled by the guard in
// `run`.
void WorkspaceSectionHeaderLinkViewController::cancelButtonClicked()
{
    dismiss();
}

} // namespace Moxary
