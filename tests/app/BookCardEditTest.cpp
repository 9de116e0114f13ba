// Editing a row through the card: codes in and out, a new link or entry clearing the reading
// traces, the open book's row, and the packing button's rule.

#include "../archive/ArchiveFixtures.h"
#include "BookCardFixture.h"

namespace folianto::test {
namespace {

class Editing : public BookCardTest {
protected:
    // One row "Моя" linked to `link`, with reading traces and a size; it is current.
    void openWithTraces(const QString& link, const Adjust& adjust = {})
    {
        // A second row exists so that `Моя` must be found and made current rather than being the
        // only row.
        open({{QStringLiteral("Другая"), {}, QStringLiteral("/elsewhere/other.txt")}, {QStringLiteral("Моя"), {}, link}},
             adjust);
        ASSERT_TRUE(goTo(QStringLiteral("Моя")));
        // Five reading traces plus a size of 500 and an entry index of 0; only the traces are
        // expected to be cleared.
        setFields({{field::First, QDate(2020, 1, 2)}, {field::Last, QDate(2021, 3, 4)}, {field::Pos, 1234},
                   {field::Percent, 40}, {field::Oem, QStringLiteral("K")}, {field::Size, 500}, {field::Arc, 0}});
    }
    // Checks the five trace fields as all null or all set, while the size stays 500 either way.
    void expectTracesCleared(bool cleared)
    {
        auto file = stored();
        ASSERT_TRUE(file->locate(field::BookName, QStringLiteral("Моя")));
        for (const QString& name : {field::First, field::Last, field::Pos, field::Percent, field::Oem})
            EXPECT_EQ(file->isNull(name), cleared) << name.toStdString();
        EXPECT_EQ(file->asInt(field::Size), 500);
    }
    // Creates the folder first, then a zip with two entries; the card's entry list then offers two
    // choices.
    QString twoEntryZip()
    {
        const QString zip = dir.file(QStringLiteral("books/pair.zip"));
        QDir().mkpath(dir.file(QStringLiteral("books")));
        makeZip(zip, {{"one.txt", "1"}, {"two.txt", "2"}});
        return zip;
    }
};

TEST_F(Editing, ChoosingTheSameFileAgainGivesNoWarningAndKeepsTheTraces)
{
    const QString link = bookFile(QStringLiteral("mine.txt"));
    openWithTraces(link);
    expectCard(false, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Редактирование свойств книги"));
        EXPECT_FALSE(card(d).ButFile->isHidden());
        // Queued inside the card handler because the file dialog only comes up when `ButFile` is
        // clicked.
        expectFileDialog(link);
        card(d).ButFile->click();
        EXPECT_EQ(card(d).DBMFile->toPlainText(), link);
    });
    EXPECT_TRUE(form->catalogueCommands().ShowBookCard(false));
    ui.verifyAllConsumed();
    // Choosing the linked file again is not a new link, so the traces remain.
    expectTracesCleared(false);
}

TEST_F(Editing, ANewLinkOrEntryClearsTheTracesAndTheDecodingChosenOnTheCard)
{
    for (const bool newEntry : {false, true}) {
        SCOPED_TRACE(newEntry ? "new entry" : "new file");
        const QString zip = twoEntryZip();
        openWithTraces(newEntry ? zip : bookFile(QStringLiteral("mine.txt")));
        const QString other = bookFile(QStringLiteral("replacement.txt"));
        expectCard(false, [&](QDialog& d) {
            auto& page = card(d);
            // The stored code `K` shows as decoding 2.
            EXPECT_EQ(page.decoding(), 2); // "KOI"
            page.setDecoding(1);           // "DOS", discarded with the traces
            if (newEntry) {
                ASSERT_EQ(page.CbArc->count(), 2);
                EXPECT_TRUE(page.CbArc->isEnabled());
                // Picking the second entry of the zip is the new-entry case.
                page.CbArc->setCurrentIndex(1);
            } else {
                expectFileDialog(other);
                page.ButFile->click();
            }
        });
        EXPECT_TRUE(form->catalogueCommands().ShowBookCard(false));
        ui.verifyAllConsumed();
        // The traces are cleared, and the decoding chosen on the card is discarded with them.
        expectTracesCleared(true);
        auto file = stored();
        ASSERT_TRUE(file->locate(field::BookName, QStringLiteral("Моя")));
        EXPECT_EQ(file->asString(field::FileName), newEntry ? zip : other);
        // The entry index is stored only for the zip; a plain file gets an empty value.
        EXPECT_EQ(file->asString(field::Arc), newEntry ? QStringLiteral("1") : QString());
        closeForm();
    }
}

TEST_F(Editing, APathFoundAndWrittenBackIsNoNewLinkButAChosenFileStillIs)
{
    for (const bool chooseAnother : {false, true}) {
        SCOPED_TRACE(chooseAnother ? "another file chosen" : "only the author edited");
        const QString found = bookFile(QStringLiteral("mine.txt"));
        const QString other = bookFile(QStringLiteral("replacement.txt"));
        const QString books = dir.file(QStringLiteral("books"));
        // The stored link is stale; the substitution folder holds the file.
        openWithTraces(QStringLiteral("/gone/away/mine.txt"), [books](settings::ProgramSettings& s) {
            s.substPath = books;
            s.writeFound = true;
        });
        expectCard(false, [&](QDialog& d) {
            EXPECT_EQ(card(d).DBMFile->toPlainText(), found); // the look-up wrote it back
            card(d).DBEAuthor->setText(QStringLiteral("Исправленный"));
            if (chooseAnother) {
                expectFileDialog(other);
                card(d).ButFile->click();
            }
        });
        EXPECT_TRUE(form->catalogueCommands().ShowBookCard(false));
        ui.verifyAllConsumed();
        // The written-back path alone does not clear the traces; only a file chosen with the
        // button does.
        expectTracesCleared(chooseAnother);
        auto file = stored();
        ASSERT_TRUE(file->locate(field::BookName, QStringLiteral("Моя")));
        EXPECT_EQ(file->asString(field::FileName), chooseAnother ? other : found);
        EXPECT_EQ(file->asString(field::Author), QStringLiteral("Исправленный"));
        closeForm();
    }
}

TEST_F(Editing, TheOpenBooksEntryChangesOnlyWhenTheQuestionIsAnsweredYes)
{
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        openWithTraces(twoEntryZip());
        setFields({{field::Cur, catalogue::mark::OpenBook}});
        form->setBookOpen(true);
        // Any call to the closer fails the test: editing the open book's entry must not close it.
        form->setBookCloser([](bool) { ADD_FAILURE() << "the open book was closed"; });
        expectCard(false, [&](QDialog& d) {
            auto& page = card(d);
            // For the open book, neither the file button nor the packing button is offered.
            EXPECT_TRUE(page.ButFile->isHidden());
            EXPECT_TRUE(page.ButZip->isHidden());
            page.CbArc->setCurrentIndex(1);
            // Queued from inside the card, so the question is expected only after the card is
            // shown.
            ui.expectQuestion(
                QStringLiteral(
                    "Новый файл откроется после закрытия текущего!\rДо тех пор размер и следы чтения файла - старые!"),
                answer, Question::YesNo);
        });
        EXPECT_TRUE(form->catalogueCommands().ShowBookCard(false));
        ui.verifyAllConsumed();
        // The book stays open whatever the answer.
        EXPECT_TRUE(form->bookOpen());
        auto file = stored();
        ASSERT_TRUE(file->locate(field::BookName, QStringLiteral("Моя")));
        // On No the entry stays 0 and the traces stay; on Yes both change.
        EXPECT_EQ(file->asInt(field::Arc), answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(file->asString(field::Cur), catalogue::mark::OpenBook);
        expectTracesCleared(answer == Answer::Yes);
        // The failing closer and the open flag are reset so that `closeForm` cannot trip them.
        form->setBookCloser({});
        form->setBookOpen(false);
        closeForm();
    }
}

TEST_F(Editing, StoredCodesShowInTheControlsAndComeBackNormalised)
{
    struct Case {
        QString alter, oem;
        bool external, rtf, txt;
        int decoding;
        QString alterAfter, oemAfter;
    };
    // `Alter` codes Y, R and T tick the external, RTF and TXT boxes. `Oem` codes K, Y and N map to
    // decodings 2, 1 and 3, and an empty code maps to 0. Unknown codes X and Z tick nothing, give
    // 0, and come back empty.
    const Case cases[] = {
        {QStringLiteral("Y"), QStringLiteral("K"), true, false, false, 2, QStringLiteral("Y"), QStringLiteral("K")},
        {QStringLiteral("R"), QString(), false, true, false, 0, QStringLiteral("R"), QString()},
        {QStringLiteral("T"), QStringLiteral("N"), false, false, true, 3, QStringLiteral("T"), QStringLiteral("N")},
        {QString(), QStringLiteral("Y"), false, false, false, 1, QString(), QStringLiteral("Y")},
        {QStringLiteral("X"), QStringLiteral("Z"), false, false, false, 0, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.alter + u'/' + c.oem).toStdString());
        open({{QStringLiteral("Моя"), {}, bookFile(QStringLiteral("mine.txt"))}});
        setFields({{field::Alter, c.alter}, {field::Oem, c.oem}});
        expectCard(false, [&](QDialog& d) {
            auto& page = card(d);
            EXPECT_EQ(page.ChAlter->isChecked(), c.external);
            EXPECT_EQ(page.ChRtf->isChecked(), c.rtf);
            EXPECT_EQ(page.ChTxt->isChecked(), c.txt);
            EXPECT_EQ(page.decoding(), c.decoding);
            // An external reader disables the decoding group and the RTF box.
            EXPECT_EQ(page.RgChar->isEnabled(), !c.external);
            EXPECT_EQ(page.ChRtf->isEnabled(), !c.external);
        });
        EXPECT_TRUE(form->catalogueCommands().ShowBookCard(false));
        ui.verifyAllConsumed();
        auto file = stored();
        // The file holds only this one row, so the first row is it.
        file->first();
        EXPECT_EQ(file->asString(field::Alter), c.alterAfter);
        EXPECT_EQ(file->asString(field::Oem), c.oemAfter);
        closeForm();
    }
}

