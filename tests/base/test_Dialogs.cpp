#include "TestSupport.h"

#include "base/Dialogs.h"

#include <gtest/gtest.h>

// confirm returns whatever button was queued, even NoToAll, and the single recorded request shows
// the text that was passed in and the fixed title that confirm supplies.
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

// The button captions are German strings, checked word for word for all five buttons.
TEST(Dialogs, GermanButtonTexts)
{
    EXPECT_EQ(Dialogs::buttonText(Dialogs::Yes), QStringLiteral("Ja"));
    EXPECT_EQ(Dialogs::buttonText(Dialogs::No), QStringLiteral("Nein"));
    EXPECT_EQ(Dialogs::buttonText(Dialogs::Cancel), QStringLiteral("Abbrechen"));
    EXPECT_EQ(Dialogs::buttonText(Dialogs::NoToAll), QStringLiteral("Nein für alle"));
    EXPECT_EQ(Dialogs::buttonText(Dialogs::YesToAll), QStringLiteral("Ja für alle"));
}

// The queued text comes with Cancel, so inputBox returns false and leaves the caller's value as it
// was.
TEST(Dialogs, InputBoxCancelKeepsValue)
{
    DialogScript script;
    script.answerText(QStringLiteral("neu"), Dialogs::Cancel);
    QString v = QStringLiteral("alt");
    EXPECT_FALSE(Dialogs::inputBox(nullptr, QStringLiteral("T"), QStringLiteral("P"), v));
    EXPECT_EQ(v, QStringLiteral("alt"));
}

TEST(Dialogs, ColourAndFontChoicesAnsweredOrCancelled)
{
    DialogScript script;
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSize(12);
    // Four answers are used up in order: colour with Ok, Cancel, font with Ok, Cancel. A Cancel
    // makes the chooser return nullopt.
    script.answerColor(QColor(1, 2, 3)).answer(Dialogs::Cancel).answerFont(mono).answer(Dialogs::Cancel);

    EXPECT_EQ(Dialogs::chooseColor(nullptr, QStringLiteral("Farbe"), Qt::white), QColor(1, 2, 3));
    EXPECT_EQ(Dialogs::chooseColor(nullptr, QStringLiteral("Farbe"), Qt::white), std::nullopt);
    const std::optional<QFont> f = Dialogs::chooseFont(nullptr, QStringLiteral("Schriftart"), QFont(), true);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(f->pointSize(), 12);
    EXPECT_EQ(Dialogs::chooseFont(nullptr, QStringLiteral("Schriftart"), QFont(), false), std::nullopt);

    // the requests carry what the dialogs start with
    ASSERT_EQ(script.requests().size(), 4);
    EXPECT_EQ(script.requests()[0].type, Dialogs::Request::Color);
    EXPECT_EQ(script.requests()[0].color, QColor(Qt::white));
    EXPECT_EQ(script.requests()[2].type, Dialogs::Request::Font);
    EXPECT_TRUE(script.requests()[2].fixedPitch);
    EXPECT_FALSE(script.requests()[3].fixedPitch);
}
