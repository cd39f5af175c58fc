#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;

namespace Quendle {
class Tag;
}

namespace Moxary {

class Button;
class Label;

// "Tags: Done, Ada Lindqvist, 3 more" on one line: as many tags as fit, underlined and clickable,
// the rest behind a "more" link that opens a menu of them. Status tags come first. The tag button
// at the end (for members who may edit the screen) asks for the tags to be managed.
class InspectorTagsView : public QWidget
{
    Q_OBJECT

public:
    InspectorTagsView(std::vector<std::shared_ptr<Quendle::Tag>> tags, bool isEditable, QWidget* parent = nullptr);

    // A member tag names its member (full name, else user name, else e-mail; "Anonymous" when the
    // project has no such member); any other tag its own name.
    static QString displayName(const Quendle::Tag& tag);
    // How many of the names fit one line of the width, each after the first preceded by ", ", with
    // room kept for ", <n> more" while tags follow. The first always shows.
    static int fittingCount(const QStringList& names, qreal availableWidth, const std::function<qreal(const QString&)>& measure);

    const std::vector<std::shared_ptr<Quendle::Tag>>& tags() const { return m_tags; }
    const std::vector<std::shared_ptr<Quendle::Tag>>& unfittingTags() const { return m_unfitting; }
    Button* manageButton() const { return m_manageButton; }
    QList<Label*> tagLabels() const;
    Label* moreLabel() const { return m_moreLabel; }

Q_SIGNALS:
    void tagClicked(const std::shared_ptr<Quendle::Tag>& tag);
    void manageTagsRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutTags();
    void showMoreMenu();

    std::vector<std::shared_ptr<Quendle::Tag>> m_tags;
    std::vector<std::shared_ptr<Quendle::Tag>> m_unfitting;
    bool m_isEditable;
    Label* m_titleLabel;
    QWidget* m_tagsRow;
    QHBoxLayout* m_tagsLayout;
    Label* m_moreLabel = nullptr;
    Button* m_manageButton;
};

} // namespace Moxary
