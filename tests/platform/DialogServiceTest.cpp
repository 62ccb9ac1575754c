// The real dialogs of the message service, driven by keys: default answers and Qt's file dialog as the clerk sees it.

#include "platform/QtTranslations.h"
#include "platform/ui/DialogMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace zorv;
using namespace zorv::platform;

namespace {

// Runs `check` on the modal window that the next call opens.
void onModal(const std::function<void(QWidget*)>& check)
{
    // The timer fires in the event loop that the dialog itself runs, so onModal must be called
    // before the blocking call. The callback is copied because onModal has returned by then. It
    // must close the window, or the blocking call would not return.
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        check(modal);
    });
}

} // namespace

// Enter presses the default button: "Нет" for a destructive question, "Да" otherwise.
TEST(DialogService, EnterAnswersAQuestionWithItsDefault)
{
    DialogMessageService service;
    for (const DefaultAnswer answer : {DefaultAnswer::No, DefaultAnswer::Yes}) {
        QString defaultText;
        onModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // Read while the box is still open, before the key press ends it; the text is compared
            // after the call has returned.
            defaultText = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const bool yes = service.askYesNo(
            {QStringLiteral("Сообщение"), QStringLiteral("Удалить запись?"), MessageIcon::Question}, answer);
        // With No as the default, Enter must give false; with Yes, true.
        EXPECT_EQ(yes, answer == DefaultAnswer::Yes);
        EXPECT_EQ(defaultText, answer == DefaultAnswer::Yes ? QStringLiteral("Да") : QStringLiteral("Нет"));
    }
}

// A message of two lines shows them one under the other, whether they are joined by LF CR, CR LF or LF.
TEST(DialogService, TwoLineMessagesShowNoEmptyLineBetweenTheirLines)
{
    DialogMessageService service;
    // Label heights by joint and kind of dialog: "\n0" is the message joined by LF, "\n1" the
    // question with the same text.
    QHash<QString, int> heights;
    for (const char* joint : {"\n", "\n\r", "\r\n"}) {
        const QString text = QStringLiteral("Невозможно создать резервную копию БД.") + QLatin1String(joint) +
                             QStringLiteral("Наличие активных подключений к БД.");
        for (const bool question : {false, true}) {
            onModal([&](QWidget* modal) {
                auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                // An empty line between the two lines would make the label's preferred height
                // larger, so equal heights show that there is none.
                heights[QLatin1String(joint) + QString::number(question)] = label->sizeHint().height();
                QTest::keyClick(modal, Qt::Key_Return);
            });
            if (question)
                service.askYesNo({QStringLiteral("Сообщение"), text, MessageIcon::Question});
            else
                service.showMessage({QStringLiteral("Сообщение"), text, MessageIcon::Warning});
        }
    }
    // Three joints times two kinds of dialog. A dialog whose label was not found would leave its
    // entry out, and the comparison below would not notice.
    ASSERT_EQ(heights.size(), 6);
    // The plain LF message is the measure for all six, questions included. The key is printed as
    // hex because it holds control characters.
    for (auto shown = heights.cbegin(); shown != heights.cend(); ++shown)
        EXPECT_EQ(shown.value(), heights.value(QStringLiteral("\n0"))) << shown.key().toUtf8().toHex().toStdString();
}

// The file dialog's columns read in Russian and show their texts whole; the dialog fits the screen.
TEST(DialogService, FileDialogColumnsAreRussianAndWhole)
{
    // The column titles and the word for a folder come from Qt's own texts, so the translation has
    // to be in place before a dialog is built.
    ASSERT_TRUE(installQtRussianTranslations());
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Архив")));
    QFile file(QDir(folder.path()).filePath(QStringLiteral("DBZORV.zip")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(155000, 'x'));
    // Closing flushes the data, so the dialog finds the full size on disk.
    file.close();

    DialogMessageService service;
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        onModal([&](QWidget* modal) {
            // The cast succeeds only for Qt's own dialog widget; a native system dialog would
            // offer no tree view to look into.
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(list, nullptr);
            auto* model = qobject_cast<QFileSystemModel*>(list->model());
            ASSERT_NE(model, nullptr);
            const int rows = save ? 1 : 2; // the save dialog's filter hides the archive
            // QFileSystemModel reads the folder in the background, so the rows appear some time
            // after the dialog opens. The wait keeps the event loop running, for up to ten
            // seconds, until the expected number is there.
            EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == rows; }, 10000));
            // Events queued while the rows came in are handled before the widths are measured.
            QApplication::processEvents();
            QHeaderView* header = list->header();
            const QStringList titles{QStringLiteral("Имя"), QStringLiteral("Размер"), QStringLiteral("Тип"),
                                     QStringLiteral("Дата изменения")};
            for (int column = 0; column < titles.size(); ++column)
                EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), titles[column]);
            bool folderShown = false;
            for (int row = 0; row < rows; ++row) {
                // Column 0, the name, is left out: only size, type and date have to fit their
                // sections.
                for (int column = 1; column < 4; ++column) {
                    const QModelIndex cell = list->model()->index(row, column, list->rootIndex());
                    const QString text = cell.data().toString();
                    EXPECT_GE(header->sectionSize(column), list->fontMetrics().horizontalAdvance(text))
                        << text.toStdString();
                    folderShown = folderShown || text == QStringLiteral("Папка");
                }
            }
            // The folder "Архив" passes both filters, so its type text must turn up in either
            // dialog.
            EXPECT_TRUE(folderShown);
            // frameGeometry includes the window frame, so the title bar and borders must fit on
            // the screen as well.
            EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
            dialog->reject();
        });
        const QString chosen =
            save ? service.saveFileName(QStringLiteral("Экспорт"),
                                        QDir(folder.path()).filePath(QStringLiteral("Отчет.pdf")),
                                        QStringLiteral("Документ PDF (*.pdf)"))
                 : service.openFileName(QStringLiteral("Открыть"), folder.path(), QStringLiteral("Архив ZIP (*.zip)"));
        // A rejected dialog gives an empty name.
        EXPECT_TRUE(chosen.isEmpty());
    }
}
