/*
 * Builds one variant row from a drag handle, a stretching name field and a remove button, and
 * turns their input into calls on the list's handlers, each naming the row that the row handler
 * reports. Renaming goes through endEditing, which compares the trimmed text with the stored name
 * and remembers the last name it asked for; setVariantName clears that memory when the list stores
 * a name. A drag starts from the handle's press, reports its row to the list and clears it once
 * the drag returns.
 */
#include "ScreenVariantCell.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/DragView.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

namespace Moxary {

ScreenVariantCell::ScreenVariantCell(QWidget* parent)
    : QWidget(parent)
    , m_dragView(new DragView(QStringLiteral("icSectionDrag"), Colors::labelColor()))
    , m_nameTextField(new FocusTextField)
    , m_removeButton(new Button(Button::BackgroundStyle::none(), Button::TitleStyle::standard()))
{
    setObjectName(QStringLiteral("ScreenVariantCell"));
    m_nameTextField->setFont(systemFont(13));
    m_nameTextField->setFocused(true);
    // The cell filters the field's key presses, so Escape and Tab are handled in eventFilter
    // before the line edit acts on them.
    m_nameTextField->installEventFilter(this);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_removeButton->setImage(QStringLiteral("icRemove"));
    m_removeButton->setToolTip(tr("Remove Variant"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInt(8), 0, ptInt(6), 0);
    layout->setSpacing(ptInt(6));
    layout->addWidget(m_dragView);
    layout->addWidget(m_nameTextField, 1);
    layout->addWidget(m_removeButton);
    connect(m_dragView, &DragView::pressed, this, [this](QPointF) { startDrag(); });
    connect(m_removeButton, &QAbstractButton::clicked, this, [this] {
        // Without a row handler, or outside a list (-1), the click does nothing.
        if (m_handlers.remove && row() >= 0)
            m_handlers.remove(row());
    });
    connect(m_nameTextField, &QLineEdit::editingFinished, this, &ScreenVariantCell::endEditing);
}

QString ScreenVariantCell::pasteboardType()
{
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".screen.variant");
}

void ScreenVariantCell::setVariantName(const QString& name)
{
    m_variantName = name;
    // A name set by the list clears the pending request, so typing that same text again later asks
    // again.
    m_requestedName.reset();
    m_nameTextField->setText(name);
}

int ScreenVariantCell::row() const
{
    return m_handlers.row ? m_handlers.row(*this) : -1;
}

void ScreenVariantCell::endEditing()
{
    const QString typed = m_nameTextField->text();
    const QString trimmed = typed.trimmed();
    // Blank text or the unchanged name puts the stored name back; e.g. stored "Dark", typed " Dark
    // " trims to "Dark" and the field shows "Dark" again.
    if (trimmed.isEmpty() || trimmed == m_variantName) {
        m_nameTextField->setText(m_variantName);
        return;
    }
    // editingFinished can follow both Return and the focus leaving; the second finds the same text
    // already asked for and stops here.
    if (m_requestedName == typed)
        return;
    // The name goes as typed; the list decides what it stores.
    if (m_handlers.rename && row() >= 0) {
        m_requestedName = typed;
        m_handlers.rename(row(), typed);
    }
}

QMimeData* ScreenVariantCell::dragData() const
{
    auto* data = new QMimeData;
    data->setData(pasteboardType(), QByteArray());
    return data;
}

void ScreenVariantCell::startDrag()
{
    // A hidden cell, or one without a window, starts no drag.
    if (!window() || !isVisible())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData());
    drag->setPixmap(grab());
    if (m_handlers.setDraggingRow)
        m_handlers.setDraggingRow(row());
    // The handler is copied before exec, so the same handler clears the dragging row even if
    // setHandlers replaces m_handlers while the drag's event loop runs.
    const auto setDraggingRow = m_handlers.setDraggingRow;
    drag->exec(Qt::MoveAction);
    // Successful or not, no row is being dragged any more.
    if (setDraggingRow)
        setDraggingRow(std::nullopt);
}

bool ScreenVariantCell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameTextField && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            m_nameTextField->setText(m_variantName);
            if (m_handlers.returnFocusToList)
                m_handlers.returnFocusToList();
            // Returning true keeps the key from the field, so Tab never moves the focus in the
            // usual way.
            return true;
        }
        if (key->key() == Qt::Key_Tab) {
            if (m_handlers.editNext)
                m_handlers.editNext(*this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Moxary
