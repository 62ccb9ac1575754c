#include "entry/ui/CellDelegate.h"

#include "entry/MarkColour.h"

#include "entry/TypedCells.h"
#include "entry/ui/GridView.h"
#include "platform/Error.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTimer>

#include <functional>

namespace zorv::entry {

namespace {

// Set on a new editor until it has received the cell's value: later data changes of the row must not
// overwrite what the clerk is typing.
const char* const FreshEditor = "zorvFreshEditor";
// Set on an editor that typing opened: it holds a new value, and the arrow keys enter it and move on.
const char* const TypingEditor = "zorvTypingEditor";

const QColor ProtectedGround(192, 220, 192);

class CodeComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> popupHidden;

    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (popupHidden)
            popupHidden();
    }
};

Qt::Alignment alignmentOf(const QVariant& value)
{
    return value.canConvert<Qt::Alignment>() ? value.value<Qt::Alignment>() : Qt::Alignment(value.toInt());
}

int digitValue(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

} // namespace

CellDelegate::CellDelegate(GridView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

TypedCells* CellDelegate::cells() const
{
    return dynamic_cast<TypedCells*>(m_view->model());
}

int CellDelegate::buttonWidth(const QStyleOptionViewItem& option) const
{
    return std::min(option.rect.height(), option.fontMetrics.height() + 4);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TypedCells* typed = cells();
    if (!typed)
        return nullptr;
    auto* self = const_cast<CellDelegate*>(this);
    QWidget* editor = nullptr;
    if (const CodeList* codes = typed->codesOf(index)) {
        auto* combo = new CodeComboBox(parent);
        combo->setFrame(false);
        int widest = 0;
        for (const CodeItem& item : *codes) {
            combo->addItem(item.text, item.key);
            widest = std::max(widest, option.fontMetrics.horizontalAdvance(item.text));
        }
        // The list is as wide as its texts need, within the grid.
        const int margins = 4 * option.fontMetrics.averageCharWidth() + 20;
        combo->view()->setMinimumWidth(std::min(widest + margins, m_view->viewport()->width()));
        connect(combo, &QComboBox::activated, self, [self, combo](int position) { self->chooseCode(combo, position); });
        const QPointer<QComboBox> guarded(combo);
        combo->popupHidden = [self, guarded] {
            // After a choice, activated follows the hiding; a list closed without a choice ends the edit.
            QTimer::singleShot(0, self, [self, guarded] {
                if (guarded && guarded.data() == self->m_editor)
                    self->closeOpenEditor(false);
            });
        };
        QTimer::singleShot(0, combo, [guarded] {
            if (guarded && guarded->isVisible())
                guarded->showPopup();
        });
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setAlignment(alignmentOf(index.data(Qt::TextAlignmentRole)) & Qt::AlignHorizontal_Mask);
        if (m_view->digitsOnly())
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
        editor = line;
    }
    // A screen reader names the editor after its cell.
    editor->setAccessibleName(index.data(Qt::AccessibleDescriptionRole).toString());
    editor->setProperty(FreshEditor, true);
    editor->setProperty(TypingEditor, m_openingByTyping);
    m_editor = editor;
    m_index = index;
    return editor;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (!editor->property(FreshEditor).toBool())
        return;
    editor->setProperty(FreshEditor, false);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const CodeList* codes = cells() ? cells()->codesOf(index) : nullptr;
        combo->setCurrentIndex(codes ? codePosition(*codes, index.data(Qt::EditRole).toDouble()) : -1);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(index.data(Qt::EditRole).toString());
    }
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    if (editor == m_editor)
        const_cast<CellDelegate*>(this)->commit();
}

