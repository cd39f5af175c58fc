#pragma once

#include <QTreeView>

#include <functional>
#include <optional>

class QMenu;

namespace Moxary {

// The application's outlines: the owner adds indentation per level (summed over the row's level
// and every level above it, each asked with the row's own index; its item delegate paints the
// cells moved by it), the disclosure triangles are
// the application's own, and keys and context menus may be the owner's.
//
//     outline->setAdditionalIndentation([](int level, const QModelIndex&) { return level == 0 ? 4.0 : 8.0; });
//     outline->setMenuProvider([this](const QModelIndex& index) { return menuFor(index); });
class OutlineView : public QTreeView
{
    Q_OBJECT

public:
    explicit OutlineView(QWidget* parent = nullptr);

    void setAdditionalIndentation(std::function<qreal(int level, const QModelIndex& index)> indentation);
    // The extra indentation of a row; 0 without an indentation function.
    qreal additionalIndentation(const QModelIndex& index) const;
    // 0 for top-level rows.
    static int level(const QModelIndex& index);

    // With overridesKeyEvents: true or none stops the key, false passes it to the outline.
    bool overridesKeyEvents() const { return m_overridesKeyEvents; }
    void setOverridesKeyEvents(bool overrides);
    void setKeyDownHandler(std::function<std::optional<bool>(QKeyEvent*)> handler);

    // The owner's context menu for the row under the pointer (an invalid index outside rows); no
    // menu when it answers none. The outline shows it and deletes it once closed.
    void setMenuProvider(std::function<QMenu*(const QModelIndex& index)> provider);

    QRect visualRect(const QModelIndex& index) const override;

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<qreal(int, const QModelIndex&)> m_indentation;
    bool m_overridesKeyEvents = false;
    std::function<std::optional<bool>(QKeyEvent*)> m_keyDownHandler;
    std::function<QMenu*(const QModelIndex&)> m_menuProvider;
};

} // namespace Moxary
