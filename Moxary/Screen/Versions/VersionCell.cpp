/*
 * Draws and runs one row of the versions sidebar: a left timeline column with a dot in the
 * version's label color and a color picker over it, then either the creator's avatar and name or
 * only the time, the commit message, and menu and edit buttons shown while the row has focus.
 * `configure` fills the row from a version and always leaves it in display mode, while
 * `beginEditing`, `post`, `endEditing` and the Escape key move it between display and edit modes.
 * Edits, committed messages, menu choices and picked colors are not applied here but passed to the
 * delegate, which also supplies the signed-in user and compact state that the `VersionCellRules`
 * permission checks read. The static `rowHeight` measures text with the same font so that heights
 * match what the row lays out.
 */
#include "VersionCell.h"

#include "VersionCellRules.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Foundation/DateFormatter.h>
#include <Moxary/Views/Controls/ColorPicker.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Menus/MenuItem.h>
#include <Moxary/Views/Text/CharacterLimits.h>
#include <Moxary/Views/Text/TextView.h>
#include <Quendle/Barrel.h>
#include <Quendle/Color.h>
#include <Quendle/Commit.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPointer>
#include <QSignalBlocker>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>

#include <chrono>
#include <cmath>

namespace Moxary {

namespace {

// Width of the left timeline column; the dot, the connecting lines and the color picker are
// centered in it.
constexpr int columnWidth = 42;
constexpr int margin = 12;

const QString copyWebLinkTitle = QStringLiteral("Copy Version Web Link");
const QString copyAppURITitle = QStringLiteral("Copy Version App URI");
const QString deleteVersionTitle = QStringLiteral("Delete Version");

QFont messageFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    return font;
}

QPushButton* makeFlatButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// "Anonymous" when there is no creator or the creator has no username. When the creator is the
// signed-in user, that user's own record supplies the name. An empty full name falls back to the
// email.
QString displayName(const Quendle::Version& version, const Quendle::User* signedInUser)
{
    const auto& creator = version.creator();
    if (!creator || !creator->username)
        return QStringLiteral("Anonymous");
    const Quendle::User& shown
        = signedInUser && signedInUser->identifier == creator->identifier ? *signedInUser : *creator;
    if (shown.fullName && !shown.fullName->empty())
        return QString::fromStdString(*shown.fullName);
    return QString::fromStdString(shown.email);
}

// Width is clamped to at least 1 so that a zero-width row still lays out. With formatted text, a
// height of 46.8 at 15.6 line spacing counts as 3 lines and returns 48.
double measuredHeight(const QString& text, bool isPlain, double width)
{
    QTextDocument document;
    document.setDefaultFont(messageFont());
    document.setDocumentMargin(0);
    document.setTextWidth(std::max(1.0, width));
    document.setPlainText(text);
    // Formatted text is laid out with a fixed 16-point line.
    if (!isPlain)
        return std::ceil(document.documentLayout()->documentSize().height()
            / QFontMetricsF(messageFont()).lineSpacing() * 16);
    return std::ceil(document.size().height());
}

} // namespace

