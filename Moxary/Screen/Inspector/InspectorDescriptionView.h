#pragma once

#include <QString>
#include <QWidget>

namespace Moxary {

class Button;
class Label;
class TextView;

// The description of a project, screen or component, edited in place: the rendered text (links
// clickable, "Got any notes?" when empty); a click elsewhere starts editing with a count of the
// letters left and "Done". A changed text goes to the owner, which saves it; Escape gives the
// stored text back and sends nothing.
class InspectorDescriptionView : public QWidget
{
    Q_OBJECT

public:
    enum class Style { compact, normal };

    InspectorDescriptionView(const QString& description, bool isEditable, int maxCharacterCount, Style style,
        QWidget* parent = nullptr);
    ~InspectorDescriptionView() override;

    void configure(const QString& description, bool isEditable);

    bool isEditing() const { return m_isEditing; }
    const QString& storedDescription() const { return m_description; }
    TextView* textView() const { return m_textView; }
    Button* submitButton() const { return m_submitButton; }
    Label* letterCountLabel() const { return m_letterCountLabel; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void descriptionChanged(const QString& description);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void beginEditing();
    void endEditing();
    void showDescription(const QString& text);
    void updateEditingState();
    void updateLetterCount();

    QString m_description;
    bool m_isEditable;
    int m_maxCharacterCount;
    Style m_style;
    bool m_isEditing = false;
    bool m_cancelled = false;
    TextView* m_textView;
    Button* m_submitButton;
    Label* m_letterCountLabel;
};

} // namespace Moxary
