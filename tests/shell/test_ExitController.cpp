/*
 * Tests the exit path's helpers with fake pages and scripted hooks. AskSaveAllPages walks the
 * pages, asks about each modified one through a hook and saves through the page itself, while
 * RunCloseQuery runs the close steps, recorded here as letters in call order. The message text,
 * button mapping and history-file helpers are checked only by their outputs. Pages are FakePage
 * objects whose int state is set directly; the tables treat 2 as modified and 1 as unmodified, and
 * a successful save sets 1. The hook lambdas capture test locals by reference, so each script and
 * record lasts for one loop iteration.
 */
#include "shell/ExitController.h"

#include "base/Dialogs.h"
#include "shell/HistoryFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {
// Page double that counts save() calls; a save sets the state to 1 only when saveOk is true and
// returns saveOk, so a failed save leaves the page as it was.
struct FakePage : AskSavePage {
    QString cap;
    // Page state as a plain int so the tables can give it directly; state() and setState() convert
    // through PageState.
    int st = 1;
    bool saveOk = true;
    int saves = 0;
    QString caption() const override { return cap; }
    PageState state() const override { return PageState(st); }
    void setState(PageState s) override { st = int(s); }
    bool save() override
    {
        ++saves;
        if (saveOk)
            st = 1;
        return saveOk;
    }
};

// A page description: caption and state; modified pages carry "*".
struct PageSpec {
    const char *caption;
    int state;
};

// One row of the AskSaveAllPages table: the pages, whether autosave is on, the scripted answers,
// and the expected questions, save counts, end states and result.
struct LoopCase {
    const char *title;
    std::vector<PageSpec> pages;
    bool autosave;
    std::vector<SaveAnswer> answers;   // answers in the order the questions come
    std::vector<const char *> asked;   // captions asked
    std::vector<int> saved;            // save() calls per page
    // Expected st of each page after the run, in page order.
    std::vector<int> finalState;
    bool result;
};

// One- and two-letter names keep the rows of the answer table short.
SaveAnswer Y = SaveAnswer::Yes, N = SaveAnswer::No, C = SaveAnswer::Cancel, NA = SaveAnswer::NoToAll,
           YA = SaveAnswer::YesToAll;
} // namespace

