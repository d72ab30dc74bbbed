#include "TestSupport.h"

#include "base/Dialogs.h"

#include <gtest/gtest.h>

TEST(Dialogs, ResponderSeesTextButtonsAndAnswers)
{
    DialogScript script;
    script.answer(Dialogs::NoToAll);
    const unsigned r = Dialogs::confirm(nullptr, QStringLiteral("a.scp speichern?"),
                                        Dialogs::Yes | Dialogs::No | Dialogs::Cancel |
                                            Dialogs::NoToAll | Dialogs::YesToAll);
    EXPECT_EQ(r, unsigned(Dialogs::NoToAll));
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].text, QStringLiteral("a.scp speichern?"));
    EXPECT_EQ(script.requests()[0].title, QStringLiteral("Bestätigen"));
}

TEST(Dialogs, GermanButtonTexts)
{
    EXPECT_EQ(Dialogs::buttonText(Dialogs::Yes), QStringLiteral("Ja"));
    EXPECT_EQ(Dialogs::buttonText(Dialogs::No), QStringLiteral("Nein"));
    EXPECT_EQ(Dialogs::buttonText(Dialogs::Cancel), QStringLiteral("Abbrechen"));
    EXPECT_EQ(Dialogs::buttonText(Dialogs::NoToAll), QStringLiteral("Nein für alle"));
    EXPECT_EQ(Dialogs::buttonText(Dialogs::YesToAll), QStringLiteral("Ja für alle"));
}

TEST(Dialogs, InputBoxCancelKeepsValue)
{
    DialogScript script;
    script.answerText(QStringLiteral("neu"), Dialogs::Cancel);
    QString v = QStringLiteral("alt");
    EXPECT_FALSE(Dialogs::inputBox(nullptr, QStringLiteral("T"), QStringLiteral("P"), v));
    EXPECT_EQ(v, QStringLiteral("alt"));
}
