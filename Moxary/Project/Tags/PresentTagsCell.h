#pragma once

#include <QWidget>

#include <memory>
#include <vector>

namespace Quendle {
class BarrelMember;
class Project;
class Tag;
} // namespace Quendle


namespace Moxary {

class Label;
class TagButton;

// The tag window's top row: the tags every selected screen carries, each with a button that takes
// it off them, or one line saying why there is none (the screens share no tag, or the project has
// none yet, with three sample tags). The row is configured again, not changed, after a removal.
class PresentTagsCell : public QWidget
{
    Q_OBJECT

public:
    // How a pill sets its tag off: by its group's name (a group without kind), a status colour dot
    // or the member sign "@".
    enum class PillKind { plain, grouped, status, member };

    explicit PresentTagsCell(QWidget* parent = nullptr);

    // The project has no tag at all.
    void configureWithoutTags();
    // The project has tags, the screens share none.
    void configureWithScreenCount(int screenCount);
    // The shared tags; member tags read as their member.
    void configure(const Quendle::Project& project, const std::vector<std::shared_ptr<Quendle::Tag>>& tags,
        const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members);

    Label* messageLabel() const { return m_message; }
    const std::vector<QWidget*>& pills() const { return m_pills; }
    const std::vector<TagButton*>& sampleButtons() const { return m_samples; }

    // A pill's width for its shown name (the group's name too for a grouped pill).
    static int pillWidth(PillKind kind, const QString& name, const QString& groupName = {});
    // The row's height for pills of these widths at a width; 38 without pills.
    static int rowHeight(const std::vector<int>& pillWidths, int width);

    QSize sizeHint() const override;

Q_SIGNALS:
    void removeTagRequested(const std::shared_ptr<Quendle::Tag>& tag);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void clearPills();
    // Places the message and pills at a width (when applying) and answers the height they take.
    int layoutContent(int width, bool apply);

    Label* m_message = nullptr;
    std::vector<QWidget*> m_pills;
    std::vector<int> m_pillWidths;
    std::vector<TagButton*> m_samples;
};

} // namespace Moxary
