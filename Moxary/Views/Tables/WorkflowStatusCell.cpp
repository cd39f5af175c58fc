/*
 * Builds a workflow status row from overlapping layouts in one grid cell. At the bottom is a
 * pressed-look background, then a row of name field, count label and hidden remove button. Above
 * that sit two left-pinned layers for the colour palette and its swatch, with the swatch raised
 * last so it lies on top. The cell holds the status it shows and its clicked, focused and editing
 * flags; only setClicked changes what is drawn, by showing or hiding the background.
 */
#include "WorkflowStatusCell.h"

#include <Moxary/Foundation/TextFormatter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ColorPicker.h>
#include <Moxary/Views/Controls/ColorPickerButton.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Text/CharacterLimits.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Text/TextFormatterBinding.h>

#include <Quendle/WorkflowStatus.h>

#include <QGridLayout>
#include <QHBoxLayout>

namespace Moxary {

namespace {

constexpr qreal swatchSide = 20;

} // namespace

WorkflowStatusCell::WorkflowStatusCell(
    std::shared_ptr<const Quendle::WorkflowStatus> workflowStatus, QWidget* parent)
    : QWidget(parent)
    , m_workflowStatus(std::move(workflowStatus))
{
    setObjectName(QStringLiteral("WorkflowStatusCell"));

    // The swatch is disabled, 20 points square, and starts with a default ColorRef.
    m_colorPickerButton = new ColorPickerButton(ColorRef(), std::nullopt, 2, this);
    m_colorPickerButton->setEnabled(false);
    m_colorPickerButton->setFixedSize(ptSize(swatchSide, swatchSide));

    std::vector<ColorRef> palette;
    // Each palette colour is wrapped as a ColorRef for the picker.
    for (const QColor& color : Colors::paletteColors())
        palette.emplace_back(color);
    m_colorPicker = new ColorPicker(std::move(palette), Colors::backgroundColor(), std::nullopt,
        false, pt(22), pt(22), ptSizeF(16, 16), this);

    m_nameTextField = new FocusTextField(this);
    m_nameTextField->setFont(systemFont(13));
    // The formatter caps the name at the workflowStatusName limit: the service's count when a
    // configuration with counts is loaded, otherwise 20 characters.
    TextFormatterBinding::attach(m_nameTextField,
        std::make_shared<TextFormatter>(TextFormatter::Format(std::nullopt, QString(),
            CharacterLimits::limit(CharacterLimits::Kind::workflowStatusName))));
    // A null status leaves the field empty.
    if (m_workflowStatus)
        m_nameTextField->setText(QString::fromStdString(m_workflowStatus->name));

    auto* count = makeLabel(this);
    count->setTextInteractionFlags(Qt::NoTextInteraction);
    count->setFont(systemFont(13));
    count->setTextColor(Colors::secondaryLabelColor());
    m_countTextField = count;

    m_removeButton = new Button(Button::BackgroundStyle::clear(), Button::TitleStyle::standard(),
        Button::ImageStyle::secondary(), std::nullopt, this);
    m_removeButton->setImage(QStringLiteral("icRemove"));
    m_removeButton->hide();

    m_clickedBackgroundView
        = makeBox({ Colors::controlBackgroundColor(), Qt::transparent, false, 0, 0, 1 }, this);
    m_clickedBackgroundView->hide();
    // Lowered so it stays under the row's content in the shared cell.
    m_clickedBackgroundView->lower();

    // Layers: the pressed look under the row, the row, and the palette over the swatch it opens.
    auto* layers = new QGridLayout(this);
    layers->setContentsMargins(0, 0, 0, 0);
    layers->addWidget(m_clickedBackgroundView, 0, 0);
    auto* stack = new QHBoxLayout;
    stack->setSpacing(int(pt(6)));
    // The left inset of 36 clears the swatch, which spans 8 to 28 from the left edge, and leaves
    // an 8-point gap before the name.
    stack->setContentsMargins(ptInsets(0, 36, 0, 6));
    stack->addWidget(m_nameTextField, 1);
    stack->addWidget(m_countTextField);
    stack->addWidget(m_removeButton);
    layers->addLayout(stack, 0, 0);
    // The palette sits 7 from the left edge and the swatch 8, both centred vertically, over the row.
    const auto pinnedLeft = [&](QWidget* widget, qreal left) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(int(pt(left)), 0, 0, 0);
        row->addWidget(widget, 0, Qt::AlignVCenter);
        row->addStretch(1);
        layers->addLayout(row, 0, 0);
        widget->raise();
    };
    // Order matters: each call raises its widget, so the swatch, added second, lies above the
    // palette.
    pinnedLeft(m_colorPicker, 7);
    pinnedLeft(m_colorPickerButton, 8);
}

void WorkflowStatusCell::setClicked(bool clicked)
{
    m_clicked = clicked;
    m_clickedBackgroundView->setVisible(clicked);
}

} // namespace Moxary
