// Description files (.bbs, .ion): splitting, joining, links, and the command with its page.

#include "ImportFixture.h"
#include "engines/codepage/CodePages.h"
#include "exchange/DescriptionImport.h"
#include "exchange/DescriptionImportPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace folianto;
using namespace folianto::test;
using exchange::DescriptionImportPage;
using exchange::FieldTarget;
using exchange::ImportCommands;
using exchange::LinkChoice;
namespace field = catalogue::field;

namespace {

using Fields = std::array<QString, 4>;
using Seps = std::array<QString, 3>;

// Each case lists up to three separators and the fields expected. Fields left out of the list are
// empty.
TEST(DescriptionSplit, FieldsOfALine)
{
    const QString tab = QStringLiteral("\t");
    struct Case {
        const char* line;
        Seps seps;
        Fields fields;
    } cases[] = {
        {"BOOK.TXT A. Author", {" "}, {"BOOK.TXT", "A. Author"}},
        // No first separator: the whole line is f1.
        {"BOOK.TXT A. Author", {}, {"BOOK.TXT A. Author"}},
        // Starting with the separator: empty f1 (and nothing further).
        {" BOOK.TXT", {" "}, {""}},
        // The only occurrence on the last character: f1 whole, trimmed.
        {"BOOK.TXT|", {"|"}, {"BOOK.TXT|"}},
        {"a|b|c|d|e", {"|", "|", "|"}, {"a", "b", "c", "d|e"}},
        {"a|b|c", {"|", "|", "|"}, {"a", "b", "c"}},
        // An empty second separator: f2 is the rest.
        {"a|b|c", {"|", "", "|"}, {"a", "b|c"}},
        // An empty f2 stops the split.
        {"a||c|d", {"|", "|", "|"}, {"a", "", ""}},
        // Separators of several characters; blanks and controls trimmed.
        {"  a :: b\x01 :: c ", {"::", "::"}, {"a", "b", "c"}},
        // "t" and "T" (and anything beginning with them) mean Tab.
        {"a\tb c\td", {"t", "Tab"}, {"a", "b c", "d"}},
        {"atb", {"t"}, {"atb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Fields expected;
        for (size_t i = 0; i < 4; ++i)
            expected[i] = c.fields[i];
        // Separator i ends field i, and whatever follows the last separator used becomes the next
        // field. So "a|b|c|d|e" with three "|" gives a, b, c and "d|e".
        const Fields got = exchange::splitDescriptionLine(QString::fromUtf8(c.line), c.seps);
        EXPECT_EQ(got, expected);
    }
    // A separator beginning with t or T means Tab; any other separator is used as given.
    EXPECT_EQ(exchange::effectiveSeparator(QStringLiteral("T")), tab);
    EXPECT_EQ(exchange::effectiveSeparator(QStringLiteral(" ")), QStringLiteral(" "));
}

TEST(DescriptionSplit, LinesAndContinuations)
{
    const QString text = QStringLiteral("BOOK.TXT Part one\r\n continued\n  more\rNEXT.TXT x\r\n\r\n");
    // Without a continuation mark, lines split at CRLF, LF or a lone CR. A text ending in two line
    // breaks leaves one empty line at the end.
    EXPECT_EQ(exchange::descriptionLines(text, QString()),
              (QStringList{"BOOK.TXT Part one", " continued", "  more", "NEXT.TXT x", ""}));
    // Blanks after the continuation text stay in the joined line.
    EXPECT_EQ(exchange::descriptionLines(text, QStringLiteral(" ")),
              (QStringList{"BOOK.TXT Part one continued  more", "NEXT.TXT x", ""}));
    // A continuation on the first line has nothing to join to and stays as it is.
    EXPECT_EQ(exchange::descriptionLines(QStringLiteral("+a\n+b"), QStringLiteral("+")),
              (QStringList{"+a b"}));
}

TEST(DescriptionSplit, EncodingOfTheFile)
{
    const QString russian = QStringLiteral("КНИГА.TXT Пушкин Александр Сергеевич, повести и рассказы\r\n");
    // The same Cyrillic line, given as CP866, CP1251 or UTF-8 bytes, decodes back to the same text
    // without the encoding being named.
    EXPECT_EQ(exchange::decodeDescriptionBytes(codepage::toCp866(russian.repeated(20))), russian.repeated(20));
    EXPECT_EQ(exchange::decodeDescriptionBytes(codepage::toCp1251(russian.repeated(20))), russian.repeated(20));
    EXPECT_EQ(exchange::decodeDescriptionBytes(russian.toUtf8()), russian);
}

class DescriptionImportTest : public ImportTest {
protected:
    // Beside the description file, books holds a five-byte file, an empty file, a folder and a
    // file whose name begins with a dot, so each link choice meets every kind of entry.
    void SetUp() override
    {
        ImportTest::SetUp();
        books = dir.file(QStringLiteral("books"));
        makeFile(books + QStringLiteral("/BOOK.TXT"), "12345");
        makeFile(books + QStringLiteral("/EMPTY.TXT"), "");
        QDir().mkpath(books + QStringLiteral("/FOLDER"));
        makeFile(books + QStringLiteral("/.DOT.TXT"), "abc");
    }

    // The description file with these bytes, imported with the page set up by `fill`.
    void importWith(const QByteArray& bytes, const std::function<void(DescriptionImportPage&)>& fill)
    {
        // The description file is always books/files.bbs, so each call overwrites the last one.
        // The full links expected below begin with that folder.
        const QString path = makeFile(books + QStringLiteral("/files.bbs"), bytes);
        ui.expectOpenFile(QStringLiteral("Импорт из файлов описаний"), path);
        // The preview is saved before fill changes the page, so tests see what the page first
        // showed.
        ui.expectDialog(QStringLiteral("Импорт из файла описаний"), [&](QDialog& d) {
            auto* page = d.findChild<DescriptionImportPage*>();
            ASSERT_TRUE(page);
            preview = page->MBBS()->toPlainText();
            fill(*page);
        });
        commands.mImportBBSClick();
    }

    static void setSeparators(DescriptionImportPage& page, const QStringList& seps)
    {
        // The separator boxes are numbered from 1, so seps[0] goes to EdSeparator(1).
        for (int i = 0; i < seps.size(); ++i)
            page.EdSeparator(i + 1)->setText(seps[i]);
    }

    QString books;
    QString preview;
};

TEST_F(DescriptionImportTest, LinksFollowTheChoiceAndThePresenceCheck)
{
    const QByteArray text = "BOOK.TXT A. Author\r\nEMPTY.TXT B. Author\r\nMISSING.TXT C\r\nFOLDER D\r\n.DOT.TXT E\r\n";
    const QString base = QDir(books).absolutePath() + u'/';
    struct Case {
        int choice;
        QStringList links;
        QStringList sizes;
    } cases[] = {
        {0, {base + "BOOK.TXT", "EMPTY.TXT", "MISSING.TXT", "FOLDER", ".DOT.TXT"}, {"5", "", "", "", ""}},
        {1, {"BOOK.TXT", "EMPTY.TXT", "MISSING.TXT", "FOLDER", ".DOT.TXT"}, {"5", "", "", "", ""}},
        {2, {"BOOK.TXT", "EMPTY.TXT", "MISSING.TXT", "FOLDER", ".DOT.TXT"}, {"", "", "", "", ""}},
    };
    // Choice 0 gives full links and choice 1 bare names, and both set a size only for BOOK.TXT,
    // its 5 bytes. Choice 2 sets no size. Every pass imports the same file again, so only the rows
    // after before are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        const int before = ds().recordCount();
        importWith(text, [&](DescriptionImportPage& page) {
            setSeparators(page, {QStringLiteral(" ")});
            page.RgFileItem(c.choice)->setChecked(true);
        });
        EXPECT_EQ(column(field::FileName).mid(before), c.links);
        EXPECT_EQ(column(field::Size).mid(before), c.sizes);
    }
    // With a single blank as separator, the first row's second field lands in Author under the
    // page's initial choices.
    EXPECT_EQ(column(field::Author).first(), QStringLiteral("A. Author"));
    EXPECT_EQ(column(field::BookName).first(), QString()); // Cb1 on the empty item
    // Three passes of five lines give 15 saved rows.
    EXPECT_EQ(rowsOnDisk(), 15);
}

TEST_F(DescriptionImportTest, TargetsSkipsAndContinuations)
{
    // Two comment lines, a continuation line, a line of blanks, a line starting with Tab (so an
    // empty first field) and a short line.
    const QByteArray text = "; comment\r\n# another\r\nBOOK.TXT\tTitle one\tAuthor one\tNote\r\n"
                            "+ continued\r\n   \r\n\tno name\r\nX.TXT\tTitle two\r\n";
    importWith(text, [](DescriptionImportPage& page) {
        setSeparators(page, {QStringLiteral("t"), QStringLiteral("T"), QStringLiteral("tab")});
        page.Cb(1)->setCurrentIndex(3); // f1 → "Прим"
        page.Cb(2)->setCurrentIndex(0); // f2 → "Книга"
        page.Cb(3)->setCurrentIndex(1); // f3 → "Автор"
        page.Cb(4)->setCurrentIndex(2); // f4 → "Прим", overwriting f1
        page.RgFileItem(2)->setChecked(true);
        page.EdSkip1()->setText(QStringLiteral(";"));
        page.EdSkip2()->setText(QStringLiteral("#"));
        page.EdMerge()->setText(QStringLiteral("+"));
    });
    // The blank line and the line whose first field is empty give no row, which leaves two rows.
    EXPECT_EQ(column(field::BookName), (QStringList{"Title one", "Title two"}));
    EXPECT_EQ(column(field::Author), (QStringList{"Author one", ""}));
    // The continuation mark becomes a blank and the line is appended, so "Note" and "+ continued"
    // give two blanks in the middle. For X.TXT, f4 is empty and does not overwrite the Comment
    // taken from f1.
    EXPECT_EQ(column(field::Comment), (QStringList{"Note  continued", "X.TXT"}));
    EXPECT_EQ(column(field::FileName), (QStringList{"BOOK.TXT", "X.TXT"}));
    EXPECT_EQ(column(field::Topic), (QStringList{"", ""})); // no topic from the file
    EXPECT_EQ(host.statusMessages, QStringList{QStringLiteral("Добавлено записей: 2")});
}

TEST_F(DescriptionImportTest, DosTextIsShownConverted)
{
    const QString line = QStringLiteral("BOOK.TXT Лев Николаевич Толстой, Война и мир, роман-эпопея\r\n");
    // Ten CP866 lines. The preview shows them decoded, and the single blank separator leaves
    // everything after the file name as the second field.
    importWith(codepage::toCp866(line.repeated(10)), [](DescriptionImportPage& page) {
        setSeparators(page, {QStringLiteral(" ")});
    });
    EXPECT_TRUE(preview.startsWith(QStringLiteral("BOOK.TXT Лев Николаевич")));
    EXPECT_EQ(ds().recordCount(), 10);
    EXPECT_EQ(column(field::Author).first(), QStringLiteral("Лев Николаевич Толстой, Война и мир, роман-эпопея"));
}

TEST_F(DescriptionImportTest, NothingHappensWithoutAUsableFileOrOnCancel)
{
    // An empty file: no dialog.
    const QString empty = makeFile(books + QStringLiteral("/empty.bbs"), "");
    // An empty file, a missing file and no file chosen each stop after the file dialog, with no
    // import dialog expected.
    ui.expectOpenFile(QStringLiteral("Импорт из файлов описаний"), empty);
    commands.mImportBBSClick();
    ui.expectOpenFile(QStringLiteral("Импорт из файлов описаний"), books + QStringLiteral("/none.bbs"));
    commands.mImportBBSClick();
    ui.expectOpenFile(QStringLiteral("Импорт из файлов описаний"), QString());
    commands.mImportBBSClick();
    // Cancel in the dialog.
    const QString path = makeFile(books + QStringLiteral("/files.bbs"), "BOOK.TXT x\r\n");
    ui.expectOpenFile(QStringLiteral("Импорт из файлов описаний"), path);
    // Rejecting the dialog adds nothing and writes no catalogue.
    ui.expectDialog(QStringLiteral("Импорт из файла описаний"), {}, QDialog::Rejected);
    commands.mImportBBSClick();
    EXPECT_EQ(ds().recordCount(), 0);
    EXPECT_EQ(rowsOnDisk(), -1);
}

TEST_F(DescriptionImportTest, GarbageAndLongLinesNeverBreakTheImport)
{
    QByteArray garbage;
    quint32 x = 12345;
    // 200000 bytes, each taken from a running value with a fixed start, so the same garbage is
    // produced on every run.
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        garbage.append(char(x >> 24));
    }
    importWith(garbage, [](DescriptionImportPage& page) { setSeparators(page, {QStringLiteral(" ")}); });
    // The preview is cut to previewLimit, and whatever rows the garbage gives must also be saved.
    EXPECT_LE(preview.size(), DescriptionImportPage::previewLimit);
    const int rows = ds().recordCount();
    EXPECT_EQ(rowsOnDisk(), rows);

    // A line of over a million characters, imported twice.
    const QByteArray longLine = "LONG.TXT " + QByteArray(1 << 20, 'a') + "\r\n";
    importWith(longLine + longLine, [](DescriptionImportPage& page) {
        setSeparators(page, {QStringLiteral(" ")});
        page.Cb(2)->setCurrentIndex(0); // "Книга": cut to the field's width
    });
    EXPECT_EQ(ds().recordCount(), rows + 2);
    ds().last();
    // BookName keeps 100 characters and the rest of the line is cut.
    EXPECT_EQ(ds().asString(field::BookName), QString(100, u'a'));
}

TEST(DescriptionImportPageTest, VisibilityChainAndInitialState)
{
    QWidget widget;
    DescriptionImportPage page(&widget);
    // A new page starts from the default settings.
    EXPECT_EQ(page.settings(), exchange::DescriptionSettings{});
    // Builds one character per widget: C for combos 2 to 4, E for separator boxes 2 and 3, and H
    // for hints 1 to 3, with a dash for each hidden one.
    auto shown = [&] {
        QString s;
        for (int i = 2; i <= 4; ++i)
            s += page.Cb(i)->isHidden() ? u'-' : u'C';
        for (int i = 2; i <= 3; ++i)
            s += page.EdSeparator(i)->isHidden() ? u'-' : u'E';
        for (int i = 1; i <= 3; ++i)
            s += page.Hint(i)->isHidden() ? u'-' : u'H';
        return s;
    };
    // With no separators, only the first hint shows.
    EXPECT_EQ(shown(), QStringLiteral("-----H--"));
    page.EdSeparator(1)->setText(QStringLiteral(" "));
    // Filling separator 1 shows combo 2 and separator box 2, and moves the shown hint from 1 to 2.
    EXPECT_EQ(shown(), QStringLiteral("C--E--H-"));
    page.EdSeparator(2)->setText(QStringLiteral(","));
    EXPECT_EQ(shown(), QStringLiteral("CC-EE--H"));
    page.EdSeparator(3)->setText(QStringLiteral(";"));
    // With all three separators filled, every combo and box shows and no hint does.
    EXPECT_EQ(shown(), QStringLiteral("CCCEE---"));
    page.EdSeparator(1)->clear();
    // Clearing separator 1 hides the whole chain again, even though separators 2 and 3 still hold
    // text.
    EXPECT_EQ(shown(), QStringLiteral("-----H--"));

    // Of 70000 characters, only previewLimit reach the preview.
    page.setText(QString(70000, u'x'));
    EXPECT_EQ(page.MBBS()->toPlainText().size(), DescriptionImportPage::previewLimit);
}

} // namespace
