/*
 * Builds the buttons page as a two-column grid of captions and controls. It covers Button styles
 * and states, plus composite controls that sit in rows of their own, and ends with two hover
 * cards. The addWidget lambda owns the row counter, so entries appear in call order. The final row
 * and column stretches land just after the last entry.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/CheckBoxView.h>
#include <Moxary/Views/Controls/CompoundMenuButtonView.h>
#include <Moxary/Views/Controls/CursorButton.h>
#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Views/Controls/DragView.h>
#include <Moxary/Views/Controls/ExpandingButton.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Controls/ImportButton.h>
#include <Moxary/Views/Controls/PlusView.h>
#include <Moxary/Views/Controls/ResizeIndicatorView.h>
#include <Moxary/Views/Controls/VariableButton.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Variable.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

using Moxary::Button;

// A card whose fill shows whether the pointer rests on it.
class HoverCard : public Moxary::FocusView
{
public:
    HoverCard(std::optional<int> delay, QWidget* parent)
        : FocusView(parent)
    {
        setFocusDelay(delay);
        setFixedSize(140, 40);
        // Without this repaint, the fill would keep its old colour until something else updated
        // the card.
        connect(this, &FocusView::focusChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Accent fill while focused, control background otherwise.
        painter.setBrush((isFocused() ? Moxary::Colors::controlAccent()
                                      : Moxary::Colors::controlBackgroundColor())
                             .resolve());
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        painter.setPen(Moxary::Colors::labelColor().resolve());
        // Any delay, whatever its length, gives the "rest 1 s" label; the text matches the 1000
        // passed to the second card.
        painter.drawText(rect(), Qt::AlignCenter,
            focusDelay() ? QStringLiteral("hover, rest 1 s") : QStringLiteral("hover"));
    }
};

QWidget* buttons(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Each entry takes the next grid row: caption in column 0, widget left-aligned in column 1.
    auto addWidget = [&](const QString& caption, QWidget* widget) {
        grid->addWidget(Moxary::Gallery::caption(caption, page), row, 0);
        grid->addWidget(widget, row, 1, Qt::AlignLeft);
        ++row;
    };
    auto add = [&](const QString& caption, Button* button) { addWidget(caption, button); };
    // Builds a Button with the given styles and title. An image is set only when an image style is
    // given, and it is always the same chevron.
    auto make = [&](Button::BackgroundStyle background, Button::TitleStyle title,
                    std::optional<Button::ImageStyle> image, const QString& text) {
        auto* button = new Button(background, title, image, std::nullopt, page);
        button->setTitle(text);
        if (image)
            button->setImage(QStringLiteral("chevron.right"));
        return button;
    };
    add(QStringLiteral("accent / onAccent"),
        make(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent(), {},
            QStringLiteral("Save")));
    add(QStringLiteral("control / standard"),
        make(Button::BackgroundStyle::control(), Button::TitleStyle::standard(), {},
            QStringLiteral("Cancel")));
    // Same styles as the control row; only the title differs, with its asterisk-marked word.
    add(QStringLiteral("emphasis"),
        make(Button::BackgroundStyle::control(), Button::TitleStyle::standard(), {},
            QStringLiteral("Delete *all* versions")));
    add(QStringLiteral("icon and text"),
        make(Button::BackgroundStyle::control(), Button::TitleStyle::standard(),
            Button::ImageStyle { Button::ImageStyle::Kind::secondaryLabel, true },
            QStringLiteral("Next")));
    add(QStringLiteral("accentSmall / accent"),
        make(Button::BackgroundStyle::none(), Button::TitleStyle::accentSmall(),
            Button::ImageStyle::accent(), QStringLiteral("Open in Storybook")));
    auto* pressed = make(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent(), {},
        QStringLiteral("Pressed"));
    pressed->setDown(true);
    add(QStringLiteral("pressed"), pressed);
    auto* disabled = make(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent(), {},
        QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    add(QStringLiteral("disabled"), disabled);
    auto* bordered = make(Button::BackgroundStyle::clear(), Button::TitleStyle::standard(), {},
        QStringLiteral("Bordered"));
    // For the clear style, a separator-coloured border is set and background drawing is switched
    // on.
    bordered->setBorderColor(Moxary::ColorRef(Moxary::Colors::separatorColor()));
    bordered->setDrawsBackground(true);
    add(QStringLiteral("border"), bordered);
    auto* highlighted = make(Button::BackgroundStyle::none(), Button::TitleStyle::standard(), {},
        QStringLiteral("Find the match"));
    // Taken as start 9 and length 5, the range covers "match" in "Find the match".
    highlighted->setTitleHighlightRanges({ { 9, 5 } });
    add(QStringLiteral("highlight ranges"), highlighted);
    auto* splitLeft = make(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent(), {},
        QStringLiteral("Left"));
    // Only the left corners are rounded, at radius 6, as for the left half of a split control.
    splitLeft->setRoundedCorners(Moxary::ButtonCorners::left);
    splitLeft->setCornerRadius(6);
    add(QStringLiteral("left corners"), splitLeft);
    auto* defaultButton = make(Button::BackgroundStyle::control(), Button::TitleStyle::standard(),
        {}, QStringLiteral("Default"));
    defaultButton->setDefault(true);
    add(QStringLiteral("default button"), defaultButton);
    auto* plain = Button::makePlainButton(3, page);
    plain->setTitle(QStringLiteral("Plain"));
    plain->setImage(QStringLiteral("chevron.right"));
    add(QStringLiteral("plain"), plain);
    // A dropdown-looking button: chevron on the left, a secondary chevron-down image whose space
    // is reserved, and a minimum size of 154 by 30.
    auto* expanding = new Moxary::ExpandingButton(page);
    expanding->applyDropdownLook(QStringLiteral("chevron.right"), std::nullopt);
    expanding->setImagePosition(Button::ImagePosition::left);
    expanding->setTitle(QStringLiteral("Components"));
    expanding->setMinSize({ 154, 30 });
    expanding->setSecondaryImage(QStringLiteral("icChevronDown"));
    expanding->reserveSecondaryImageSpace();
    addWidget(QStringLiteral("expanding"), expanding);
    auto* dots = new QWidget(page);
    auto* dotRow = new QHBoxLayout(dots);
    dotRow->setContentsMargins(0, 0, 0, 0);
    const Moxary::DottedButton::Style styles[]
        = { Moxary::DottedButton::Style::smaller(), Moxary::DottedButton::Style::small(),
              Moxary::DottedButton::Style::medium(), Moxary::DottedButton::Style::big(100) };
    for (const auto& style : styles) {
        auto* dotted = new Moxary::DottedButton(dots);
        dotted->setStyle(style);
        // Each dot style takes the palette colour one past its kind's index, so the colours follow
        // the style kinds.
        dotted->setColor(Moxary::ColorRef(Moxary::Colors::paletteColors().at(int(style.kind) + 1)));
        dotted->setTitle(QStringLiteral("In review"));
        dotRow->addWidget(dotted);
    }
    // A medium dot in the first palette colour with its title hidden, beside the titled ones.
    auto* dotOnly = new Moxary::DottedButton(dots);
    dotOnly->setStyle(Moxary::DottedButton::Style::medium());
    dotOnly->setColor(Moxary::ColorRef(Moxary::Colors::paletteColors().front()));
    dotOnly->setHideTitle(true);
    dotRow->addWidget(dotOnly);
    addWidget(QStringLiteral("dotted"), dots);
    auto* imports = new QWidget(page);
    auto* importRow = new QHBoxLayout(imports);
    importRow->setContentsMargins(0, 0, 0, 0);
    // Progress at nothing, a quarter, 0.7 and complete; only the 0.7 one is also marked failed.
    for (const double fraction : { 0.0, 0.25, 0.7, 1.0 }) {
        auto* progress = new Moxary::ImportButton(imports);
        progress->setFixedSize(24, 24);
        progress->setFractionCompleted(fraction);
        progress->setFailed(fraction == 0.7);
        importRow->addWidget(progress);
    }
    addWidget(QStringLiteral("import"), imports);
    auto* cursor = new Moxary::CursorButton(page);
    cursor->setTitle(QStringLiteral("Write a reply…"));
    // A placeholder-like title in the tertiary label colour.
    cursor->setTitleColor(Moxary::Colors::tertiaryLabelColor());
    addWidget(QStringLiteral("cursor"), cursor);
    addWidget(QStringLiteral("checkbox"),
        new Moxary::CheckBoxView(QStringLiteral("Use rem units"), true, false, false, 0, 6, page));
    // The second checkbox flips all three booleans that the first one passes.
    addWidget(QStringLiteral("checkbox, trailing"),
        new Moxary::CheckBoxView(QStringLiteral("Secondary"), false, true, true, 0, 6, page));
    auto* plus = new Moxary::PlusView(true, page);
    plus->setText(QStringLiteral("+3"));
    addWidget(QStringLiteral("plus"), plus);
    auto* compound = new Moxary::CompoundMenuButtonView(page);
    // Only the action half is titled, and its left corners are rounded so it reads as one side of
    // a split button.
    compound->actionButton()->setTitle(QStringLiteral("New project"));
    compound->actionButton()->setRoundedCorners(Moxary::ButtonCorners::left);
    addWidget(QStringLiteral("split button"), compound);
    auto* handles = new QWidget(page);
    auto* handleRow = new QHBoxLayout(handles);
    handleRow->setContentsMargins(0, 0, 0, 0);
    // Two drag handles with different images, both in the secondary label colour, followed by a
    // horizontal and a vertical resize grip.
    handleRow->addWidget(new Moxary::DragView(QStringLiteral("icSectionDrag"),
        Moxary::ColorRef(Moxary::Colors::secondaryLabelColor()), handles));
    handleRow->addWidget(new Moxary::DragView(QStringLiteral("icSectionDragElevator"),
        Moxary::ColorRef(Moxary::Colors::secondaryLabelColor()), handles));
    for (const auto orientation : { Moxary::ResizeIndicatorView::Orientation::horizontal,
             Moxary::ResizeIndicatorView::Orientation::vertical }) {
        auto* grip = new Moxary::ResizeIndicatorView(orientation, handles);
        grip->setMagnification(2);
        // Constraints are updated after the magnification changes, so the sizeHint that is then
        // fixed already reflects the magnification of 2.
        grip->updateSizeConstraints();
        grip->setFixedSize(grip->sizeHint());
        handleRow->addWidget(grip);
    }
    handleRow->addStretch();
    addWidget(QStringLiteral("handles"), handles);
    // A number variable named Spacing/M with one mode whose value is 16, decoded from JSON into a
    // shared pointer.
    const auto variable = Quendle::decodeJson<std::shared_ptr<Quendle::Variable>>(
        R"({"sourceId":"V1","name":"Spacing/M","values":[{"modeId":"m","modeName":"Default","type":"number","value":16}]})");
    auto* variables = new QWidget(page);
    auto* variableRow = new QHBoxLayout(variables);
    variableRow->setContentsMargins(0, 0, 0, 0);
    // The splitted style gets the title "16" and has its popover button shown explicitly; the
    // compact one has no title.
    auto* splitted = new Moxary::VariableButton(variable, nullptr, QStringLiteral("16"),
        std::nullopt, Moxary::VariableButton::Style::splitted, variables);
    splitted->popoverButton()->show();
    variableRow->addWidget(splitted);
    variableRow->addWidget(new Moxary::VariableButton(variable, nullptr, std::nullopt, std::nullopt,
        Moxary::VariableButton::Style::compact, variables));
    variableRow->addStretch();
    addWidget(QStringLiteral("variables"), variables);
    // The hover cards share the next row: the immediate one in the caption column, the delayed one
    // beside it.
    grid->addWidget(new HoverCard(std::nullopt, page), row, 0);
    grid->addWidget(new HoverCard(1000, page), row, 1, Qt::AlignLeft);
    // Stretches below the last row and right of column 1 keep all entries packed top-left.
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(buttons, "Buttons and hover", buttons)
