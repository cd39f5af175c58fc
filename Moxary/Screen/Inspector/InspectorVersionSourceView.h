#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace Moxary {

class Button;
class ClickTextField;

// Where a version's design file lies, with a way to open it in its design tool: compact ("File:",
// the path, a small tool button) in the screen column, large (the document's icon, its name and
// path) in the component inspector. Opening and revealing are the owner's, through the signals.
class InspectorVersionSourceView : public QWidget
{
    Q_OBJECT

public:
    struct Source
    {
        enum class Application { figma, sketch, photoshop, xd };
        Application application = Application::sketch;
        // A local file, or the document's web address for Figma.
        QUrl url;
        std::optional<QString> documentName;
    };
    enum class CollectionType { screen, component };

    InspectorVersionSourceView(const Source& source, CollectionType type, bool isLarge, QWidget* parent = nullptr);

    // The file's folders and name (no extension) from the home folder on, or from below the root
    // for a file outside it, joined with " ▸ ".
    static QString displayPath(const QUrl& fileURL, const QString& homePath);
    // Whether a file lies in Sketch's cloud documents folder under the home folder.
    static bool isSketchCloudDocument(const QUrl& fileURL, const QString& homePath);
    // The home folder the paths are read against; the user's own unless a test sets another.
    static void setHomePathForTesting(std::optional<QString> homePath);

    const Source& source() const { return m_source; }
    ClickTextField* titleTextField() const { return m_titleTextField; }
    ClickTextField* pathTextField() const { return m_pathTextField; }
    // The tool button of the compact form, the document button of the large one.
    Button* applicationButton() const { return m_applicationButton; }
    const QString& pathText() const { return m_pathText; }

    void openVersionSource();

Q_SIGNALS:
    void didOpen(const Moxary::InspectorVersionSourceView::Source& source);
    void didReveal(const Moxary::InspectorVersionSourceView::Source& source);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pathTextFieldClicked();
    void elidePath();

    Source m_source;
    CollectionType m_type;
    bool m_isLarge;
    QString m_pathText;
    ClickTextField* m_titleTextField;
    ClickTextField* m_pathTextField;
    Button* m_applicationButton;
};

} // namespace Moxary
