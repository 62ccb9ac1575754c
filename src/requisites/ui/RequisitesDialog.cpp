/*
 * Shows the requisites of one organisation and writes edits back without a save button. load()
 * opens the database, fills the drop-downs and calls selectOrganisation(), which reads the record
 * into m_stored and lets showRecord() spread it over the editors. User edits go through
 * noteChange() into m_pending, and writePending() judges them against m_stored, saves them and
 * reads the record again. That write is triggered when a text or date editor loses the focus, when
 * a calendar date is chosen, when the organisation changes and when the dialog closes.
 */
#include "requisites/ui/RequisitesDialog.h"

#include "data/DbError.h"
#include "data/Organisations.h"
#include "data/ReportDatabase.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/Settings.h"
#include "platform/ui/ToolBarKeys.h"
#include "platform/ui/WheelGuard.h"
#include "requisites/RequisitesRecord.h"
#include "requisites/ui/DateField.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv::requisites {

namespace {

constexpr int TreeRows = 10;

bool isResponsiblePerson(const QString& column)
{
    return column.startsWith(QLatin1String("Responsible_"));
}

} // namespace

// The organisation is remembered before load() because load() selects the remembered one. A
// failure to remember is only reported, and the dialog still opens. A field that names no editor
// leaves the focus alone.
void RequisitesDialog::run(const QString& programDir, qlonglong currentOrganisation, QWidget* parent,
                           const QString& field)
{
    try {
        data::rememberOrganisation(programDir, currentOrganisation);
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
    }
    RequisitesDialog dialog(programDir, parent);
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.load();
    if (QWidget* editor = dialog.editor(field))
        editor->setFocus(Qt::OtherFocusReason);
    dialog.exec();
}

RequisitesDialog::RequisitesDialog(const QString& programDir, QWidget* parent)
    : QDialog(parent)
    , m_programDir(programDir)
{
    setWindowTitle(QStringLiteral("Реквизиты"));

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    m_addBranch =
        m_toolBar->addAction(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Добавить филиал"));
    m_toolBar->addSeparator();
    m_deleteBranch =
        m_toolBar->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Удалить филиал"));
    m_toolBar->addSeparator();
    QAction* quit = m_toolBar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Выйти"));
    // Shown by load() once the kind of installation is known; they stay hidden when the database
    // cannot be opened.
    m_addBranch->setVisible(false);
    m_deleteBranch->setVisible(false);
    connect(m_addBranch, &QAction::triggered, this, &RequisitesDialog::addBranch);
    connect(m_deleteBranch, &QAction::triggered, this, &RequisitesDialog::deleteBranch);
    connect(quit, &QAction::triggered, this, &QDialog::accept);
    platform::reachByTab(m_toolBar);

    auto* chooserPanel = new QWidget(this);
    auto* chooserLayout = new QHBoxLayout(chooserPanel);
    auto* chooserLabel = new QLabel(QStringLiteral("&Выбрать ОO"), chooserPanel);
    chooserLabel->setObjectName(QStringLiteral("chooserLabel"));
    // A label has no click signal, so eventFilter() turns a mouse press on it into showTree().
    chooserLabel->installEventFilter(this);
    m_chooser = new QPushButton(chooserPanel);
    // Enter in an editor must not drop the tree down: the button is never the dialog's default.
    m_chooser->setAutoDefault(false);
    m_chooser->setStyleSheet(QStringLiteral("text-align: left; padding: 3px;"));
    connect(m_chooser, &QPushButton::clicked, this, &RequisitesDialog::showTree);
    chooserLabel->setBuddy(m_chooser);
    m_chooser->setAccessibleName(QStringLiteral("Выбрать ОO"));
    chooserLayout->addWidget(chooserLabel);
    chooserLayout->addWidget(m_chooser, 1);

    m_tree = new QTreeWidget(this);
    m_tree->setWindowFlags(Qt::Popup);
    m_tree->setHeaderHidden(true);
    m_tree->setAccessibleName(QStringLiteral("Выбрать ОO"));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->installEventFilter(this);
    // The tree is hidden before the selection, since selectOrganisation() can show messages and an
    // open popup would hold the input.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_tree->hide();
        selectOrganisation(item->data(0, Qt::UserRole).toLongLong());
    });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        m_tree->hide();
        selectOrganisation(item->data(0, Qt::UserRole).toLongLong());
    });

    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setAccessibleName(QStringLiteral("Реквизиты"));
    auto* editors = new QWidget(area);
    buildEditors(editors);
    area->setWidget(editors);
    platform::keepWheelFromUnfocusedEditors(editors);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolBar);
    layout->addWidget(chooserPanel);
    layout->addWidget(area, 1);
}

