#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace Moxary {

class DashboardHintViewController;
class DashboardHints;
class SegmentedControl;
class StepView;

// What a project without screens shows instead of its grid: how to export designs into it from
// Figma, Sketch, Adobe XD or Adobe Photoshop. The tool shown first is the reader's own design tool,
// else the first one found installed; the segmented control switches between them. Photoshop on an
// Apple-silicon machine gets a card about its legacy extensions menu above the steps.
class DashboardHintView : public QWidget
{
    Q_OBJECT

public:
    enum class SourceApplication { sketch, photoshop, xd, figma };
    // The reader's own design tool, in the profile's words.
    enum class DesignTool { sketch, figma, adobeXD, adobePhotoshop };

    struct Environment
    {
        std::optional<DesignTool> primaryDesignTool;
        // Whether a tool's desktop application is installed; none: nothing is found.
        std::function<bool(SourceApplication)> isInstalled;
        bool isAppleSilicon = false;
        // Records the dismissed Photoshop card; none: the card is never due.
        DashboardHints* hints = nullptr;
        // Opens the help pages and the application's own links; none: the desktop's handler.
        std::function<void(const QUrl&)> openURL;
    };

    explicit DashboardHintView(Environment environment, QWidget* parent = nullptr);
    ~DashboardHintView() override;

    SourceApplication sourceApplication() const { return m_sourceApplication; }
    SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    QLabel* titleTextField() const { return m_title; }
    QLabel* sourceApplicationImageView() const { return m_sourceLogo; }
    QLabel* connectionTextField() const { return m_connection; }
    QList<StepView*> steps() const;
    // The room between the tool's logo and the pointing hand now.
    int currentLogoGap() const;
    DashboardHintViewController* hintViewController() const { return m_hintViewController; }

    // The segment of the initial tool: the profile's tool, else the first installed one in the
    // order Figma, Sketch, Adobe XD, Photoshop; none leaves Figma.
    static std::optional<int> initialSegment(
        std::optional<DesignTool> primaryDesignTool, const std::function<bool(SourceApplication)>& isInstalled);
    static SourceApplication sourceApplication(int segment);
    // Points between the tool's logo and the pointing hand.
    static int logoGap(SourceApplication application);
    // The address the step's link opens for a tool; none for Figma.
    static std::optional<QUrl> infoURL(SourceApplication application);
    // Whether this machine's processor is an ARM one (the machine name of uname).
    static bool isAppleSiliconMachine();

    void segmentedControlValueChanged(int segment);
    void infoTextFieldClicked();

private:
    void applySourceApplication();
    QWidget* makeAccessoryColumn(const std::vector<QWidget*>& parts);
    QWidget* makeImage(const QString& name, QSize size);
    QWidget* makeInfoText(const QString& richText);

    Environment m_environment;
    SourceApplication m_sourceApplication = SourceApplication::figma;
    QLabel* m_title = nullptr;
    SegmentedControl* m_segmentedControl = nullptr;
    QLabel* m_sourceLogo = nullptr;
    QLabel* m_connection = nullptr;
    QSpacerItem* m_logoGap = nullptr;
    QVBoxLayout* m_steps = nullptr;
    QPointer<DashboardHintViewController> m_hintViewController;
};

} // namespace Moxary
