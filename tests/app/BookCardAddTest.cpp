// Adding a book through the card: the file dialog, the similar-link warning and the new row.

#include "BookCardFixture.h"
#include "catalogue/BookCardLink.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace folianto::test {
namespace {

using Adding = BookCardTest;

TEST_F(Adding, ACancelledFileDialogOpensTheCardEmptyAndOkAddsNothing)
{
    open({{QStringLiteral("Один")}});
    // A byte snapshot of the catalogue file, used to prove that nothing was written.
    const QByteArray before = TempDir::read(path);
    // An empty answer means the file dialog was cancelled.
    expectFileDialog({});
    expectCard(true, [](QDialog& d) {
        EXPECT_TRUE(card(d).DBMFile->toPlainText().isEmpty());
        card(d).DBEBook->setText(QStringLiteral("Новая"));
    });
    // OK on a card with an empty link is treated as a cancel, so `ShowBookCard` returns false.
    EXPECT_FALSE(form->catalogueCommands().ShowBookCard(true));
    ui.verifyAllConsumed();
    EXPECT_EQ(ds().recordCount(), 1);
    EXPECT_FALSE(ds().isEditing());
    // Besides the count staying at 1, the file on disk is unchanged byte for byte.
    EXPECT_EQ(TempDir::read(path), before);
}

TEST_F(Adding, TheChosenFileIsLinkedWithTheTypedFieldsAndTheDefaults)
{
    struct Case {
        const char* name;
        bool clearTopic;
        QString expectedTopic;
    };
    for (const Case& c : {Case{"topic kept", false, QStringLiteral("Проза")}, Case{"topic cleared", true, QString()}}) {
        SCOPED_TRACE(c.name);
        // The defaults for author and topic are expected to be filled into the new card.
        open({{QStringLiteral("Один")}}, [](settings::ProgramSettings& s) {
            s.defaultAuthor = QStringLiteral("Толстой");
            s.defaultTopic = QStringLiteral("Проза");
        });
        const QString file = bookFile(QStringLiteral("new.txt"));
        expectFileDialog(file);
        expectCard(true, [&](QDialog& d) {
            auto& page = card(d);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Добавление книги в библиотеку"));
            EXPECT_EQ(page.DBMFile->toPlainText(), file);
            EXPECT_EQ(page.DBEAuthor->text(), QStringLiteral("Толстой"));
            EXPECT_EQ(page.topicText(), QStringLiteral("Проза"));
            EXPECT_FALSE(page.topicDropDown()); // the topic cache is not loaded
            // No decoding is chosen for a new book.
            EXPECT_EQ(page.decoding(), 0);
            EXPECT_TRUE(page.fileFound());
            page.DBEBook->setText(QStringLiteral("Война"));
            page.DBMComment->setPlainText(QStringLiteral("том 1"));
            // Clearing the topic must store an empty topic rather than fall back to the default.
            if (c.clearTopic)
                page.setTopicText({});
        });
        EXPECT_TRUE(form->catalogueCommands().ShowBookCard(true));
        ui.verifyAllConsumed();
        // The second status panel shows the current record out of the new total of 2.
        EXPECT_EQ(form->statusPanelText(1), QStringLiteral("%1/2").arg(ds().recNo()));
        auto file2 = stored();
        ASSERT_TRUE(file2->locate(field::BookName, QStringLiteral("Война")));
        EXPECT_EQ(file2->asString(field::FileName), file);
        EXPECT_EQ(file2->asString(field::Author), QStringLiteral("Толстой"));
        EXPECT_EQ(file2->asString(field::Comment), QStringLiteral("том 1"));
        EXPECT_EQ(file2->asString(field::Topic), c.expectedTopic);
        // The code fields are left null for a new row.
        EXPECT_TRUE(file2->isNull(field::Oem));
        EXPECT_TRUE(file2->isNull(field::Alter));
        EXPECT_TRUE(file2->isNull(field::Arc));
        closeForm();
    }
}

// Records which row the grid shows while the warning is asked.
class CursorAtQuestion : public ScriptedInteraction {
public:
    // Wraps the scripted interaction and notes the current row's title whenever a question is
    // asked. It then delegates, so the scripted answers still apply.
    explicit CursorAtQuestion(table::Dataset& ds) : ds_(ds) {}
    Answer ask(const QString& text, Question q, MessageKind kind) override
    {
        titleAtQuestion = ds_.asString(field::BookName);
        return ScriptedInteraction::ask(text, q, kind);
    }
    QString titleAtQuestion;

private:
    table::Dataset& ds_;
};

TEST_F(Adding, TheSimilarLinkWarningMatchesLikeAPatternAndCaseSensitively)
{
    struct Case {
        QString storedLink;
        QString chosenName;
        bool warningOn;
        bool warned;
    };
    // `_` matches exactly one character and matching is case-sensitive. So War.txt does not warn
    // for war.txt, peace_and_war.txt does, aXb matches a_b but aXXb does not, and the apostrophe
    // and `%` in O'Neil 100% still match. Turning the setting off suppresses the warning.
    const Case cases[] = {
        {QStringLiteral("d:\\lib\\War.txt"), QStringLiteral("war.txt"), true, false},
        {QStringLiteral("d:\\lib\\peace_and_war.txt"), QStringLiteral("war.txt"), true, true},
        {QStringLiteral("c:\\x\\aXb.txt"), QStringLiteral("a_b.txt"), true, true},
        {QStringLiteral("c:\\x\\aXXb.txt"), QStringLiteral("a_b.txt"), true, false},
        {QStringLiteral("d:\\lib\\peace_and_war.txt"), QStringLiteral("war.txt"), false, false},
        {QStringLiteral("/home/k/O'Neil 100%.txt"), QStringLiteral("O'Neil 100%.txt"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.storedLink + u' ' + c.chosenName).toStdString());
        // Only the middle row can match; the first row's link is elsewhere and the third row is
        // the one made current.
        open({{QStringLiteral("Первая"), {}, QStringLiteral("/elsewhere/x.txt")},
              {QStringLiteral("Похожая"), {}, c.storedLink},
              {QStringLiteral("Третья")}},
             [&](settings::ProgramSettings& s) { s.warnSimilarLink = c.warningOn; });
        ASSERT_TRUE(goTo(QStringLiteral("Третья")));
        CursorAtQuestion asked(ds());
        // Installed for this iteration only, so each case has its own script and capture.
        InstalledInteraction installed2(asked);
        const QString file = bookFile(c.chosenName);
        asked.expectOpenFile(QString(), file);
        if (c.warned) {
            asked.expectQuestion(
                QStringLiteral(
                    "Такая(или похожая) книга уже есть в библиотеке : \rПохожая.\rЗаписать на неё новую ссылку ???"),
                Answer::Yes, Question::YesNo);
        }
        asked.expectDialog(QStringLiteral("Добавление книги в библиотеку"), [&](QDialog& d) {
            EXPECT_EQ(card(d).DBMFile->toPlainText(), file);
            card(d).DBEBook->setText(QStringLiteral("Новая"));
        });
        EXPECT_TRUE(form->catalogueCommands().ShowBookCard(true));
        asked.verifyAllConsumed();
        if (c.warned) {
            // While the warning was asked, the grid had moved to the matching row.
            EXPECT_EQ(asked.titleAtQuestion, QStringLiteral("Похожая"));
        }
        // Answering Yes keeps the link, so the new row is added in every case.
        EXPECT_EQ(ds().recordCount(), 4);
        closeForm();
    }
}

TEST_F(Adding, AWarningAnsweredNoLeavesTheLinkEmptySoThatOkAddsNothing)
{
    open({{QStringLiteral("Война и мир"), {}, QStringLiteral("d:\\lib\\war.txt")}});
    expectFileDialog(bookFile(QStringLiteral("war.txt")));
    ui.expectQuestion(
        QStringLiteral(
            "Такая(или похожая) книга уже есть в библиотеке : \rВойна и мир.\rЗаписать на неё новую ссылку ???"),
        Answer::No);
    // After a No, the card opens without a link and the file counts as not found.
    expectCard(true, [](QDialog& d) {
        EXPECT_TRUE(card(d).DBMFile->toPlainText().isEmpty());
        EXPECT_FALSE(card(d).fileFound());
        card(d).DBEBook->setText(QStringLiteral("Новая"));
    });
    EXPECT_FALSE(form->catalogueCommands().ShowBookCard(true));
    ui.verifyAllConsumed();
    EXPECT_EQ(ds().recordCount(), 1);
}

TEST_F(Adding, EnterInTheCommentSavesAtOnceEvenWithoutALink)
{
    open({{QStringLiteral("Один")}});
    expectFileDialog({});
    expectCard(true, [](QDialog& d) {
        auto& page = card(d);
        page.DBEBook->setText(QStringLiteral("Без файла"));
        page.DBMComment->setPlainText(QStringLiteral("заметка"));
        // Return in the comment field saves and closes the card at once.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(page.DBMComment, &enter);
        EXPECT_EQ(page.DBMComment->toPlainText(), QStringLiteral("заметка")); // no line break
    }, QDialog::Rejected); // not reached: Enter has closed the card
    // The save happens even though no file was linked.
    EXPECT_TRUE(form->catalogueCommands().ShowBookCard(true));
    ui.verifyAllConsumed();
    auto file = stored();
    ASSERT_TRUE(file->locate(field::BookName, QStringLiteral("Без файла")));
    EXPECT_EQ(file->asString(field::Comment), QStringLiteral("заметка"));
    // With no link, the file name stays null rather than empty.
    EXPECT_TRUE(file->isNull(field::FileName));
}

TEST_F(Adding, TheOpenBookIsClosedBeforeTheNewRowIsAdded)
{
    // The only row carries the open-book mark and has a link.
    open({{QStringLiteral("Читаемая"), catalogue::mark::OpenBook, bookFile(QStringLiteral("a.txt"))}});
    form->setBookOpen(true);
    int closes = 0;
    // Counts the closes and marks the book closed, as a real closer would. `atEnd` must be false
    // here.
    form->setBookCloser([&](bool atEnd) {
        EXPECT_FALSE(atEnd);
        ++closes;
        form->setBookOpen(false);
    });
    expectFileDialog(bookFile(QStringLiteral("b.txt")));
    expectCard(true, [&](QDialog& d) {
        // The book was already closed once before the card appeared.
        EXPECT_EQ(closes, 1);
        card(d).DBEBook->setText(QStringLiteral("Вторая"));
    });
    EXPECT_TRUE(form->catalogueCommands().ShowBookCard(true));
    // No second close happens after the row has been added.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form->bookOpen());
}

TEST(TopicCache, ATopicIsAddedInOrderUnlessItIsThereInAnotherCase)
{
    QComboBox cache;
    cache.addItems({QStringLiteral("Детектив"), QStringLiteral("Проза")});
    // A topic already present in another letter case is not added, and the call returns false.
    EXPECT_FALSE(catalogue::addTopicToCache(cache, QStringLiteral("ПРОЗА")));
    EXPECT_TRUE(catalogue::addTopicToCache(cache, QStringLiteral("История")));
    EXPECT_TRUE(catalogue::addTopicToCache(cache, QStringLiteral("Юмор")));
    EXPECT_TRUE(catalogue::addTopicToCache(cache, QStringLiteral("Атлас")));
    // `Атлас` was added last but sits first, so each topic is inserted at its sorted place rather
    // than appended.
    EXPECT_EQ(catalogue::topicsIn(cache), (QStringList{QStringLiteral("Атлас"), QStringLiteral("Детектив"), QStringLiteral("История"),
                                  QStringLiteral("Проза"), QStringLiteral("Юмор")}));
}

TEST(SimilarLinkFilter, QuotesApostrophesAndKeepsPatternCharacters)
{
    // The apostrophe is doubled, the name is wrapped in `%`, and `_` and `%` pass through as
    // pattern characters.
    EXPECT_EQ(catalogue::similarLinkFilter(QStringLiteral("O'Neil_1%.txt")),
              QStringLiteral("_FileName like '%O''Neil_1%.txt%'"));
}

} // namespace
} // namespace folianto::test
