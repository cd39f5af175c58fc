#pragma once

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/ColorRef.h>

#include <QFont>
#include <QString>

#include <memory>
#include <optional>

namespace Quendle {
class Tag;
}

namespace Moxary {

class Label;

// The pill that stands for one tag wherever tags are chosen or filtered by: a plain name, a tag of
// the project, the offer to create a tag, the "Untagged" filter or the add control. Its on state
// (applied or selected) changes its colours. Always 22 points high.
class TagButton : public Button
{
    Q_OBJECT

public:
    struct Kind
    {
        enum class Case { normal, screenTag, createNew, untagged, add };
        Case kind = Case::normal;
        QString name; // normal; createNew (empty for none)
        std::shared_ptr<Quendle::Tag> tag; // screenTag

        static Kind normal(QString name) { return { Case::normal, std::move(name), nullptr }; }
        static Kind screenTag(std::shared_ptr<Quendle::Tag> tag) { return { Case::screenTag, {}, std::move(tag) }; }
        static Kind createNew(QString name = {}) { return { Case::createNew, std::move(name), nullptr }; }
        static Kind untagged() { return { Case::untagged, {}, nullptr }; }
        static Kind add() { return { Case::add, {}, nullptr }; }

        // Tags compare by identifier; an offer to create a tag equals nothing, not even itself,
        // so a list never reports it as already present.
        bool operator==(const Kind& other) const;
    };

    explicit TagButton(Kind kind, QWidget* parent = nullptr);

    const Kind& kind() const { return m_kind; }
    bool isOn() const { return m_isOn; }
    void setOn(bool on);

    static QString titleFor(const Kind& kind);
    static QFont tagFont();
    // The pill's size for a kind with the given extra widths (the groups pass the title margins).
    static QSize size(const Kind& kind, qreal leftMargin = 12, qreal rightMargin = 12);
    // The tag that stands for screens without any tag.
    static const std::shared_ptr<Quendle::Tag>& untaggedTag();

    QSize sizeHint() const override;

    // The number of screens carrying the pill's tag, in a badge over the pill's right end so that
    // revealing it never changes the pill's width. Only saved tags and "Untagged" show one; any
    // other pill keeps the badge hidden whatever is asked.
    void updateCount(int count, bool isHidden);
    QWidget* countBadge() const { return m_countBadge; }
    Label* countLabel() const { return m_countLabel; }
    // The badge's inner space on either side of the number: less for numbers of 3 digits or more.
    int countInset() const { return m_countInset; }
    // The badge's face as it paints now: the state's colour, pressed while the pill is held down.
    std::optional<ColorRef> countFaceColor() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyStateColors();
    void placeCountBadge();

    Kind m_kind;
    bool m_isOn = false;
    QWidget* m_countBadge = nullptr;
    Label* m_countLabel = nullptr;
    int m_countInset = 4;
};

} // namespace Moxary
