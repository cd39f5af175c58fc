/*
 * Builds the rename sheet's fields in the constructor, then lays them out when the view loads. The
 * constructor sets up the description and name fields, attaches the length formatter unless any
 * text is allowed, and wires text changes to the Rename button's enabled state, so that state is
 * right before any view exists. loadView moves those same fields into an anchor-laid container
 * stacked above the toolbar inside a box, and connects Rename to submit and Cancel to cancel. Both
 * submit and cancel end in finish, which hands the response to the completion at most once and
 * then dismisses.
 */
#include "RenameViewController.h"

#include "AnchorLayout.h"
#include "Box.h"
#include "Label.h"
#include "NamedColors.h"
#include "Points.h"
#include "SystemFont.h"
#include "Toolbar.h"

#include <Moxary/Foundation/TextFormatter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Text/TextFormatterBinding.h>

#include <QVBoxLayout>

#include <memory>

namespace Moxary {

// The text fields are created here without a parent and only placed into the container by
// loadView, so their settings and the button state hold even before the view loads.
RenameViewController::RenameViewController(const QString& name, const QString& description,
    const std::optional<QString>& information, int maxLength, bool allowsAnyText,
    Completion completion, QObject* parent)
    : ViewController(parent)
    , m_name(name)
    , m_information(information)
    , m_completion(std::move(completion))
    , m_toolbar(new Toolbar(false))
    , m_descriptionTextField(makeLabel())
    , m_nameTextField(new FocusTextField)
{
    m_descriptionTextField->setTextInteractionFlags(Qt::NoTextInteraction);
    m_descriptionTextField->setFont(systemFont(13));
    m_descriptionTextField->setTextColor(Colors::labelColor());
    m_descriptionTextField->setPlainText(description);

    m_nameTextField->setObjectName(QStringLiteral("nameTextField"));
    m_nameTextField->setTextColor(Colors::labelColor());
    m_nameTextField->setFont(systemFont(13));
    m_nameTextField->setPlaceholderText(QStringLiteral("Name"));
    m_nameTextField->setTitleMargin(6);
    m_nameTextField->setFocused(true);
    // The formatter counts UTF-16 units and never splits a surrogate pair.
    if (!allowsAnyText)
        TextFormatterBinding::attach(m_nameTextField,
            std::make_shared<TextFormatter>(
                TextFormatter::Format(std::nullopt, QString(), maxLength)));
    m_nameTextField->setText(name);

    // setText above has already emitted textChanged before this connection exists, so the explicit
    // call below gives the starting state; an empty starting name leaves Rename disabled.
    connect(
        m_nameTextField, &QLineEdit::textChanged, this, &RenameViewController::updateSubmitButton);
    updateSubmitButton();
}

QWidget* RenameViewController::loadView()
{
    Box::Style style;
    style.fillColor = Colors::sheetBackgroundColor();
    style.hasContentView = true;
    auto* box = makeBox(style);
    box->setObjectName(QStringLiteral("renameSheet"));
    // The box's width is fixed from the class's width of 400, converted from points.
    box->setFixedWidth(ptInt(width));

    m_toolbar->submitButton()->setTitle(QStringLiteral("Rename"));
    connect(
        m_toolbar->submitButton(), &QAbstractButton::clicked, this, &RenameViewController::submit);
    connect(
        m_toolbar->cancelButton(), &QAbstractButton::clicked, this, &RenameViewController::cancel);

    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("renameContainer"));
    auto* anchors = new AnchorLayout(container);
    // Reparenting moves the fields made in the constructor into the container, where the anchor
    // layout arranges them.
    m_descriptionTextField->setParent(container);
    m_nameTextField->setParent(container);
    anchors->pin(m_descriptionTextField, Qt::TopEdge, ptInsets(18, 0, 0, 0));
    anchors->center(m_descriptionTextField, Qt::Horizontal);
    anchors->bound(m_descriptionTextField, Qt::Horizontal, std::nullopt, pt(width));
    anchors->attach(m_nameTextField, AnchorLayout::Edge::top, m_descriptionTextField,
        AnchorLayout::Edge::bottom, pt(16));
    anchors->center(m_nameTextField, Qt::Horizontal);
    anchors->setSize(m_nameTextField, ptSizeF(180, 30));
    // The bottom of the vertical chain is set once: by the note when there is one (18 below it, 30
    // on either side), else by the name field 19 above the bottom.
    if (m_information) {
        auto* note = makeLabel(container);
        note->setObjectName(QStringLiteral("renameNote"));
        note->setTextInteractionFlags(Qt::NoTextInteraction);
        note->setFont(systemFont(12));
        note->setTextColor(Colors::labelColor());
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        note->setPlainText(*m_information);
        anchors->attach(
            note, AnchorLayout::Edge::top, m_nameTextField, AnchorLayout::Edge::bottom, pt(16));
        anchors->pin(note, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge, ptInsets(0, 30, 18, 30));
    } else {
        anchors->pin(m_nameTextField, Qt::BottomEdge, ptInsets(0, 0, 19, 0));
    }

    // The container sits above the toolbar, with no margin or gap between them.
    auto* column = new QVBoxLayout(box->contentView());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(container);
    column->addWidget(m_toolbar);
    return box;
}

void RenameViewController::viewDidAppear()
{
    // Focus is requested once the sheet is on screen, when the field belongs to a shown window.
    m_nameTextField->setFocus(Qt::OtherFocusReason);
}

void RenameViewController::updateSubmitButton()
{
    // Whitespace alone counts as blank, matching the trim in submit.
    m_toolbar->submitButton()->setEnabled(!m_nameTextField->text().trimmed().isEmpty());
}

void RenameViewController::submit()
{
    // submit is public and can run while the button is disabled, so a blank name is rejected here
    // too.
    const QString name = m_nameTextField->text().trimmed();
    if (name.isEmpty())
        return;
    // An unchanged name counts as cancel: with a name of "Home", typing " Home " trims to "Home"
    // and yields cancel.
    finish(name == m_name ? Response::cancel() : Response::rename(name));
}

void RenameViewController::cancel()
{
    finish(Response::cancel());
}

void RenameViewController::finish(const Response& response)
{
    // At most once, whatever is clicked afterwards.
    if (auto completion = std::exchange(m_completion, nullptr))
        completion(response);
    // dismiss runs on every call, even after the completion has already been used.
    dismiss();
}

} // namespace Moxary
