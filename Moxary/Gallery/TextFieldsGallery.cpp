/*
 * Builds two gallery pages in form layouts, each row pairing a caption in the secondary label
 * colour with a sample field. One page shows the focus-field family in several setups plus a text
 * view. The other shows clickable, copy-on-click, address and overlay texts and an emphasis
 * sample. Both pages are a Page, which fills its background from a named colour each time it
 * paints. EmphasisSample turns asterisk markup into an attributed string and draws it through a
 * text document on every paint.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Foundation/AttributedString.h>
#include <Moxary/Foundation/TextFormatter.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Text/AttributedTextRendering.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/ClickToCopyTextField.h>
#include <Moxary/Views/Text/ExpandingFocusTextField.h>
#include <Moxary/Views/Text/FocusFieldStyle.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Text/OverlayTextField.h>
#include <Moxary/Views/Text/SecureFocusTextField.h>
#include <Moxary/Views/Text/TextFormatterBinding.h>
#include <Moxary/Views/Text/TextView.h>
#include <Moxary/Views/Text/URLTextField.h>
#include <Moxary/Views/Text/WrappingFocusTextField.h>

#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>

namespace {

using namespace Moxary;

// The page's background and captions follow the appearance, like the application's windows.
class Page : public QWidget
{
public:
    explicit Page(QWidget* parent)
        : QWidget(parent)
    { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is resolved at every paint, so a change of appearance is picked up at the
        // next repaint.
        painter.fillRect(rect(), Colors::backgroundColor().resolve());
    }
};

// Text with asterisk emphasis, drawn from the attributed value as a controller would hand it over.
class EmphasisSample : public QWidget
{
public:
    explicit EmphasisSample(QWidget* parent)
        : QWidget(parent)
    {
        setMinimumSize(260, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        TextAttributes attributes;
        attributes.foregroundColor = Colors::labelColor().resolve();
        const auto text = AttributedString::fromAsteriskMarkup(
            QStringLiteral("Export *3 screens* to *Moxary*"), font(), attributes, QFont::Bold);
        QTextDocument document;
        // A zero margin puts the text at the widget's top-left corner.
        document.setDocumentMargin(0);
        AttributedTextRendering::setContents(document, text);
        QPainter painter(this);
        document.drawContents(&painter);
    }
};

QWidget* sectionCaption(const QString& text, QWidget* parent)
{
    return Gallery::caption(text, parent, Colors::secondaryLabelColor());
}

QWidget* textFields(QWidget* parent)
{
    auto* page = new Page(parent);
    auto* form = new QFormLayout(page);
    // Each form row pairs a caption in the secondary label colour with its field.
    auto add = [&](const QString& title, QWidget* field) {
        form->addRow(sectionCaption(title, page), field);
    };

    auto* plain = new FocusTextField(page);
    plain->setPlaceholderText(QStringLiteral("Name"));
    add(QStringLiteral("Focus field"), plain);

    auto* search = new FocusTextField(page);
    search->setImage(QStringLiteral("icSearch"));
    search->setImageColor(Colors::secondaryLabelColor());
    search->setPlaceholderText(QStringLiteral("Find a component"));
    search->setFocused(true);
    search->setTintColor(Colors::controlAccent());
    search->setMinimumHeight(28);
    add(QStringLiteral("Search"), search);

    auto* message = new FocusTextField(page);
    message->setText(QStringLiteral("Fix the header spacing"));
    message->setFocused(true);
    auto* counter = new QLabel(QStringLiteral("22/1024"));
    counter->setTextFormat(Qt::PlainText);
    FocusFieldStyle::setTextColor(counter, Colors::tertiaryLabelColor());
    // The counter label sits at the field's right, in the tertiary label colour.
    message->setRightAccessoryView(counter);
    add(QStringLiteral("With accessory"), message);

    auto* hex = new FocusTextField(page);
    hex->setFocused(true);
    TextFormatterBinding::attach(
        hex, std::make_shared<TextFormatter>(TextFormatter::Format::hexadecimalColor()));
    hex->setText(QStringLiteral("#ff8800"));
    add(QStringLiteral("Hexadecimal"), hex);

    auto* expanding = new ExpandingFocusTextField(page);
    expanding->setText(QStringLiteral("Primary colours"));
    // Read as start and length, the range 8, 7 covers "colours" in "Primary colours".
    expanding->setClickableRanges({ { 8, 7 } });
    expanding->setClickable(true);
    add(QStringLiteral("Expanding"), expanding);

    auto* wrapping = new WrappingFocusTextField(page);
    wrapping->setMargins(6, 6, 6);
    wrapping->setMinimumHeight(60);
    wrapping->setFocused(true);
    wrapping->setPlainText(QStringLiteral(
        "A styleguide description that wraps over several lines as the field grows downwards."));
    add(QStringLiteral("Wrapping"), wrapping);

    auto* password = new SecureFocusTextField(page);
    password->setTitleMargin(6);
    password->setFocused(true);
    password->setPlaceholderText(QStringLiteral("password"));
    password->setText(QStringLiteral("hunter2"));
    add(QStringLiteral("Password"), password);

    auto* view = new TextView(page);
    view->setPlaceholderText(QStringLiteral("Enter a commit message (Optional)"));
    view->setFormatter(
        std::make_shared<TextFormatter>(TextFormatter::Format(std::nullopt, QString(), 1024)));
    view->setFixedHeight(48);
    add(QStringLiteral("Text view"), view);
    return page;
}

QWidget* clickableTexts(QWidget* parent)
{
    auto* page = new Page(parent);
    auto* form = new QFormLayout(page);
    auto add = [&](const QString& title, QWidget* field) {
        form->addRow(sectionCaption(title, page), field);
    };

    auto* learnMore = new ClickTextField(QStringLiteral("Learn more"), page);
    learnMore->setTextColor(Colors::controlAccent());
    learnMore->updateUnderline(true);
    add(QStringLiteral("Link"), learnMore);

    auto* guide = new ClickTextField(QStringLiteral("Read the guide"), page);
    // Read as start and length, 9, 5 makes only "guide" clickable in "Read the guide".
    guide->setClickableRange(TextRange { 9, 5 });
    add(QStringLiteral("Range link"), guide);

    auto* key = new ClickToCopyTextField(QStringLiteral("JBSWY3DPEHPK3PXP"), page);
    FocusFieldStyle::setTextColor(key, Colors::labelColor());
    add(QStringLiteral("Click to copy"), key);

    auto* address = new URLTextField(page);
    address->setText(QStringLiteral("https://example.com/screens/42"));
    FocusFieldStyle::setTextColor(address, Colors::labelColor());
    QPalette palette = address->palette();
    // Base is the role text-entry widgets fill behind their text; making it transparent lets the
    // page's background show through.
    palette.setColor(QPalette::Base, Qt::transparent);
    address->setPalette(palette);
    add(QStringLiteral("Address"), address);

    auto* overlay = new OverlayTextField(QStringLiteral("Reopen"), page);
    FocusFieldStyle::setTextColor(overlay, Colors::secondaryLabelColor());
    add(QStringLiteral("Overlay"), overlay);

    add(QStringLiteral("Emphasis"), new EmphasisSample(page));
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(textFields, "Text fields", textFields)
MOXARY_GALLERY_SECTION(clickableTexts, "Clickable texts", clickableTexts)