// Defined here because the header only forward-declares data::Connection, and the unique_ptr needs
// the complete type to delete it.
RequisitesDialog::~RequisitesDialog() = default;

// Creates a caption and an editor for each field in the order of requisiteFields(). The lambdas
// and m_fieldOf keep the address of the field after the loop has ended, so requisiteFields() must
// return a container that outlives the dialog and does not move its elements.
void RequisitesDialog::buildEditors(QWidget* area)
{
    auto* layout = new QVBoxLayout(area);
    QGroupBox* responsible = nullptr;
    QVBoxLayout* target = layout;
    for (const RequisiteField& field : requisiteFields()) {
        // The first Responsible_ column opens the group box, and any other column leads back to
        // the outer layout. The box is not entered a second time, so these columns must stand
        // together in requisiteFields().
        if (isResponsiblePerson(field.column) && !responsible) {
            responsible = new QGroupBox(QStringLiteral("Лицо, ответственное за составление формы"), area);
            target = new QVBoxLayout(responsible);
            layout->addWidget(responsible);
        } else if (!isResponsiblePerson(field.column)) {
            target = layout;
        }
        auto* caption = new QLabel(field.caption, area);
        target->addWidget(caption);
        m_captions.insert(field.column, caption);

        QWidget* editor = nullptr;
        switch (field.kind) {
        case EditorKind::Line: {
            auto* line = new QLineEdit(area);
            line->setMaxLength(field.maxLength);
            // textEdited comes only from the user's editing, so setText() in setEditorValue()
            // notes no change.
            connect(line, &QLineEdit::textEdited, this, [this, &field] { noteChange(field); });
            editor = line;
            break;
        }
        case EditorKind::Text: {
            auto* text = new QPlainTextEdit(area);
            text->setTabChangesFocus(true);
            text->setFixedHeight(text->fontMetrics().lineSpacing() * 3 + 12);
            if (field.column == QLatin1String("NAME_FULL"))
                text->setLineWrapMode(QPlainTextEdit::NoWrap);
            // Unlike textEdited, textChanged also fires for setPlainText(), so m_loading must tell
            // a loaded record from an edit.
            connect(text, &QPlainTextEdit::textChanged, this, [this, text, &field] {
                if (m_loading)
                    return;
                // Pasted text can carry more than the column holds or a line break; both are cut here.
                QString value = text->toPlainText();
                // Line breaks go first so that they do not use up the length: with a limit of 5,
                // "ab" and "cdef" on two lines become "abcdef" and then "abcde".
                QString cleaned = value;
                cleaned.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
                cleaned.truncate(field.maxLength);
                if (cleaned != value) {
                    // Setting the cleaned text fires textChanged again; the flag makes that inner
                    // call return at once, and the change is noted once below.
                    m_loading = true;
                    text->setPlainText(cleaned);
                    text->moveCursor(QTextCursor::End);
                    m_loading = false;
                }
                noteChange(field);
            });
            editor = text;
            break;
        }
        case EditorKind::Choice: {
            auto* choice = new QComboBox(area);
            choice->setEditable(false);
            choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // activated comes from the user's choice, not from setCurrentIndex(). It also comes
            // when the same entry is chosen again; judgeRequisiteEdits() then finds no difference
            // from the stored value.
            connect(choice, &QComboBox::activated, this, [this, &field] { noteChange(field); });
            editor = choice;
            break;
        }
        case EditorKind::Date: {
            auto* date = new DateField(area);
            date->setMaximumWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 48);
            connect(date, &QLineEdit::textEdited, this, [this, &field] { noteChange(field); });
            // setDate() emits no textEdited, so a calendar date has to be noted here. It is
            // written at once instead of on leaving the field.
            connect(date, &DateField::dateChosen, this, [this, &field] {
                noteChange(field);
                writePending();
            });
            editor = date;
            break;
        }
        }
        editor->setObjectName(field.column);
        editor->installEventFilter(this);
        // A screen reader names the field by its caption.
        caption->setBuddy(editor);
        editor->setAccessibleName(field.caption);
        target->addWidget(editor);
        m_editors.insert(field.column, editor);
        m_fieldOf.insert(editor, &field);
        if (field.column == QLatin1String("Leader_Fio"))
            layout->addWidget(new QLabel(QStringLiteral("(Ф.И.О)"), area));
    }
    layout->addStretch(1);
}

