// The folder chooser of the commands that end in a file, driven like a clerk.

#include "app/ui/FolderChooser.h"
#include "platform/RecordingMessageService.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::app;

namespace {

class FolderChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Folders that sort before the chosen one, so that it opens far down its branch.
        for (int i = 1; i <= 40; ++i)
            QDir(programDir.path()).mkdir(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')));
    }

    // Whether the tree shows the folder as its selected row, within the visible part of the tree.
    static bool shownAndSelected(FolderChooser& chooser, const QString& folder)
    {
        QTreeView* tree = chooser.tree();
        const QModelIndex current = tree->currentIndex();
        return chooser.selectedFolder() == folder && tree->selectionModel()->isSelected(current) &&
               tree->viewport()->rect().contains(tree->visualRect(current));
    }

    // Answers the name dialog of "Создать папку" with the name typed.
    void typeFolderName(const QString& name)
    {
        QTimer::singleShot(0, [name] {
            if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                dialog->setTextValue(name);
                dialog->accept();
            }
        });
    }

    platform::ScopedRecordingMessages messages;
    QTemporaryDir programDir;
};

} // namespace

TEST_F(FolderChooserTest, OpensWithItsFolderShownAndSelected)
{
    FolderChooser chooser(programDir.path(), FolderChooser::Backup, [](const QString&) { return std::nullopt; });
    chooser.show();
    const QString copy = QDir(programDir.path()).filePath(QStringLiteral("Copy"));
    EXPECT_EQ(chooser.windowTitle(), copy);
    // The tree reads the folders above in the background; the selection stays in view as they appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownAndSelected(chooser, copy); }, 20000));
    QTest::qWait(200);
    EXPECT_TRUE(shownAndSelected(chooser, copy));
}

TEST_F(FolderChooserTest, MakesANewFolderOrSaysWhyNot)
{
    FolderChooser chooser(programDir.path(), FolderChooser::OutputFile, [](const QString&) { return std::nullopt; });
    chooser.show();
    auto* button = chooser.findChild<QPushButton*>(QStringLiteral("newFolderButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Создать папку"));
    const QString outputdata = QDir(programDir.path()).filePath(QStringLiteral("Outputdata"));

    typeFolderName(QStringLiteral("На флешку"));
    QTest::mouseClick(button, Qt::LeftButton);
    const QString made = QDir(outputdata).filePath(QStringLiteral("На флешку"));
    EXPECT_TRUE(QDir(made).exists());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownAndSelected(chooser, made); }, 20000));
    EXPECT_TRUE(messages.messages().isEmpty());

    // The same name once more is refused with the reason; the selection stays.
    chooser.selectFolder(outputdata);
    typeFolderName(QStringLiteral("На флешку"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0],
              (platform::Message{QStringLiteral("Ошибка"),
                                 QStringLiteral("Папка «На флешку» не создана: папка с таким именем уже есть."),
                                 platform::MessageIcon::Warning}));
    EXPECT_EQ(chooser.selectedFolder(), outputdata);

    // Cancelling the name makes nothing.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(QDir(outputdata).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("На флешку")});
}
