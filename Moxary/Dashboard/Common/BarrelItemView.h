#pragma once

#include "BarrelCardLooks.h"

#include <Moxary/Controllers/Barrels/BarrelPinStatus.h>
#include <Moxary/Foundation/StringHelpers.h>
#include <Moxary/Views/Controls/FocusView.h>

#include <QDateTime>
#include <QPointer>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>

namespace Quendle {
class Barrel;
}

namespace Moxary {

class Box;
class Button;
class DottedButton;

// The face of a project or styleguide card: thumbnail, platform word, date, name, members, the
// workflow-status button and, on hover, the pin, settings and join controls. It draws only; its
// card decides what shows and answers the clicks.
//
// A list scrolls through thousands of these, so the face is painted by the view itself (the
// rounded frames come from images made once per look, the texts from layouts kept until the text,
// font or width changes). Only the controls a user can press are widgets, and they are made the
// first time they are shown.
class BarrelItemView : public FocusView
{
    Q_OBJECT
public:
    // `inset` is the margin around the face (project cards keep 12).
    explicit BarrelItemView(int inset, QWidget* parent = nullptr);
    ~BarrelItemView() override;

    void configure(std::shared_ptr<const Quendle::Barrel> barrel, const std::optional<QList<TextRange>>& nameHighlightRanges,
        std::optional<bool> highlightsKind, std::optional<Quendle::Identifier> signedInUser);
    const std::shared_ptr<const Quendle::Barrel>& barrel() const { return m_barrel; }

    void applyAppearanceState(BarrelCardLooks::AppearanceState state);
    BarrelCardLooks::AppearanceState appearanceState() const { return m_appearance; }
    void setPinStatus(const BarrelPinStatus& status);
    const BarrelPinStatus& pinStatus() const { return m_pinStatus; }
    void setPerformsHitTest(bool performs);

    // Shows and hides the controls as the hover look says, making those shown for the first time.
    void applyHoverLook(const BarrelCardLooks::HoverLook& look);
    // An empty card shows no controls.
    void hideControls();

    // The clock the relative date is measured against; the system clock unless set.
    void setClock(std::function<QDateTime()> now);

    // What the face shows.
    QRect faceRect() const;
    QString nameText() const { return m_name.text; }
    QString kindText() const { return m_kind.text; }
    // Recomputed once a minute at most, when asked or painted.
    QString dateText() const;
    bool isNameHighlighted() const { return !m_name.ranges.empty(); }
    bool isKindHighlighted() const { return !m_kind.ranges.empty(); }
    qreal faceOpacity() const { return m_faceOpacity; }
    // The thin grey border shows when no selection frame does.
    bool drawsThinBorder() const { return !m_selectionColor.has_value(); }
    bool showsMembers() const { return m_showsMembers; }
    const QStringList& memberInitials() const { return m_initials; }
    const BarrelCardLooks::WorkflowStatusLook& workflowStatusLook() const { return m_workflow; }

    // The controls; none until first shown.
    QWidget* buttonsStackView() const { return m_buttons; }
    Box* pinBox() const { return m_pinBox; }
    Button* pinButton() const { return m_pinButton; }
    Box* settingsBox() const { return m_settingsBox; }
    Button* settingsButton() const { return m_settingsButton; }
    Box* workflowStatusButtonBox() const { return m_workflowBox; }
    DottedButton* workflowStatusButton() const { return m_workflowButton; }
    Button* joinBackgroundButton() const { return m_joinButton; }

Q_SIGNALS:
    // Offered before the view's own handling; the card answers through `accept`.
    void mousePressed(QMouseEvent* event, bool* handled);
    void contextMenuRequested(QPoint position);
    void pinClicked();
    void settingsClicked();
    void workflowStatusClicked();
    void joinClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One line of the face: its text laid out once per text, font and width.
    struct FaceText
    {
        QString text;
        QFont font;
        std::vector<std::pair<qsizetype, qsizetype>> ranges;
        QRect rect;
        Qt::Alignment alignment = Qt::AlignLeft;
        QTextLayout layout;
        QString shown;
        bool isLaidOut = false;
        void set(const QString& newText, std::vector<std::pair<qsizetype, qsizetype>> newRanges);
        void place(const QRect& newRect);
        void paint(QPainter& painter, const QColor& color);
    };

    void paintFace(QPainter& painter);
    void refreshDate() const;
    void updateAccessibleTexts();
    void layoutChildren();
    void makeButtons();
    void makeWorkflowButton();
    void makeJoinButton();
    void applyWorkflowLook();
    void applyPinLook(bool pointerOverPin);
    void setShowsMembers(bool shows);

    int m_inset;
    std::shared_ptr<const Quendle::Barrel> m_barrel;
    BarrelCardLooks::AppearanceState m_appearance = BarrelCardLooks::AppearanceState::none;
    std::optional<ColorRef> m_selectionColor;
    BarrelPinStatus m_pinStatus;
    BarrelCardLooks::WorkflowStatusLook m_workflow;
    bool m_performsHitTest = true;
    qreal m_faceOpacity = 1;
    bool m_showsMembers = true;
    QStringList m_initials;
    std::function<QDateTime()> m_now;

    FaceText m_kind;
    FaceText m_name;
    mutable FaceText m_date;
    QDateTime m_updated;
    mutable QDateTime m_dateComputedAt;

    QWidget* m_buttons = nullptr;
    FocusView* m_pinFocus = nullptr;
    Box* m_pinBox = nullptr;
    Button* m_pinButton = nullptr;
    Box* m_settingsBox = nullptr;
    Button* m_settingsButton = nullptr;
    Box* m_workflowBox = nullptr;
    DottedButton* m_workflowButton = nullptr;
    Button* m_joinButton = nullptr;
};

} // namespace Moxary
