#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace Moxary {

class Button;
class StackView;

// The tip of a project's tags column while it has no tags, or fewer than two tag groups: a
// sentence, decorative examples, an "Add tag" button that turns into a name field, and "Got it!".
class TagGroupHintView : public QWidget
{
    Q_OBJECT
public:
    enum class OnboardingKind { tagsEmptyOnboarding, tagGroupsEmptyOnboarding };
    enum class TagGroupKind { status, members };

    // `customTagGroupKind` is the example group the tag-groups tip shows; callers draw it once.
    explicit TagGroupHintView(TagGroupKind customTagGroupKind, QWidget* parent = nullptr);

    // The hint each kind stands for in the hints store.
    static QString hintName(OnboardingKind kind);

    OnboardingKind kind() const { return m_kind; }
    void setKind(OnboardingKind kind) { m_kind = kind; }
    void applyKind();

    // Dismisses a hint for good (the hints store); set by the owner.
    std::function<void(const QString& hint)> dismissHint;

    Button* hideButton() const { return m_hideButton; }
    Button* addTagButton() const { return m_addTagButton; }
    QWidget* addTagView() const { return m_addTagView; }
    QLineEdit* nameTextField() const { return m_nameField; }
    QWidget* tagsStackView() const { return m_tags; }
    QWidget* gradientView() const { return m_gradient; }
    QLabel* titleTextField() const { return m_title; }

    void actionButtonClicked();
    void finishAddingTag();

Q_SIGNALS:
    // The name as typed, spaces included.
    void didAddTag(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeGradient();

    OnboardingKind m_kind = OnboardingKind::tagsEmptyOnboarding;
    TagGroupKind m_customTagGroupKind;
    Button* m_hideButton = nullptr;
    QLabel* m_title = nullptr;
    Button* m_addTagButton = nullptr;
    QWidget* m_addTagView = nullptr;
    QLineEdit* m_nameField = nullptr;
    QWidget* m_tags = nullptr;
    QWidget* m_gradient = nullptr;
};

} // namespace Moxary
