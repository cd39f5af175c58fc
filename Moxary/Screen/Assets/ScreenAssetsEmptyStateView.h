#pragma once

#include <Quendle/Snapshot.h>

#include <QWidget>

#include <optional>

namespace Moxary {

class Label;

// What the assets tab shows for a version without assets: how to mark layers for export, in the
// words of the design tool the screen came from.
class ScreenAssetsEmptyStateView : public QWidget
{
    Q_OBJECT

public:
    enum class SourceApplication { sketch, photoshop, xd, figma };

    explicit ScreenAssetsEmptyStateView(
        std::optional<Quendle::Snapshot::Source> source, QWidget* parent = nullptr);

    SourceApplication sourceApplication() const { return m_sourceApplication; }
    static SourceApplication sourceApplication(std::optional<Quendle::Snapshot::Source> source);
    // The sentence after the opening words, in asterisk markup.
    static QString description(SourceApplication application);

Q_SIGNALS:
    // The footer link was clicked.
    void protipsRequested(SourceApplication application);

private:
    SourceApplication m_sourceApplication;
};

} // namespace Moxary