VersionCell::VersionCell(std::shared_ptr<Quendle::Version> version, QWidget* parent)
    : QWidget(parent)
    , m_version(std::move(version))
{
    // Click focus lets a click on the row give it focus, which `FocusView::focusChanged` turns
    // into showing or hiding the buttons.
    setObjectName(QStringLiteral("VersionCell"));
    setFocusPolicy(Qt::ClickFocus);
    std::vector<ColorRef> palette = ColorPicker::sevenColorPalette();
    m_colorPicker = new ColorPicker(palette, Colors::backgroundColor(), std::nullopt, false, 22, 22,
        QSizeF(16, 16), this);
    m_content = new FocusView(this);
    m_avatarView = new UserImageView(false, m_content);
    m_avatarView->setObjectName(QStringLiteral("avatar"));
    m_avatarView->setFixedSize(24, 24);
    m_nameLabel = new QLabel(m_content);
    m_nameLabel->setTextFormat(Qt::PlainText);
    QFont nameFont = messageFont();
    nameFont.setWeight(QFont::Medium);
    m_nameLabel->setFont(nameFont);
    m_dateLabel = new QLabel(m_content);
    m_dateLabel->setTextFormat(Qt::PlainText);
    m_messageTextView = new TextView(m_content);
    m_messageTextView->setFrameShape(QFrame::NoFrame);
    m_messageTextView->setAcceptRichText(false);
    m_messageTextView->setFont(messageFont());
    m_messageTextView->document()->setDocumentMargin(0);
    m_messageTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_messageTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_messageTextView->viewport()->setAutoFillBackground(false);
    m_messageTextView->setFormatter(std::make_shared<TextFormatter>(TextFormatter::Format(
        std::nullopt, QString(), CharacterLimits::limit(CharacterLimits::Kind::versionCommitMessage))));
    // The filter catches Escape, Tab and Ctrl+Return before the editor sees them.
    m_messageTextView->installEventFilter(this);
    m_letterCountLabel = new QLabel(m_content);
    auto* edit = makeFlatButton(QStringLiteral("✎"), m_content);
    auto* menu = makeFlatButton(QStringLiteral("⋯"), m_content);
    auto* prompt = makeFlatButton(QStringLiteral("ENTER COMMIT MESSAGE"), m_content);
    auto* postButton = makeFlatButton(QStringLiteral("Post"), m_content);
    m_editButton = edit;
    m_menuButton = menu;
    m_promptButton = prompt;
    prompt->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0; border: none; }"));
    m_postButton = postButton;
    connect(edit, &QPushButton::clicked, this, &VersionCell::beginEditing);
    connect(prompt, &QPushButton::clicked, this, &VersionCell::beginEditing);
    connect(postButton, &QPushButton::clicked, this, &VersionCell::post);
    connect(menu, &QPushButton::clicked, this, &VersionCell::showMenu);
    connect(m_content, &FocusView::focusChanged, this, &VersionCell::updateAccessories);
    // Only typing in edit mode counts. Text loaded under a signal blocker, or typed while not
    // editing, reaches neither the counter nor the delegate.
    connect(m_messageTextView, &TextView::textChanged, this, [this] {
        if (m_mode != Mode::edit)
            return;
        updateLetterCount();
        if (m_delegate)
            m_delegate->versionCellDidChangeMessage(*this, m_messageTextView->toPlainText());
    });
    connect(m_messageTextView, &TextView::didResignFirstResponder, this, [this] {
        // Every way out of the editor ends the edit once.
        if (m_isEditing)
            endEditing();
    });
    connect(m_messageTextView, &TextView::didClick, this, [this] {
        if (m_delegate)
            m_delegate->versionCellDidClickMessage(*this);
    });
    connect(m_colorPicker, &ColorPicker::colorSelected, this,
        [this](const ColorRef& color) { didSelectColor(color.resolve()); });
    // Keeps the picker above the content view that is created after it.
    m_colorPicker->raise();
    // Starts with the profile shown and no line above the dot. The owner calls `configure` again
    // with the real values.
    configure(m_version, true, false);
}

VersionCell::~VersionCell() = default;

const Quendle::User* VersionCell::signedInUser() const
{
    return m_delegate ? m_delegate->signedInUser() : nullptr;
}

QString VersionCell::storedMessage() const
{
    // Empty when the rules find no message, so a missing commit never gets dereferenced.
    return VersionCellRules::hasMessage(*m_version)
        ? QString::fromStdString(*m_version->commit()->message)
        : QString();
}

QColor VersionCell::defaultLabelColor() { return QColor(254, 207, 51); }

QColor VersionCell::labelColor(const Quendle::Version& version)
{
    // A commit color wins. Otherwise versions with a creator get the default yellow and those
    // without one get the secondary label color.
    if (version.commit() && version.commit()->color) {
        const auto& color = *version.commit()->color;
        return QColor::fromRgbF(float(color.red() / 255), float(color.green() / 255),
            float(color.blue() / 255), float(std::clamp(color.alpha(), 0.0, 1.0)));
    }
    return version.creator() ? defaultLabelColor() : Colors::secondaryLabelColor().resolve();
}

