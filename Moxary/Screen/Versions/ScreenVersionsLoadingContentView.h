#pragma once

#include <QWidget>

#include <vector>

namespace Moxary {

class VersionPlaceholderView;

// The versions sidebar's skeleton: five placeholder rows on one timeline.
class ScreenVersionsLoadingContentView : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenVersionsLoadingContentView(QWidget* parent = nullptr);

    const std::vector<VersionPlaceholderView*>& placeholders() const { return m_placeholders; }

private:
    std::vector<VersionPlaceholderView*> m_placeholders;
};

} // namespace Moxary