TEST_F(Editing, CancelDropsTheEditsAndAnEmptyLinkMakesOkACancel)
{
    for (const bool withLink : {true, false}) {
        SCOPED_TRACE(withLink ? "cancel" : "no link");
        open({{QStringLiteral("Моя"), {}, withLink ? bookFile(QStringLiteral("mine.txt")) : QString()}});
        const QByteArray before = TempDir::read(path);
        expectCard(false, [](QDialog& d) { card(d).DBEBook->setText(QStringLiteral("Другое название")); },
                   withLink ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_FALSE(form->catalogueCommands().ShowBookCard(false));
        ui.verifyAllConsumed();
        EXPECT_FALSE(ds().isEditing());
        EXPECT_EQ(ds().asString(field::BookName), QStringLiteral("Моя"));
        // In both cases the title edit is dropped, and the file on disk is unchanged.
        EXPECT_EQ(TempDir::read(path), before);
        closeForm();
    }
}

TEST_F(Editing, ThePackingButtonShowsOnlyForAFoundPlainFileOfAClosedBook)
{
    struct Case {
        const char* name;
        bool found, archive, openBook, zipButton;
    };
    const Case cases[] = {
        {"found plain file", true, false, false, true},
        {"missing file", false, false, false, false},
        {"archive", true, true, false, false},
        {"open book", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The archive case takes the two-entry zip; the others take a plain file that exists or
        // does not.
        const QString link = c.archive ? twoEntryZip()
                             : c.found ? bookFile(QStringLiteral("mine.txt"))
                                       : dir.file(QStringLiteral("gone/missing.txt"));
        open({{QStringLiteral("Моя"), {}, link}});
        if (c.openBook)
            setFields({{field::Cur, catalogue::mark::OpenBook}});
        expectCard(false, [&](QDialog& d) {
            d.show(); // the page prepares itself when shown
            EXPECT_EQ(card(d).fileFound(), c.found);
            // The packing button shows only for a found plain file whose book is not open.
            EXPECT_EQ(card(d).ButZip->isVisible(), c.zipButton);
            // The entry list shows only for an archive.
            EXPECT_EQ(card(d).CbArc->isVisible(), c.archive);
            // Focus is checked only when the dialog is the active window; otherwise the check
            // passes.
            EXPECT_TRUE(card(d).DBEBook->hasFocus() || !d.isActiveWindow());
        }, QDialog::Rejected);
        form->catalogueCommands().ShowBookCard(false);
        ui.verifyAllConsumed();
        closeForm();
    }
}

TEST_F(Editing, TheTopicButtonLoadsTheCacheAndANewTopicJoinsIt)
{
    open({{QStringLiteral("Моя"), {}, bookFile(QStringLiteral("mine.txt"))}, {QStringLiteral("Б")}, {QStringLiteral("В")},
          {QStringLiteral("Г")}});
    // `Проза` and `ПРОЗА` differ only in case, so the cache should hold one of them.
    const QList<std::pair<QString, QString>> topics = {
        {QStringLiteral("Б"), QStringLiteral("Проза")}, {QStringLiteral("В"), QStringLiteral("ПРОЗА")},
        {QStringLiteral("Г"), QStringLiteral("Детектив")}};
    for (const auto& [title, topic] : topics) {
        ASSERT_TRUE(goTo(title));
        setFields({{field::Topic, topic}});
    }
    ASSERT_TRUE(goTo(QStringLiteral("Моя")));
    auto items = [](const QComboBox& box) { return catalogue::topicsIn(box); };
    expectCard(false, [&](QDialog& d) {
        auto& page = card(d);
        // Before the button is pressed, the topic cache is not loaded.
        EXPECT_FALSE(page.topicDropDown());
        page.ButTopic->click();
        EXPECT_TRUE(page.topicDropDown());
        // Loading keeps one spelling of the duplicate and sorts the topics.
        EXPECT_EQ(items(*page.CbTop), (QStringList{QStringLiteral("Детектив"), QStringLiteral("Проза")}));
        page.setTopicText(QStringLiteral("История"));
    });
    EXPECT_TRUE(form->catalogueCommands().ShowBookCard(false));
    ui.verifyAllConsumed();
    // Saving the card leaves the cache up to date, and the new topic has joined it in order.
    EXPECT_FALSE(form->catalogueCommands().topicCacheStale());
    EXPECT_EQ(items(*form->topicCache()),
              (QStringList{QStringLiteral("Детектив"), QStringLiteral("История"), QStringLiteral("Проза")}));
    // The next card offers the loaded cache at once.
    expectCard(false, [&](QDialog& d) {
        // The next card has the drop-down at once and shows the topic just stored, among three
        // cached topics.
        EXPECT_TRUE(card(d).topicDropDown());
        EXPECT_EQ(card(d).topicText(), QStringLiteral("История"));
        EXPECT_EQ(card(d).CbTop->count(), 3);
    }, QDialog::Rejected);
    form->catalogueCommands().ShowBookCard(false);
    ui.verifyAllConsumed();
}

} // namespace
} // namespace folianto::test
