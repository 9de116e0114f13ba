// "Поиск по тексту: &конвертировать Word и HTML" in the Настройки menu: off, Word and HTML books
// stay out of the text search; on, they are converted with the reader's converter and found;
// the check is kept in the settings.

#include "SearchWindowFixture.h"
#include "reader/BookSession.h"
#include "reader/ReaderCommands.h"

#include <QAction>

namespace folianto::test {
namespace {

// The catalogue holds an HTML page and a Windows-1251 text, both with a form of "бегемот", so the
// number of found books shows whether HTML was converted.
class SearchConvertWindowTest : public SearchWindowFixture {
protected:
    void SetUp() override
    {
        SearchWindowFixture::SetUp();
        QDir().mkpath(dir.file(QStringLiteral("books")));
        writeCatalogue(cataloguePath,
                       {{QStringLiteral("Страница"), {},
                         dir.write(QStringLiteral("books/page.html"), QStringLiteral("<p>Бегемоты в реке</p>").toUtf8())},
                        {QStringLiteral("Текст"), {},
                         dir.write(QStringLiteral("books/plain.txt"), codepage::toCp1251(QStringLiteral("Бегемот спит")))}});
    }
    void startWith(bool convert)
    {
        // The setting is preset through the start callback. A counting converter is then handed to
        // the reader's session, which owns it, while converter_ keeps a plain pointer for reading
        // calls.
        ASSERT_TRUE(start({cataloguePath}, {}, [convert](settings::ProgramSettings& s) { s.searchConvert = convert; }));
        auto converter = std::make_unique<TagStrippingConverter>();
        converter_ = converter.get();
        form->readerCommands().session().setConverter(std::move(converter));
    }
    QAction* option() { return form->command(QStringLiteral("mSearchConvert")); }
    void search(const QString& words)
    {
        // The prompt is expected to be answered with the words; verifyAllConsumed checks that the
        // search actually asked for them.
        ui.expectInput(kSearchCaption, kSearchPrompt, words);
        triggerCommand(*form, "mSearchText");
        ui.verifyAllConsumed();
    }

    TagStrippingConverter* converter_ = nullptr;
};

TEST_F(SearchConvertWindowTest, OffLeavesHtmlOutOnConvertsItAndTheCheckIsSaved)
{
    startWith(false);
    ASSERT_NE(option(), nullptr);
    EXPECT_EQ(option()->text(), QStringLiteral("Поиск по тексту: &конвертировать Word и HTML"));
    EXPECT_TRUE(option()->isCheckable());
    EXPECT_FALSE(option()->isChecked());

    search(QStringLiteral("бегемот"));
    EXPECT_EQ(ds().recordCount(), 1);
    EXPECT_EQ(form->statusMessage(), QStringLiteral("Найдено книг: 1"));
    // With the check off only the text book matches, and the converter is never called.
    EXPECT_EQ(converter_->calls, 0);
    triggerCommand(*form, "mFilter");

    triggerCommand(*form, "mSearchConvert");
    EXPECT_TRUE(option()->isChecked());
    // Only the page holds a form of "река", so after one conversion it is the single result.
    search(QStringLiteral("бегемот река"));
    EXPECT_EQ(converter_->calls, 1);
    ASSERT_EQ(ds().recordCount(), 1);
    EXPECT_EQ(ds().value(catalogue::field::BookName).toString(), QStringLiteral("Страница"));

    // Closing the form must be allowed and must pass the saved settings out with the check still
    // on.
    EXPECT_TRUE(form->FormCloseQuery());
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->searchConvert);
}

TEST_F(SearchConvertWindowTest, TheSavedCheckComesBackAtStart)
{
    startWith(true);
    EXPECT_TRUE(option()->isChecked());
    search(QStringLiteral("бегемот"));
    // With the check on from the start, one search finds both books after converting only the HTML
    // page.
    EXPECT_EQ(ds().recordCount(), 2);
    EXPECT_EQ(converter_->calls, 1);
    EXPECT_TRUE(form->FormCloseQuery());
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->searchConvert);
}

} // namespace
} // namespace folianto::test
