#pragma once

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace Quendle {
class Color;
class User;
class Version;
} // namespace Quendle

namespace Moxary {

class ColorPicker;
class FocusView;
class MenuController;
class MenuItem;
class TextView;
class UserImageView;
class VersionCell;

// What a version row needs from the versions sidebar that lists it. The sidebar sends the edits
// (it knows the screen), so a row never talks to the service itself.
class VersionCellDelegate
{
public:
    virtual ~VersionCellDelegate() = default;

    virtual const Quendle::User* signedInUser() const = 0;
    // In the compact sidebar the colour label does not open.
    virtual bool isCompact() const = 0;

    virtual void versionCellDidBeginEditing(VersionCell& cell) = 0;
    virtual void versionCellDidChangeMessage(VersionCell& cell, const QString& text) = 0;
    virtual void versionCellDidEndEditing(VersionCell& cell) = 0;
    virtual void versionCellDidClickMessage(VersionCell& cell) = 0;

    virtual void versionCellCopyWebLink(VersionCell& cell) = 0;
    virtual void versionCellCopyAppURI(VersionCell& cell) = 0;
    virtual void versionCellDeleteVersion(VersionCell& cell) = 0;

    // A changed, trimmed commit message, or a picked label colour, to be sent for the version.
    virtual void versionCellCommitMessage(VersionCell& cell, const QString& message) = 0;
    virtual void versionCellPickColor(
        VersionCell& cell, const std::shared_ptr<Quendle::Color>& color) = 0;
};

// One version of a screen as a row of the versions sidebar: a timeline column with the version's
// colour label, the creator, the time and the commit message, which its creator edits in place.
class VersionCell : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { display, edit };

    explicit VersionCell(std::shared_ptr<Quendle::Version> version, QWidget* parent = nullptr);
    ~VersionCell() override;

    void setDelegate(VersionCellDelegate* delegate) { m_delegate = delegate; }
    VersionCellDelegate* delegate() const { return m_delegate; }

    void configure(std::shared_ptr<Quendle::Version> version, bool displaysProfile, bool hasPrevious);

    // The row height; `editedMessage` is the text being edited in this row, none otherwise.
    static double rowHeight(const Quendle::Version& version, const std::optional<QString>& editedMessage,
        double width, bool displaysProfile, const Quendle::User* signedInUser);

    static QColor defaultLabelColor();
    // The colour of the version's dot: its commit colour, else yellow, grey without a creator.
    static QColor labelColor(const Quendle::Version& version);

    const std::shared_ptr<Quendle::Version>& version() const { return m_version; }
    Mode mode() const { return m_mode; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    void beginEditing();
    void post();
    // The version menu's entries, and what choosing the one at `index` does (-1: dismissed).
    std::vector<MenuItem> menuItems() const;
    void handleMenuItem(int index);
    bool shouldExpandColorPicker() const;
    void didSelectColor(const QColor& color);

    TextView* messageTextView() const { return m_messageTextView; }
    UserImageView* avatarView() const { return m_avatarView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* letterCountLabel() const { return m_letterCountLabel; }
    QWidget* editButton() const { return m_editButton; }
    QWidget* menuButton() const { return m_menuButton; }
    QWidget* promptButton() const { return m_promptButton; }
    QWidget* postButton() const { return m_postButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const Quendle::User* signedInUser() const;
    QString storedMessage() const;
    void updateMode(Mode mode);
    void updateAccessories(bool isFocused);
    void updateLetterCount();
    void endEditing();
    void showMenu();
    void layoutContent();

    VersionCellDelegate* m_delegate = nullptr;
    std::shared_ptr<Quendle::Version> m_version;
    Mode m_mode = Mode::display;
    bool m_displaysProfile = true;
    bool m_hasPrevious = false;
    bool m_selected = false;
    // Set from the start of an edit until its end was handled once.
    bool m_isEditing = false;
    QString m_message;
    QColor m_labelColor;

    ColorPicker* m_colorPicker = nullptr;
    FocusView* m_content = nullptr;
    UserImageView* m_avatarView = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_dateLabel = nullptr;
    TextView* m_messageTextView = nullptr;
    QLabel* m_letterCountLabel = nullptr;
    QWidget* m_editButton = nullptr;
    QWidget* m_menuButton = nullptr;
    QWidget* m_promptButton = nullptr;
    QWidget* m_postButton = nullptr;
    std::unique_ptr<MenuController> m_menu;
};

} // namespace Moxary
