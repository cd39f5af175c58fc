/*
 * Shows a fixed-size, vertically scrolling grid of round choices, six per row: first an avatar
 * choice, then one choice per emotar. The picked emotar is saved through the user controller.
 * Clicking a choice calls select, which stores the choice at once, rechecks the buttons through
 * mark and sends the update. If the update fails, select restores the previous choice and shows an
 * error alert. mark sets every button's checked state from m_selected, which overrides the toggle
 * each click makes on its own, so only the matching choice stays checked.
 */
#include "EmotarPicker.h"

#include "SignInControls.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Moxary {

namespace {

constexpr int columns = 6;

// One round choice: the emoji (or the avatar image) inside a ring that shows the selection, and a
// half-transparent ring or disc under the pointer.
class EmotarChoice final : public QAbstractButton
{
public:
    EmotarChoice(std::optional<Quendle::User::Emotar> emotar, QWidget* parent)
        : QAbstractButton(parent)
        , m_emotar(emotar)
    {
        setCheckable(true);
        setFixedSize(ptSize(40, 40));
        setAttribute(Qt::WA_Hover);
        // The accessible name is the emoji itself, or "Avatar" for the choice with no emotar.
        if (emotar)
            setAccessibleName(QString::fromUtf8(Quendle::emoji(*emotar)));
        else
            setAccessibleName(QStringLiteral("Avatar"));
    }
    std::optional<Quendle::User::Emotar> emotar() const { return m_emotar; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF outer = QRectF(rect());
        const QRectF inner = outer.adjusted(pt(2), pt(2), -pt(2), -pt(2));
        QColor accent = Colors::controlAccent().resolve();
        const bool hovered = underMouse();
        // A hovered ring is half transparent; a checked ring that is not hovered is drawn in the
        // full accent.
        if (hovered || isChecked()) {
            if (hovered)
                accent.setAlphaF(0.5);
            QPainterPath ring;
            ring.addEllipse(outer);
            // While the choice is hovered and pressed the inner ellipse is left out, so the path
            // fills as a whole disc instead of a ring.
            if (!(hovered && isDown()))
                ring.addEllipse(inner);
            painter.fillPath(ring, accent);
        }
        // The content sits 4 points inside the outer edge, which is 2 inside the ring.
        const QRectF content = inner.adjusted(pt(2), pt(2), -pt(2), -pt(2));
        if (m_emotar) {
            QFont font = systemFont(20);
            painter.setFont(font);
            painter.drawText(
                content, Qt::AlignCenter, QString::fromUtf8(Quendle::emoji(*m_emotar)));
        } else {
            // The avatar choice shows the icRandom icon at the content size and the screen's pixel
            // ratio, tinted in the secondary label colour.
            painter.drawPixmap(content.toRect(),
                AppImages::pixmap(QStringLiteral("icRandom"), content.size(), devicePixelRatioF(),
                    Colors::secondaryLabelColor()));
        }
    }

private:
    std::optional<Quendle::User::Emotar> m_emotar;
};

} // namespace

EmotarPicker::EmotarPicker(UserController& users, NetworkClient& client,
    std::optional<Quendle::User::Emotar> selected, QWidget* parent)
    : QWidget(parent)
    , m_users(users)
    , m_client(client)
    , m_selected(selected)
{
    setObjectName(QStringLiteral("EmotarPicker"));
    setWindowTitle(QStringLiteral("How's your mood?"));
    setFixedSize(ptSize(300, 222));
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(ptInt(10), ptInt(10), ptInt(10), ptInt(10));
    layout->setSpacing(0);
    // The avatar choice goes first as an empty optional, so it lands in the grid's first cell.
    QList<std::optional<Quendle::User::Emotar>> emotars { std::nullopt };
    for (const auto emotar : Quendle::allEmotars())
        emotars.append(emotar);
    for (const auto& emotar : emotars) {
        auto* choice = new EmotarChoice(emotar, grid);
        connect(choice, &QAbstractButton::clicked, this, [this, emotar] { select(emotar); });
        // The count taken before appending is the choice's index: with 6 columns, index 0 goes to
        // row 0, column 0 and index 7 to row 1, column 1.
        layout->addWidget(choice, int(m_choices.size()) / columns, int(m_choices.size()) % columns);
        m_choices.append(choice);
    }
    auto* scroll = new QScrollArea(this);
    // The scroll area takes the grid and resizes it to its own width; with the horizontal bar off,
    // the grid scrolls only vertically.
    scroll->setWidget(grid);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(scroll);
    // Checks the choice that matches the emotar given at construction.
    mark();
}

void EmotarPicker::mark()
{
    for (QAbstractButton* choice : std::as_const(m_choices))
        choice->setChecked(static_cast<EmotarChoice*>(choice)->emotar() == m_selected);
}

void EmotarPicker::select(std::optional<Quendle::User::Emotar> emotar)
{
    const auto previous = m_selected;
    // The selection changes before the request ends, so the picker shows it at once; previous
    // keeps what to restore if the update fails.
    m_selected = emotar;
    mark();
    // The guarded pointer turns null if the picker is destroyed before the callback runs.
    QPointer<EmotarPicker> self(this);
    m_users.updateEmotar(m_client, emotar, [self, previous, emotar](std::optional<Error> error) {
        if (!error) {
            // A successful change is tracked with its emoji, except a change to the avatar.
            if (emotar)
                Tracker::track(QStringLiteral("Updated emotar"),
                    { { QStringLiteral("Emoji"), QString::fromUtf8(Quendle::emoji(*emotar)) } });
            return;
        }
        if (self) {
            self->m_selected = previous;
            self->mark();
        }
        // Said even when the picker has gone meanwhile.
        Dialogs::shared().showAlert(self ? self->window() : nullptr,
            SignInControls::errorAlert(QStringLiteral("Updating emotar failed"), *error), nullptr,
            {});
    });
}

} // namespace Moxary