TEST(AskSaveAll, AnswerTable)
{
    // Three modified pages, the shared start for most rows.
    const std::vector<PageSpec> three = {{"a.scp*", 2}, {"b.scp*", 2}, {"c.scp*", 2}};
    // In "yes to all on the second", a is asked and answered No, b is asked and answered YesToAll,
    // and c is then saved without a question, so saves are {0, 1, 1}; a ends at 1 because the run
    // completed. In "cancel on the second", no page is saved and all stay at 2.
    const LoopCase cases[] = {
        {"no modified page: nothing asked", {{"a.scp", 1}, {"b.scp", 0}}, false, {}, {}, {0, 0}, {1, 0}, true},
        {"no to all on the first", three, false, {NA}, {"a.scp*"}, {0, 0, 0}, {1, 1, 1}, true},
        {"yes to all on the second", three, false, {N, YA}, {"a.scp*", "b.scp*"}, {0, 1, 1}, {1, 1, 1}, true},
        {"yes, no, yes", three, false, {Y, N, Y}, {"a.scp*", "b.scp*", "c.scp*"}, {1, 0, 1}, {1, 1, 1}, true},
        {"cancel on the second", three, false, {N, C}, {"a.scp*", "b.scp*"}, {0, 0, 0}, {2, 2, 2}, false},
        {"cancel on the first", three, false, {C}, {"a.scp*"}, {0, 0, 0}, {2, 2, 2}, false},
        {"yes then cancel", three, false, {Y, C}, {"a.scp*", "b.scp*"}, {1, 0, 0}, {1, 2, 2}, false},
        {"autosave asks nothing", three, true, {}, {}, {1, 1, 1}, {1, 1, 1}, true},
        {"autosave saves a never-saved page", {{"unbekannt.scp*", 2}, {"x.scp", 1}}, true, {}, {}, {1, 0}, {1, 1}, true},
        // The state alone says whether a page is modified; a "*" in a name says nothing.
        {"star in caption is no modified sign", {{"a*b.scp", 1}, {"b.scp", 1}}, false, {}, {}, {0, 0}, {1, 1}, true},
        {"state 2 without star is asked too", {{"a.scp", 2}}, false, {N}, {"a.scp"}, {0}, {1}, true},
        {"unmodified pages between are skipped", {{"a.scp*", 2}, {"b.scp", 1}, {"c.scp*", 2}}, false, {N, N},
         {"a.scp*", "c.scp*"}, {0, 0, 0}, {1, 1, 1}, true},
        {"yes is remembered only for its page", three, false, {Y, Y, N}, {"a.scp*", "b.scp*", "c.scp*"}, {1, 1, 0},
         {1, 1, 1}, true},
        {"no to all after yes", three, false, {Y, NA}, {"a.scp*", "b.scp*"}, {1, 0, 0}, {1, 1, 1}, true},
    };
    for (const LoopCase &lc : cases) {
        // own keeps the pages alive for the whole case, while pages holds the raw pointers the
        // function takes.
        std::vector<std::unique_ptr<FakePage>> own;
        QList<AskSavePage *> pages;
        for (const PageSpec &ps : lc.pages) {
            auto p = std::make_unique<FakePage>();
            p->cap = QString::fromUtf8(ps.caption);
            p->st = ps.state;
            pages << p.get();
            own.push_back(std::move(p));
        }
        std::deque<SaveAnswer> answers(lc.answers.begin(), lc.answers.end());
        QStringList asked;
        int pumps = 0;
        AskSaveAllHooks hooks;
        // Answers are handed out in question order; a question beyond the script records a failure
        // and returns Cancel, which ends the run.
        hooks.ask = [&](const QString &cap) {
            asked << cap;
            if (answers.empty()) {
                ADD_FAILURE() << lc.title << ": unexpected question for " << cap.toStdString();
                return SaveAnswer::Cancel;
            }
            SaveAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
        // Counts event-pump calls; the count is checked only for completed runs.
        hooks.processEvents = [&] { ++pumps; };
        const bool r = AskSaveAllPages(pages, lc.autosave, hooks);
        EXPECT_EQ(r, lc.result) << lc.title;
        QStringList expAsked;
        for (const char *a : lc.asked)
            expAsked << QString::fromUtf8(a);
        EXPECT_EQ(asked, expAsked) << lc.title;
        // Every scripted answer must be used, so a run that stops asking too early fails.
        EXPECT_TRUE(answers.empty()) << lc.title;
        for (size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(own[i]->saves, lc.saved[i]) << lc.title << " page " << i;
            EXPECT_EQ(own[i]->st, lc.finalState[i]) << lc.title << " page " << i;
        }
        // A completed run pumps events once per page, modified or not, for example twice for the
        // "no modified page" row; a cancelled run may stop earlier, so its count is left
        // unchecked.
        if (lc.result) {
            EXPECT_EQ(pumps, int(own.size())) << lc.title;
        }
    }
}

TEST(AskSaveAll, FailedSaveStopsLikeCancel)
{
    // The middle page cannot be saved (an upload that failed): whichever
    // way it was to be saved, nothing further is asked or saved, and the
    // page answered No before it is modified again.
    struct Case {
        const char *title;
        bool autosave;
        std::vector<SaveAnswer> answers;
        std::vector<int> saved;
    };
    // In "yes", a is answered No and b Yes, b's save fails, d is neither asked nor saved, and the
    // run returns false.
    const Case cases[] = {
        {"yes", false, {N, Y}, {0, 1, 0}},
        {"yes to all", false, {N, YA}, {0, 1, 0}},
        {"autosave", true, {}, {1, 1, 0}},
    };
    for (const Case &c : cases) {
        FakePage a, b, d;
        a.cap = QStringLiteral("a.scp*");
        b.cap = QStringLiteral("b.scp*");
        d.cap = QStringLiteral("d.scp*");
        a.st = b.st = d.st = 2;
        // a is saved only under autosave, where its save must succeed; when a is answered No, its
        // flag is never used.
        a.saveOk = c.autosave;
        b.saveOk = false;
        std::deque<SaveAnswer> answers(c.answers.begin(), c.answers.end());
        AskSaveAllHooks hooks;
        hooks.ask = [&](const QString &) {
            if (answers.empty()) {
                ADD_FAILURE() << c.title << ": asked after the failed save";
                return SaveAnswer::Cancel;
            }
            const SaveAnswer x = answers.front();
            answers.pop_front();
            return x;
        };
        EXPECT_FALSE(AskSaveAllPages({&a, &b, &d}, c.autosave, hooks)) << c.title;
        EXPECT_EQ((std::vector<int>{a.saves, b.saves, d.saves}), c.saved) << c.title;
        // a reaches 1 only through its successful autosave; answered No in a failed run, it stays
        // modified.
        EXPECT_EQ(a.st, c.autosave ? 1 : 2) << c.title;
        EXPECT_EQ(b.st, 2) << c.title;
        EXPECT_EQ(d.st, 2) << c.title;
    }
}

// A page answered No counts as saved only once every page is answered:
// while later pages are asked or saved (a signal that ends the program may
// come meanwhile, and its recovery copies take only modified pages) it is
// still modified.
TEST(AskSaveAll, PagesAnsweredNoStayModifiedUntilEveryPageIsAnswered)
{
    FakePage a, b, c;
    for (FakePage *p : {&a, &b, &c})
        p->st = 2;
    a.cap = QStringLiteral("a.scp*");
    b.cap = QStringLiteral("b.scp*");
    c.cap = QStringLiteral("c.scp*");
    std::deque<SaveAnswer> answers = {SaveAnswer::No, SaveAnswer::No, SaveAnswer::Yes};
    std::vector<int> seen;   // the states of a and b at each question
    AskSaveAllHooks hooks;
    hooks.ask = [&](const QString &) {
        // Records a and b before each question: all six values are 2, because a and b were
        // answered No while c was still open.
        seen.push_back(a.st);
        seen.push_back(b.st);
        const SaveAnswer x = answers.front();
        answers.pop_front();
        return x;
    };
    EXPECT_TRUE(AskSaveAllPages({&a, &b, &c}, false, hooks));
    EXPECT_EQ(seen, (std::vector<int>{2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(c.saves, 1);
    // Once every page is answered, the pages answered No are set to 1 along with the saved c.
    EXPECT_EQ((std::vector<int>{a.st, b.st, c.st}), (std::vector<int>{1, 1, 1}));
}

TEST(AskSaveAll, CancelledNoPageIsAskedAgainNextTime)
{
    FakePage a, b;
    a.cap = QStringLiteral("a.scp*");
    a.st = 2;
    b.cap = QStringLiteral("b.scp*");
    b.st = 2;
    // The first two answers are used by the cancelled run, the last two by the second run.
    std::deque<SaveAnswer> answers = {SaveAnswer::No, SaveAnswer::Cancel, SaveAnswer::No, SaveAnswer::No};
    QStringList asked;
    AskSaveAllHooks hooks;
    hooks.ask = [&](const QString &c) {
        asked << c;
        auto x = answers.front();
        answers.pop_front();
        return x;
    };
    EXPECT_FALSE(AskSaveAllPages({&a, &b}, false, hooks));
    EXPECT_EQ(a.st, 2);  // answered No, and still modified
    // Because the first run was cancelled, a is asked again rather than remembered as No.
    EXPECT_TRUE(AskSaveAllPages({&a, &b}, false, hooks));
    EXPECT_EQ(asked, (QStringList{"a.scp*", "b.scp*", "a.scp*", "b.scp*"}));
}

TEST(AskSaveAll, QuestionText)
{
    // The caption is kept as given, star included, and followed by " speichern?".
    EXPECT_EQ(AskSaveText(QStringLiteral("test.scp*")), QStringLiteral("test.scp* speichern?"));
}

namespace {
struct QueryCase {
    const char *title;
    // busy, confirm and saveAll are what the matching hooks return; askFirst is passed to
    // RunCloseQuery.
    bool busy, askFirst, confirm, saveAll;
    bool result;
    const char *steps;  // letters of the steps run, in order
};
} // namespace

TEST(CloseQuery, StepTable)
{
    // Letters: B busy, A requestAbort, Q confirmQuit, S askSaveAll, C closeAllPages, W
    // writeSettings. A busy program aborts and refuses at once, and askFirst off skips Q. A No or
    // a failed save loop stops before pages are closed and settings written; those come only at
    // the end, C then W.
    const QueryCase cases[] = {
        {"busy: refuse and abort, nothing asked", true, true, true, true, false, "BA"},
        {"ask off, nothing modified", false, false, true, true, true, "BSCW"},
        {"ask on, yes", false, true, true, true, true, "BQSCW"},
        {"ask on, no", false, true, false, true, false, "BQ"},
        {"cancel in the save loop", false, true, true, false, false, "BQS"},
        {"ask off, cancel", false, false, true, false, false, "BS"},
    };
    for (const QueryCase &qc : cases) {
        QString steps;
        CloseQueryHooks h;
        h.busy = [&] { steps += 'B'; return qc.busy; };
        h.requestAbort = [&] { steps += 'A'; };
        h.confirmQuit = [&] { steps += 'Q'; return qc.confirm; };
        h.askSaveAll = [&] { steps += 'S'; return qc.saveAll; };
        h.closeAllPages = [&] { steps += 'C'; };
        h.writeSettings = [&] { steps += 'W'; };
        EXPECT_EQ(RunCloseQuery(qc.askFirst, h), qc.result) << qc.title;
        EXPECT_EQ(steps, QString::fromLatin1(qc.steps)) << qc.title;
    }
}

TEST(CrashMessage, FourLines)
{
    // The placeholders %1 and %s must come through as given, not be filled in.
    const QString m = CrashMessage(QStringLiteral("Zugriffsverletzung %1 %s"));
    const QStringList lines = m.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Ups, da gab es wohl einen Fehler. :o("));
    EXPECT_EQ(lines[1], QString::fromUtf8(
                            "Das Programm wird noch soweit möglich alle Texte speichern und sich dann beenden."));
    // The code line shows 0.
    EXPECT_EQ(lines[2], QStringLiteral("Fehler Code: 0"));
    EXPECT_EQ(lines[3], QStringLiteral("Fehler Nachricht: Zugriffsverletzung %1 %s"));
    // Lines are split on \n alone, with no \r left in the text.
    EXPECT_FALSE(m.contains(QLatin1Char('\r')));
}

TEST(AskSaveAll, ButtonsGiveAnswers)
{
    // Both 0 and Ok, which are not answer buttons of this box, map to Cancel.
    const std::pair<unsigned, SaveAnswer> cases[] = {
        {Dialogs::Yes, SaveAnswer::Yes},
        {Dialogs::No, SaveAnswer::No},
        {Dialogs::YesToAll, SaveAnswer::YesToAll},
        {Dialogs::NoToAll, SaveAnswer::NoToAll},
        {Dialogs::Cancel, SaveAnswer::Cancel},
        {0u, SaveAnswer::Cancel},          // Escape, the box's close button
        {Dialogs::Ok, SaveAnswer::Cancel}, // no button of this box
    };
    for (const auto &[button, answer] : cases)
        EXPECT_EQ(SaveAnswerOf(button), answer) << button;
}

// Each history file is written on its own: one that cannot be written is
// named, the others are written all the same.
TEST(ExitHistories, EveryFileWrittenFailuresNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString such = dir.filePath(QStringLiteral("such.sav"));
    const QString blocked = dir.filePath(QStringLiteral("last.sav"));
    // A directory with the file's name makes that one write fail without affecting the other two
    // paths.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("last.sav")));   // a folder in the way
    const QString later = dir.filePath(QStringLiteral("third.sav"));
    const QStringList failed = WriteHistoryFiles({{such, {QStringLiteral("Suche")}},
                                                  {blocked, {QStringLiteral("/x/a.scp")}},
                                                  {later, {QStringLiteral("b")}}});
    EXPECT_EQ(failed, QStringList{blocked});
    EXPECT_EQ(LoadHistoryFile(such, 10), QStringList{QStringLiteral("Suche")});
    EXPECT_EQ(LoadHistoryFile(later, 10), QStringList{QStringLiteral("b")});
    // An empty history list is still written without failure.
    EXPECT_TRUE(WriteHistoryFiles({{such, {}}}).isEmpty());
    // Failed names are quoted, joined with ", " and put into one sentence.
    EXPECT_EQ(HistoryWriteErrorText({QStringLiteral("/a/such.sav"), QStringLiteral("/a/last.sav")}),
              QStringLiteral("Die Datei \"/a/such.sav\", \"/a/last.sav\" konnte nicht geschrieben werden."));
}