// The drop-downs must be filled before selectOrganisation(), because setEditorValue() looks up the
// stored ID among their entries and would otherwise leave them blank. If the first load finds no
// organisation, m_stored stays empty and writePending() writes nothing. A platform::Error from any
// step here is reported with the connection prefix.
void RequisitesDialog::load()
{
    try {
        m_db = data::ReportDatabase::open(m_programDir);
        const QVariant kind = data::ReportDatabase::installationKind(*m_db);
        m_branchCommands = !data::isBranchInstallation(kind);
        m_addBranch->setVisible(m_branchCommands);
        m_deleteBranch->setVisible(m_branchCommands);

        for (const RequisiteField& field : requisiteFields()) {
            if (field.kind != EditorKind::Choice)
                continue;
            auto* choice = static_cast<QComboBox*>(m_editors.value(field.column));
            choice->clear();
            for (const DictionaryEntry& entry : dictionaryEntries(*m_db, field.column))
                choice->addItem(entry.text, entry.id);
        }

        const QList<data::Organisation> organisations = data::readOrganisations(*m_db);
        const int index = data::initialOrganisationIndex(organisations, data::rememberedOrganisation(m_programDir));
        if (index >= 0)
            selectOrganisation(organisations[index].id);
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, data::messages::ConnectionFailedPrefix + error.message(),
                              platform::MessageIcon::Warning);
    }
}

void RequisitesDialog::fillTree()
{
    m_tree->clear();
    const QList<data::Organisation> organisations = data::readOrganisations(*m_db);
    QHash<qlonglong, QTreeWidgetItem*> items;
    // All items are made before any is attached, because a branch may come before its head in the
    // list.
    for (const data::Organisation& organisation : organisations) {
        auto* item = new QTreeWidgetItem(QStringList{organisation.name});
        item->setData(0, Qt::UserRole, organisation.id);
        item->setData(0, Qt::UserRole + 1, organisation.parentId);
        item->setIcon(0, style()->standardIcon(organisation.picture == 0 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
        items.insert(organisation.id, item);
    }
    for (const data::Organisation& organisation : organisations) {
        QTreeWidgetItem* item = items.value(organisation.id);
        // An organisation whose parent is not in the list goes to the top level, so it can still
        // be chosen.
        QTreeWidgetItem* parent = organisation.isHead() ? nullptr : items.value(organisation.parentId);
        if (parent)
            parent->addChild(item);
        else
            m_tree->addTopLevelItem(item);
    }
    m_tree->setRootIsDecorated(organisations.size() > 1);
    m_tree->expandAll();
}

void RequisitesDialog::showTree()
{
    if (!m_db)
        return;
    try {
        fillTree(); // re-read so that a changed name shows
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
        return;
    }
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toLongLong() == m_selected)
            m_tree->setCurrentItem(*it);
    }
    // An estimate: with a font 16 pixels high a row counts 22, which makes the tree 220 high.
    const int rowHeight = m_tree->fontMetrics().height() + 6;
    m_tree->setGeometry(
        QRect(m_chooser->mapToGlobal(QPoint(0, m_chooser->height())), QSize(m_chooser->width(), rowHeight * TreeRows)));
    m_tree->show();
    m_tree->setFocus();
}