CellDelegate::Commit CellDelegate::commit()
{
    auto* line = qobject_cast<QLineEdit*>(m_editor.data());
    TypedCells* typed = cells();
    // Drop-downs store their choice at once; a line editor only when its text was changed.
    if (!line || !line->isModified() || !typed || !m_index.isValid())
        return Commit::Nothing;
    try {
        const StoreResult result = typed->storeText(m_index, line->text());
        if (result.refusal) {
            showRefusal(*result.refusal);
            // The refused text stays for correction, selected: what is typed next replaces it.
            if (result.keepEditing && m_editor == line)
                line->selectAll();
            return result.keepEditing ? Commit::RefusedKeepEditing : Commit::Refused;
        }
        if (m_editor == line)
            line->setModified(false);
        return result.stored ? Commit::Stored : Commit::Nothing;
    } catch (const platform::Error& error) {
        showRefusal(platform::Message{platform::captions::Error, error.message(), platform::MessageIcon::Error});
        return Commit::Refused;
    }
}

QString CellDelegate::pendingText() const
{
    auto* line = qobject_cast<QLineEdit*>(m_editor.data());
    return line && line->isModified() ? line->text() : QString();
}

void CellDelegate::postPendingEdit()
{
    auto* line = qobject_cast<QLineEdit*>(m_editor.data());
    if (!line || !line->isModified())
        return;
    const Commit result = commit();
    if (line == m_editor && result == Commit::Refused) {
        line->setText(m_index.data(Qt::EditRole).toString());
        line->selectAll();
    }
}

void CellDelegate::closeOpenEditor(bool revert)
{
    QWidget* editor = m_editor;
    if (!editor)
        return;
    // The keyboard stays with the grid, also when the focus was in the editor's drop-down list, and also
    // while a message box has it for the moment: the window gives the focus back to the grid afterwards.
    bool hadFocus = false;
    for (QWidget* focus : {QApplication::focusWidget(), m_view->window()->focusWidget()}) {
        for (; focus && !hadFocus; focus = focus->parentWidget())
            hadFocus = focus == editor;
    }
    m_editor = nullptr;
    m_index = QPersistentModelIndex();
    emit closeEditor(editor, revert ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::NoHint);
    if (hadFocus && !m_view->hasFocus())
        m_view->setFocus();
}

void CellDelegate::chooseCode(QWidget* combo, int position)
{
    if (combo != m_editor || !cells())
        return;
    const int key = static_cast<QComboBox*>(combo)->itemData(position).toInt();
    try {
        cells()->storeCode(m_index, key);
    } catch (const platform::Error& error) {
        showRefusal(platform::Message{platform::captions::Error, error.message(), platform::MessageIcon::Error});
    }
    closeOpenEditor(false);
}

void CellDelegate::showRefusal(const platform::Message& message)
{
    // The message box takes the focus from the editor; that is no reason to store and close it.
    m_showingMessage = true;
    const auto restore = qScopeGuard([this] { m_showingMessage = false; });
    platform::messageService().showMessage(message);
}

void CellDelegate::finish(QWidget* editor, CellKey key)
{
    const Commit result = commit();
    if (result == Commit::RefusedKeepEditing) {
        editor->setFocus();
        return;
    }
    closeOpenEditor(result == Commit::Refused);
    if (result != Commit::Refused)
        m_view->moveBy(key);
}

bool CellDelegate::handleKey(QWidget* editor, QKeyEvent* event)
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        finish(editor, event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier) ? CellKey::Tab
                                                                                                : CellKey::BackTab);
        return true;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        finish(editor, CellKey::Enter);
        return true;
    case Qt::Key_Escape:
        closeOpenEditor(true);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // In a cell opened for editing its text (double-click), Left and Right move inside the text.
        if (combo || !editor->property(TypingEditor).toBool() || (event->modifiers() & ~Qt::KeypadModifier))
            return false;
        [[fallthrough]];
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (combo)
            return false;
        // Moving to another cell stores the cell first, as leaving it does.
        const Commit result = commit();
        if (result == Commit::RefusedKeepEditing)
            return true;
        closeOpenEditor(result == Commit::Refused);
        QKeyEvent move(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(m_view, &move);
        return true;
    }
    default:
        break;
    }

    const QChar typed = event->key() == Qt::Key_Backspace ? Backspace : typedCharacter(*event);
    if (typed.isNull() || (!typed.isPrint() && typed != Backspace))
        return false;
    const QModelIndex index = m_index;
    if (m_view->filterKey(index, typed) == TypedKey::Ignore)
        return true;
    if (combo) {
        // A digit picks its code; other characters mean nothing to a list of codes.
        const CodeList* codes = cells() ? cells()->codesOf(index) : nullptr;
        const int position = codes ? codePosition(*codes, digitValue(typed)) : -1;
        if (position >= 0)
            combo->setCurrentIndex(position);
        return true;
    }
    if (typed != Backspace && event->text() != QString(typed)) {
        // The keypad's decimal key: the comma goes in, whatever the layout would have typed.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->insert(QString(typed));
        return true;
    }
    return false;
}