void VersionCell::configure(std::shared_ptr<Quendle::Version> version, bool displaysProfile, bool hasPrevious)
{
    // A null version keeps the current one, which the constructor relies on.
    if (version)
        m_version = std::move(version);
    // Reconfiguring drops any edit in progress and reloads the stored message. The row always
    // returns to display mode below.
    m_isEditing = false;
    m_message = storedMessage();
    m_displaysProfile = displaysProfile;
    m_hasPrevious = hasPrevious;
    m_avatarView->setVisible(displaysProfile);
    m_nameLabel->setVisible(displaysProfile);
    if (displaysProfile) {
        const auto& creator = m_version->creator();
        const QString name = displayName(*m_version, signedInUser());
        m_nameLabel->setText(name);
        // The creator's own picture or emoji avatar, also for a creator without a username.
        m_avatarView->setUser(creator ? std::optional<Quendle::User>(*creator) : std::nullopt);
        m_nameLabel->setCursor(creator && creator->username ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else {
        m_avatarView->setUser(std::nullopt);
        m_avatarView->setSource(UserImageView::Emoji { QStringLiteral("\U0001F573") });
        m_avatarView->reloadImage();
        m_nameLabel->clear();
    }
    m_labelColor = labelColor(*m_version);
    m_colorPicker->setSelectedColor(ColorRef(m_labelColor));
    m_colorPicker->setExpansionAllowed(shouldExpandColorPicker());
    m_postButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 8px; padding: 0 8px; }")
                                    .arg(m_labelColor.name(QColor::HexArgb)));
    // The placeholder depends on the version and on the signed-in user, so it is recomputed on
    // each configure.
    m_messageTextView->setPlaceholderText(VersionCellRules::emptyMessageText(*m_version, signedInUser()));
    m_messageTextView->setPlainText(m_message);
    // The version's time point is converted to milliseconds since the epoch for QDateTime before
    // being formatted as a short time.
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_version->createDate().time_since_epoch());
    m_dateLabel->setText(DateFormatter::shortTime().string(QDateTime::fromMSecsSinceEpoch(since.count())));
    updateMode(Mode::display);
    updateLetterCount();
    layoutContent();
    update();
}

double VersionCell::rowHeight(const Quendle::Version& version, const std::optional<QString>& editedMessage,
    double width, bool displaysProfile, const Quendle::User* signedInUser)
{
    // The barrel argument of the measuring callback is ignored; only the text, its format and the
    // width decide the height.
    return VersionCellRules::rowHeight(version, editedMessage, width, displaysProfile, signedInUser,
        [](const QString& text, const Quendle::Barrel*, bool isPlain, double textWidth) {
            return measuredHeight(text, isPlain, textWidth);
        });
}

void VersionCell::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void VersionCell::beginEditing()
{
    {
        // Loads the stored text without emitting `textChanged`, so the reload is not reported as
        // an edit.
        const QSignalBlocker quiet(m_messageTextView);
        m_messageTextView->setPlainText(storedMessage());
    }
    m_isEditing = true;
    updateMode(Mode::edit);
    if (m_delegate)
        m_delegate->versionCellDidBeginEditing(*this);
}

void VersionCell::post()
{
    // Ctrl+Return and the Post button do nothing outside edit mode.
    if (m_mode != Mode::edit)
        return;
    // Display mode moves focus off the editor, and that focus change may already end the edit. The
    // `m_isEditing` check keeps `endEditing` to one run.
    updateMode(Mode::display);
    if (m_isEditing)
        endEditing();
}

void VersionCell::endEditing()
{
    // Cleared first so that the focus change inside `updateMode` below cannot run this again.
    m_isEditing = false;
    const QString text = m_messageTextView->toPlainText().trimmed();
    // The text is compared trimmed against the message loaded at configure time. Only a real
    // change is sent with `versionCellCommitMessage`, and that happens after
    // `versionCellDidEndEditing`.
    if (text == m_message) {
        if (m_delegate)
            m_delegate->versionCellDidEndEditing(*this);
    } else if (m_delegate) {
        m_delegate->versionCellDidEndEditing(*this);
        m_delegate->versionCellCommitMessage(*this, text);
    }
    {
        const QSignalBlocker quiet(m_messageTextView);
        // Shows the trimmed text the delegate received, without firing `textChanged`.
        m_messageTextView->setPlainText(text);
    }
    updateMode(Mode::display);
    updateLetterCount();
}