void RequisitesDialog::selectOrganisation(qlonglong id)
{
    if (!m_db)
        return;
    // Moving to another organisation writes what was typed for the one left.
    writePending();
    // Set only after writePending(), which saves under m_selected and would otherwise write the
    // old edits to the new organisation.
    m_selected = id;
    try {
        m_stored = readRequisites(*m_db, id);
        // The closed chooser shows the chosen organisation with the names of its heads before it.
        QStringList path;
        const QList<data::Organisation> organisations = data::readOrganisations(*m_db);
        qlonglong next = id;
        // Climbs from the chosen organisation to its head, putting each name in front: with C
        // under B under A the button reads "A.B.C". The number of organisations bounds the climb,
        // so parents that refer to each other in a ring cannot keep it going.
        for (int guard = 0; guard < organisations.size(); ++guard) {
            const auto found = std::find_if(organisations.cbegin(), organisations.cend(),
                                            [next](const data::Organisation& o) { return o.id == next; });
            if (found == organisations.cend())
                break;
            path.prepend(found->name);
            if (found->isHead())
                break;
            next = found->parentId;
        }
        m_chooser->setText(path.join(QLatin1Char('.')));
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
    }
    showRecord();
}

// Puts the stored record into the editors and forgets the unsaved edits, so it serves both for a
// newly chosen organisation and for reverting. A column missing from m_stored gives a null value,
// which empties its editor.
void RequisitesDialog::showRecord()
{
    m_loading = true;
    for (const RequisiteField& field : requisiteFields())
        setEditorValue(field, m_stored.value(field.column));
    m_loading = false;
    m_pending.clear();
    applyHeadOrBranch(data::isHeadOrganisation(m_stored.value(QStringLiteral("ID")).toLongLong(),
                                               m_stored.value(QStringLiteral("PARENT_ID")).toLongLong()));
}

void RequisitesDialog::applyHeadOrBranch(bool head)
{
    for (const RequisiteField& field : requisiteFields()) {
        const bool enabled = isEditable(field, head);
        m_editors.value(field.column)->setEnabled(enabled);
        if (field.kind == EditorKind::Choice)
            m_captions.value(field.column)->setEnabled(enabled);
    }
    if (m_branchCommands)
        m_deleteBranch->setVisible(!head);
}

QVariant RequisitesDialog::editorValue(const RequisiteField& field) const
{
    QWidget* editor = m_editors.value(field.column);
    switch (field.kind) {
    case EditorKind::Line:
        return static_cast<QLineEdit*>(editor)->text();
    case EditorKind::Text:
        return static_cast<QPlainTextEdit*>(editor)->toPlainText();
    case EditorKind::Choice:
        return static_cast<QComboBox*>(editor)->currentData();
    case EditorKind::Date: {
        // A text that is no date stays text, to be refused before anything is written.
        const auto* date = static_cast<DateField*>(editor);
        if (date->isBlank())
            return {};
        // "02.12.2018" comes back as a QDate, "31.02.2018" as the string itself.
        return date->date().isValid() ? QVariant(date->date()) : QVariant(date->text());
    }
    }
    return {};
}

// The counterpart of editorValue(). Of the four kinds of editor only Text reports this as a
// change, so a caller that fills one must hold m_loading.
void RequisitesDialog::setEditorValue(const RequisiteField& field, const QVariant& value)
{
    QWidget* editor = m_editors.value(field.column);
    switch (field.kind) {
    case EditorKind::Line:
        static_cast<QLineEdit*>(editor)->setText(value.toString());
        break;
    case EditorKind::Text:
        static_cast<QPlainTextEdit*>(editor)->setPlainText(value.toString());
        break;
    case EditorKind::Choice: {
        auto* choice = static_cast<QComboBox*>(editor);
        // An ID the list does not contain makes findData() return -1, so it shows as no selection,
        // just like a null value.
        choice->setCurrentIndex(value.isNull() ? -1 : choice->findData(value.toLongLong()));
        break;
    }
    case EditorKind::Date:
        // Ten characters cover the date part of a time stamp: "2018-12-02T00:00:00" is cut to
        // "2018-12-02". What is no ISO date gives an invalid QDate and blanks the field.
        static_cast<DateField*>(editor)->setDate(QDate::fromString(value.toString().left(10), Qt::ISODate));
        break;
    }
}

