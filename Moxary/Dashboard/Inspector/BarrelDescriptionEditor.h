#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace Moxary {

class Button;

// A project's description in the inspector, as plain text: "No description yet." when empty. A
// viewer who may edit clicks it to edit, with the letters left and "Done"; Done or leaving the
// field hands a changed text to the owner, Escape gives the stored text back and sends nothing.
class BarrelDescriptionEditor : public QWidget
{
    Q_OBJECT

public:
    explicit BarrelDescriptionEditor(int maxCharacterCount, QWidget* parent = nullptr);

    void configure(const QString& description, bool isEditable);

    bool isEditing() const;
    bool isEditable() const { return m_editable; }
    QLabel* label() const { return m_label; }
    QPlainTextEdit* editor() const { return m_editor; }
    Button* doneButton() const { return m_done; }
    QLabel* letterCountLabel() const { return m_letterCount; }
    int maxCharacterCount() const { return m_maxCharacterCount; }

    void beginEditing();
    void endEditing(bool keepsText);

Q_SIGNALS:
    void descriptionChanged(const QString& description);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateLetterCount();

    QString m_description;
    bool m_editable = false;
    int m_maxCharacterCount;
    QLabel* m_label;
    QWidget* m_editing;
    QPlainTextEdit* m_editor;
    QLabel* m_letterCount;
    Button* m_done;
};

} // namespace Moxary
