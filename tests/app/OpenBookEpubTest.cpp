// An EPUB book opened from the catalogue in the window: chapters in spine order without markup,
// "Завершить чтение" storing the shown text's length, "Сохранить в файл..." writing the shown
// text in UTF-8, and a damaged book told and left closed while the program goes on.

#include "OpenBookFixture.h"
#include "engines/table/AtomicFile.h"
#include "support/EpubFixture.h"

namespace folianto::test {
namespace {

namespace field = catalogue::field;

class OpenEpub : public OpenBookTest {
protected:
    QString epubBook(const QString& name, const EpubSpec& spec)
    {
        const QString path = dir.file(name);
        EXPECT_TRUE(writeEpub(path, spec));
        return path;
    }
};

TEST_F(OpenEpub, ShownInSpineOrderClosedAtTheEndWithTheShownLengthAndSaved)
{
    EpubSpec spec = simpleBook(3);
    spec.spine = QStringList{QStringLiteral("c3"), QStringLiteral("c1"), QStringLiteral("c2")};
    const QString path = epubBook(QStringLiteral("book.epub"), spec);
    const QString shownText = QStringLiteral("Глава 3\nТекст главы 3.\nГлава 1\nТекст главы 1.\nГлава 2\nТекст главы 2.");
    startWith({{QStringLiteral("Другая")}, {QStringLiteral("Книга"), {}, path}});
    open(QStringLiteral("Книга"));
    ASSERT_TRUE(form->bookOpen());
    EXPECT_TRUE(bookShown());
    EXPECT_FALSE(views().fastViewInUse());
    EXPECT_EQ(views().richView().shownText(), shownText);

    const QString savedText = dir.file(QStringLiteral("saved.txt"));
    ui.expectSaveFile(QStringLiteral("Сохранение текста из книги"), savedText);
    trigger("mSaveas");
    EXPECT_EQ(QString::fromUtf8(table::readWholeFile(savedText)), QString(shownText).replace(u'\n', QStringLiteral("\r\n")));

    trigger("mFinishbook");
    EXPECT_FALSE(form->bookOpen());
    EXPECT_EQ(value(QStringLiteral("Книга"), field::Pos), QString::number(shownText.size()));
    EXPECT_EQ(value(QStringLiteral("Книга"), field::Percent), QStringLiteral("100"));
    EXPECT_EQ(stored(QStringLiteral("Книга"), field::Pos), QString::number(shownText.size()));

    // Opened again at its stored position, closed in place where the second chapter begins.
    setField(QStringLiteral("Книга"), field::Pos, 0);
    open(QStringLiteral("Книга"));
    ASSERT_TRUE(form->bookOpen());
    const int second = int(shownText.indexOf(QStringLiteral("Глава 1")));
    views().richView().setCaretPosition(second);
    views().richView().scrollCaretLineToTop();
    trigger("mCloseBook");
    const int top = value(QStringLiteral("Книга"), field::Pos).toInt();
    EXPECT_LE(top, second);
    EXPECT_EQ(value(QStringLiteral("Книга"), field::Percent), QString::number(top * 100 / shownText.size()));
}

TEST_F(OpenEpub, ADamagedBookIsToldAndTheProgramGoesOn)
{
    // Recognised by its mimetype, but without the container that names its package.
    QList<ZipMember> members = epubMembers(simpleBook(1));
    members.removeIf([](const ZipMember& m) { return m.name == QLatin1String("META-INF/container.xml"); });
    const QString broken = dir.file(QStringLiteral("broken.epub"));
    ASSERT_TRUE(writeZip(broken, members));
    const QString good = epubBook(QStringLiteral("good.epub"), simpleBook(1));
    startWith({{QStringLiteral("Битая"), {}, broken}, {QStringLiteral("Целая"), {}, good}});

    ui.expectMessage(QStringLiteral("Файл EPUB повреждён и не может быть показан !"));
    open(QStringLiteral("Битая"));
    EXPECT_FALSE(form->bookOpen());
    EXPECT_TRUE(form->catalogueShown());
    EXPECT_EQ(value(QStringLiteral("Битая"), field::Cur), QString());

    open(QStringLiteral("Целая"));
    ASSERT_TRUE(form->bookOpen());
    EXPECT_EQ(views().richView().shownText(), QStringLiteral("Глава 1\nТекст главы 1."));
}

} // namespace
} // namespace folianto::test