// The latest value replaces an earlier one for the column; whether it differs from the stored one
// is judged only in writePending().
void RequisitesDialog::noteChange(const RequisiteField& field)
{
    m_pending.insert(field.column, editorValue(field));
}

void RequisitesDialog::writePending()
{
    if (!m_db || m_stored.isEmpty() || m_pending.isEmpty())
        return;
    const RequisiteEdits edits = judgeRequisiteEdits(m_stored, m_pending);
    if (edits.refusal) {
        // Nothing is written: every unsaved change of the record reverts before the message shows.
        showRecord();
        // m_pending is empty by now, so if the message takes the focus from an editor, the same
        // refusal cannot come again.
        platform::messageService().showMessage(*edits.refusal);
        return;
    }
    for (const auto& [column, refusal] : edits.revertedDates) {
        // A date that is not one is never written: the field shows the stored date again.
        m_pending.remove(column);
        setEditorValue(*findRequisiteField(column), m_stored.value(column));
        // The message may take the focus from an editor and so call writePending() again; with the
        // column already removed, the bad date is not refused twice.
        platform::messageService().showMessage(refusal);
    }
    m_pending.clear();
    try {
        saveRequisites(*m_db, m_selected, edits.changes);
        // Read back so that the next edits are compared with what the database now holds.
        m_stored = readRequisites(*m_db, m_selected);
    } catch (const platform::Error& error) {
        platform::showMessage(platform::captions::Error, error.message(), platform::MessageIcon::Error);
        showRecord();
    }
}

void RequisitesDialog::addBranch()
{
    const platform::Settings settings(m_programDir);
    platform::messageService().showMessage(addBranchRefusal(settings.supportPhone(), settings.supportMail()));
}

void RequisitesDialog::deleteBranch()
{
    platform::messageService().showMessage(deleteBranchRefusal());
}

// accept() and reject() both end here, so the tool bar command, Escape and the window's close
// button all write. The dialog closes even if the changes are refused.
void RequisitesDialog::done(int result)
{
    writePending();
    QDialog::done(result);
}

bool RequisitesDialog::eventFilter(QObject* object, QEvent* event)
{
    if (object->objectName() == QLatin1String("chooserLabel") && event->type() == QEvent::MouseButtonPress) {
        showTree();
        return true;
    }
    // Escape closes the dropped-down tree, not the dialog; the choice stays as it was.
    if (object == m_tree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_tree->hide();
        m_chooser->setFocus();
        return true;
    }
    const RequisiteField* field = m_fieldOf.value(object);
    if (!field)
        return QDialog::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (field->keys == KeyFilter::NoEnter && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
        // Only typed characters are judged: Tab, Delete, Backspace, the cursor keys and shortcuts work as usual.
        const QString typed = key->text();
        if (!typed.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // One refused character drops the whole key press. Tab and Backspace can carry control
            // characters as their text, which isPrint() keeps out of the check. Text pasted from
            // the clipboard does not come through here.
            for (const QChar c : typed) {
                if (c.isPrint() && !acceptsCharacter(field->keys, c))
                    return true; // dropped without a sound
            }
        }
    } else if (event->type() == QEvent::FocusOut && field->kind != EditorKind::Choice) {
        // A popup such as the calendar or a context menu takes the focus only for a while, so the
        // edit is not finished and nothing is written yet.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            writePending();
    }
    return QDialog::eventFilter(object, event);
}

} // namespace zorv::requisites