void CellDelegate::handleFocusOut(QWidget* editor, QFocusEvent* event)
{
    if (m_showingMessage || event->reason() == Qt::PopupFocusReason)
        return;
    for (QWidget* focus = QApplication::focusWidget(); focus; focus = focus->parentWidget()) {
        if (focus == editor)
            return;
    }
    // Leaving the grid posts the pending edit.
    const Commit result = commit();
    closeOpenEditor(result == Commit::Refused || result == Commit::RefusedKeepEditing);
}

bool CellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor || editor != m_editor)
        return QStyledItemDelegate::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return handleKey(editor, static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut:
        handleFocusOut(editor, static_cast<QFocusEvent*>(event));
        return false;
    default:
        return false;
    }
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintCell(painter, option, index);
    // A cell that a control finding concerns carries a frame and a corner triangle, told apart by shape as well as
    // colour; on the current cell's ground the mark takes a colour that still stands out.
    if (!index.data(MarkRole).toString().isEmpty()) {
        const QColor ground = option.state & QStyle::State_Selected ? option.palette.color(QPalette::Highlight)
                                                                    : option.palette.color(QPalette::Base);
        const Rgb colour =
            findingMarkColour({static_cast<std::uint8_t>(ground.red()), static_cast<std::uint8_t>(ground.green()),
                               static_cast<std::uint8_t>(ground.blue())});
        const QColor mark(colour[0], colour[1], colour[2]);
        painter->save();
        painter->setPen(QPen(mark, 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        const int corner = std::max(6, option.rect.height() / 3);
        const QPoint top = option.rect.topLeft();
        painter->setPen(Qt::NoPen);
        painter->setBrush(mark);
        painter->drawPolygon(QPolygon({top, top + QPoint(corner, 0), top + QPoint(0, corner)}));
        painter->restore();
    }
}

void CellDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto state = static_cast<CellState>(index.data(CellStateRole).toInt());
    if (state == CellState::CrossedOut || state == CellState::Protected) {
        painter->save();
        painter->fillRect(option.rect,
                          state == CellState::CrossedOut ? option.palette.color(QPalette::Midlight) : ProtectedGround);
        painter->setPen(Qt::black);
        if (state == CellState::CrossedOut) {
            // "X" begins 10 pixels left of the cell's right edge (more when the font is larger).
            const int width = std::max(10, option.fontMetrics.horizontalAdvance(QLatin1Char('X')) + 3);
            painter->drawText(QRect(option.rect.right() + 1 - width, option.rect.top(), width, option.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("X"));
        } else {
            painter->drawText(option.rect.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                              index.data(FieldTextRole).toString());
        }
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        painter->restore();
        return;
    }
    if (cells() && cells()->codesOf(index) && (index.flags() & Qt::ItemIsEditable)) {
        paintCodeCell(painter, option, index);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

void CellDelegate::paintCodeCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The drop-down button is always shown, not only while the cell is edited.
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int button = buttonWidth(option);
    const QRect buttonRect(option.rect.right() + 1 - button, option.rect.top(), button, option.rect.height());
    item.rect.setRight(buttonRect.left() - 1);
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    QStyleOptionButton bevel;
    bevel.rect = buttonRect;
    bevel.palette = option.palette;
    bevel.state = QStyle::State_Enabled | QStyle::State_Raised;
    style->drawPrimitive(QStyle::PE_PanelButtonBevel, &bevel, painter, widget);
    QStyleOption arrow;
    arrow.rect = buttonRect.adjusted(button / 4, button / 4, -button / 4, -button / 4);
    arrow.palette = option.palette;
    arrow.state = QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
}

} // namespace zorv::entry
