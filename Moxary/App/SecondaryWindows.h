#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace Moxary {

// The windows a main window opens on behalf of the views inside it: the members and extensions
// windows (one per barrel), the overlays of screen snapshots (one per snapshot), and the
// member-details and Jira attachment windows (one each for the whole main window; a second request
// replaces the first). The windows' contents belong to their own areas, which hand in a factory;
// this keeps the registry, the placement and the closing.
//
// A window leaves the registry when it closes (its widget is deleted on close).
class SecondaryWindows : public QObject
{
    Q_OBJECT
public:
    // Windows of which each key has at most one.
    enum class Keyed { members, extensions, overlay };
    // Windows of which the main window has at most one.
    enum class Single { memberDetails, jiraAttachment };
    // Which corner a requested point places.
    enum class Anchor { bottomLeft, topLeft };

    using Factory = std::function<QWidget*()>;

    explicit SecondaryWindows(QObject* parent = nullptr);
    ~SecondaryWindows() override;

    // Shows the window open for the key, or makes one, centres it and keeps it.
    QWidget* showKeyed(Keyed kind, const QString& key, const Factory& make);
    // Closes the open window of the kind, then makes, places and shows a new one: centred without
    // a point, else with the anchor's corner at the point (screen coordinates).
    QWidget* showSingle(
        Single kind, const Factory& make, std::optional<QPoint> point, Anchor anchor);

    QWidget* keyed(Keyed kind, const QString& key) const;
    QWidget* single(Single kind) const;
    // Closes every window; the main window closes them with itself.
    void closeAll();

    // The member-details window's frame: its content at least this wide and high.
    static constexpr QSize memberDetailsMinimumSize { 338, 110 };

    static void centre(QWidget* window);

private:
    void keep(QWidget* window);

    QHash<QString, QPointer<QWidget>> m_keyed[3];
    QPointer<QWidget> m_single[2];
};

} // namespace Moxary
