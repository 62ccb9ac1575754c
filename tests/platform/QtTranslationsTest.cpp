/*
 * Installs the Russian Qt translations first, then builds a standard button box and compares the
 * captions of its buttons.
 */
#include "platform/QtTranslations.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

// Qt's own dialogs (file, folder, print, message box buttons) read in Russian.
TEST(QtTranslations, DialogButtonsReadInRussian)
{
    ASSERT_TRUE(zorv::platform::installQtRussianTranslations());
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    // Yes and No captions may carry an '&' marking the keyboard mnemonic, so it is removed before
    // comparing.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Да"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Нет"));
}