void VersionCell::updateMode(Mode mode)
{
    m_mode = mode;
    const bool editing = mode == Mode::edit;
    m_messageTextView->setReadOnly(!editing);
    // Display mode keeps the text selectable and its links clickable but not editable.
    m_messageTextView->setTextInteractionFlags(editing
            ? Qt::TextEditorInteraction
            : Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    m_postButton->setVisible(editing);
    m_letterCountLabel->setVisible(editing);
    if (editing) {
        m_promptButton->hide();
        const QSignalBlocker quiet(m_messageTextView);
        // Edit mode always starts from the message loaded at configure time.
        m_messageTextView->setPlainText(m_message);
        m_messageTextView->setFocus(Qt::OtherFocusReason);
    } else {
        // Moves focus from the editor to the row so the row keeps focus and its buttons stay
        // visible.
        if (m_messageTextView->hasFocus())
            setFocus(Qt::OtherFocusReason);
        // The prompt appears only for a version with no message whose message the signed-in user
        // may edit.
        m_promptButton->setVisible(!VersionCellRules::hasMessage(*m_version)
            && VersionCellRules::isCommitMessageEditable(*m_version, signedInUser()));
    }
    updateAccessories(m_content->isFocused());
    layoutContent();
}

void VersionCell::updateAccessories(bool isFocused)
{
    const bool display = m_mode == Mode::display;
    // With edit rights, both buttons appear only while focused in display mode, and the edit
    // button also needs an existing message, since empty ones use the prompt. Without edit rights,
    // the menu still shows whenever the row has focus.
    if (VersionCellRules::mayEditCommitMessages(*m_version, signedInUser())) {
        m_menuButton->setVisible(isFocused && display);
        m_editButton->setVisible(isFocused && display && VersionCellRules::hasMessage(*m_version)
            && VersionCellRules::isCommitMessageEditable(*m_version, signedInUser()));
    } else {
        m_editButton->hide();
        m_menuButton->setVisible(isFocused);
    }
    // The date hides only when the row has focus and also shows the profile line.
    m_dateLabel->setVisible(!(isFocused && m_displaysProfile));
}

void VersionCell::updateLetterCount()
{
    const auto limit = CharacterLimits::limit(CharacterLimits::Kind::versionCommitMessage);
    // Shows the characters left. With a limit of 280 and 30 characters typed, it reads 250.
    m_letterCountLabel->setText(QString::number(limit - m_messageTextView->toPlainText().size()));
}

std::vector<MenuItem> VersionCell::menuItems() const
{
    std::vector<MenuItem> items { MenuItem::item(copyWebLinkTitle), MenuItem::item(copyAppURITitle) };
    const auto collection = m_version->collection();
    if (!collection || !VersionCellRules::mayEditCommitMessages(*m_version, signedInUser()))
        return items;
    const auto& versions = collection->versions();
    // One loaded version of several counted: deleting it here would take the whole screen.
    if (versions && versions->size() == 1 && collection->versionCount() != 1)
        return items;
    items.push_back(MenuItem::separator());
    items.push_back(MenuItem::item(deleteVersionTitle));
    return items;
}

void VersionCell::handleMenuItem(int index)
{
    // The list is rebuilt and matched by title, so the index maps back to the item shown. The
    // separator matches no title, and out-of-range indexes are ignored.
    const auto items = menuItems();
    if (index < 0 || index >= int(items.size()) || !m_delegate)
        return;
    if (items[index] == MenuItem::item(copyWebLinkTitle))
        m_delegate->versionCellCopyWebLink(*this);
    else if (items[index] == MenuItem::item(copyAppURITitle))
        m_delegate->versionCellCopyAppURI(*this);
    else if (items[index] == MenuItem::item(deleteVersionTitle))
        m_delegate->versionCellDeleteVersion(*this);
}

void VersionCell::showMenu()
{
    // The controller is kept in a member so that it stays alive while the menu is open.
    m_menu = std::make_unique<MenuController>(menuItems());
    // The callback may run after the row is gone. The guarded pointer turns that case into a
    // no-op.
    QPointer<VersionCell> guard(this);
    // Right-aligns the menu with the button and places it 8 pixels below it.
    m_menu->popUp(QPoint(m_menuButton->width() - m_menu->menu()->sizeHint().width(), m_menuButton->height() + 8),
        m_menuButton, this, [guard](int index, auto) {
            if (guard)
                guard->handleMenuItem(index);
        });
}

bool VersionCell::shouldExpandColorPicker() const
{
    // Picking a color needs permission, and the picker never expands in the compact sidebar. A row
    // with no delegate counts as not compact.
    return VersionCellRules::maySetVersionColor(*m_version, signedInUser())
        && (!m_delegate || !m_delegate->isCompact());
}

void VersionCell::didSelectColor(const QColor& color)
{
    if (!m_delegate)
        return;
    // Converts 0..1 components to 0..255. For example, 0.5 becomes 127.5 and rounds to 128. Alpha
    // stays in the 0..1 range.
    const auto component = [](float value) { return std::round(double(value) * 255); };
    // The color gets a local identifier, so it goes to the delegate as a new value.
    auto picked = std::make_shared<Quendle::Color>(Quendle::Identifier::local(), std::nullopt,
        std::nullopt, component(color.redF()), component(color.greenF()), component(color.blueF()),
        color.alphaF());
    m_delegate->versionCellPickColor(*this, picked);
}

bool VersionCell::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the message editor during edit mode are handled. Everything else gets
    // the default handling.
    if (watched != m_messageTextView || event->type() != QEvent::KeyPress || m_mode != Mode::edit)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        // Discards the edit: the focus change below must not save what was typed.
        m_isEditing = false;
        {
            // Restores the loaded message silently, so the discarded text never reaches the
            // delegate.
            const QSignalBlocker quiet(m_messageTextView);
            m_messageTextView->setPlainText(m_message);
        }
        updateMode(Mode::display);
        updateLetterCount();
        if (m_delegate)
            m_delegate->versionCellDidEndEditing(*this);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab is swallowed, so it neither inserts a tab nor moves focus out of the editor.
        QApplication::beep();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The keypad flag is masked off, so Ctrl with either Enter key posts. Plain Return, or
        // Return with other modifiers, falls through and inserts a line break.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            post();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void VersionCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void VersionCell::layoutContent()
{
    const int w = width();
    const int h = height();
    // The content view fills everything to the right of the timeline column.
    m_content->setGeometry(columnWidth, 0, std::max(0, w - columnWidth), h);
    const int cw = m_content->width();
    // Horizontally, (42 - 22) / 2 = 10 centers the picker in the column. Vertically it starts at
    // 13, so its 22-pixel height centers on y 24, where `paintEvent` draws the dot.
    m_colorPicker->setGeometry((columnWidth - 22) / 2, 18 + 6 - 11, m_colorPicker->sizeHint().width(), 22);
    int messageTop = 0;
    const int dateWidth = m_dateLabel->sizeHint().width();
    if (m_displaysProfile) {
        m_avatarView->setGeometry(margin, margin, 24, 24);
        const int nameLeft = margin + 24 + 8;
        // The name is clipped so that the date and an 8-pixel gap still fit before the right
        // margin. The width never goes below 0.
        const int nameWidth = std::max(0, std::min(m_nameLabel->sizeHint().width(), cw - nameLeft - margin - dateWidth - 8));
        m_nameLabel->setGeometry(nameLeft, margin + 12 - 9, nameWidth, 18);
        m_dateLabel->setGeometry(nameLeft + nameWidth + 8, margin + 12 - 8, dateWidth, 15);
        // The message starts below the avatar: 12 + 24 + 8 = 44. Without the profile it starts at
        // 16 + 15 + 6 = 37.
        messageTop = margin + 24 + 8;
    } else {
        m_dateLabel->setGeometry(margin, 16, dateWidth, 15);
        messageTop = 16 + 15 + 6;
    }
    // The 20-pixel buttons are centered vertically on the date label.
    const int buttonY = m_dateLabel->geometry().center().y() - 10;
    m_menuButton->setGeometry(cw - margin - 20, buttonY, 20, 20);
    m_editButton->setGeometry(cw - margin - 20 - 6 - 20, buttonY, 20, 20);
    // Reserves 10 more pixels at the bottom while the prompt button shows below the message.
    const int bottom = m_promptButton->isVisible() ? 46 : 36;
    m_messageTextView->setGeometry(margin, messageTop, std::max(0, cw - 2 * margin), std::max(0, h - messageTop - bottom));
    m_promptButton->setGeometry(margin, h - 24 - 16, std::max(0, cw - 2 * margin), 16);
    const int postWidth = m_postButton->sizeHint().width();
    // The post button and, to its left, the letter count sit 8 pixels above the bottom. Both are
    // hidden outside edit mode.
    m_postButton->setGeometry(cw - margin - postWidth, h - 8 - 16, postWidth, 16);
    const int countWidth = m_letterCountLabel->sizeHint().width();
    m_letterCountLabel->setGeometry(cw - margin - postWidth - 6 - countWidth, h - 8 - 16, countWidth, 16);
}

void VersionCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QColor tint = m_labelColor;
        tint.setAlphaF(0.15f);
        // The selection tint covers only the content area, leaving the timeline column untinted.
        painter.fillRect(QRect(columnWidth, 0, width() - columnWidth, height()), tint);
    }
    const int centerX = columnWidth / 2;
    const QColor line = Colors::separatorColor().resolve();
    if (m_hasPrevious)
        painter.fillRect(QRect(centerX, 0, 1, 18 - 6), line);
    // The line below starts at 36, just under the 11-pixel selected dot centered at 24, and runs
    // to the bottom.
    painter.fillRect(QRect(centerX, 18 + 12 + 6, 1, std::max(0, height() - 36)), line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_labelColor);
    if (m_selected) {
        // The selected dot is a ring: a radius-11 disc with a radius-4 center in the background
        // color. The half-pixel offset centers it on the 1-pixel line at x 21.
        painter.drawEllipse(QPointF(centerX + 0.5, 24), 11, 11);
        painter.setBrush(Colors::backgroundColor().resolve());
        painter.drawEllipse(QPointF(centerX + 0.5, 24), 4, 4);
    } else {
        painter.drawEllipse(QPointF(centerX + 0.5, 24), 6, 6);
    }
}

} // namespace Moxary
