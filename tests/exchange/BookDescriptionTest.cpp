// The description of a FictionBook found in a book file, plain or zipped, read in memory.

#include "ImportFixture.h"
#include "archive/ArchiveFixtures.h"
#include "exchange/BookDescription.h"
#include "fb2/Fb2Fixture.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace folianto;
using namespace folianto::test;

namespace {

// Builds an FB2 book whose body is one section of forty prose paragraphs. The same encoding name
// goes both into the XML and into encodedAs, so the declaration and the bytes agree.
QByteArray fb2Book(const char* encoding = "utf-8")
{
    const QString body = QStringLiteral("<section><p>%1</p></section>").arg(proseParagraphs(40).join(u' '));
    return encodedAs(fb2Xml(body, QString::fromLatin1(encoding)), encoding);
}

TEST(BookDescription, FoundInPlainAndZippedBooks)
{
    TempDir dir;
    const QByteArray prose = proseParagraphs(3).join(u'\n').toUtf8();
    struct Case {
        const char* name;
        std::function<QString(const QString&)> make; // writes the file under the given path
        bool found;
        int entry = -1; // the entry described, among the zip's file entries
    } cases[] = {
        {"plain", [](const QString& p) { return makeFile(p, fb2Book()); }, true, -1},
        {"zipped, windows-1251",
         [](const QString& p) { return makeZip(p, {{"book.fb2", fb2Book("windows-1251")}}), p; }, true, 0},
        {"stored, not named as a FictionBook, after a text entry",
         [&](const QString& p) {
             // The second file entry is described even though its name does not end in .fb2 and a
             // text entry comes before it.
             return makeZip(p, {{"readme.txt", prose}, {"book.xml", fb2Book(), false, false, {}, true}}), p;
         },
         true, 1},
        {"after a folder, a readme and an empty file; named entries first",
         [&](const QString& p) {
             // The folder entry is not a file entry, so the indexes run readme 0, empty.fb2 1,
             // other.xml 2 and info/book.fb2 3. The expected 3 shows that names ending in .fb2 are
             // tried first and that the empty one is passed over.
             return makeZip(p, {{"info/", {}, true}, {"info/readme.txt", prose}, {"empty.fb2", {}},
                                {"other.xml", fb2Book()}, {"info/book.fb2", fb2Book()}}),
                    p;
         },
         true, 3},
        {"a zip of text", [&](const QString& p) { return makeZip(p, {{"book.txt", prose}}), p; }, false},
        {"an encrypted entry is passed over",
         [](const QString& p) { return makeZip(p, {{"book.fb2", fb2Book(), false, false, "secret"}}), p; }, false},
        {"a truncated zip",
         [](const QString& p) {
             // Halving the file cuts off the end of the zip, so no description is found.
             makeZip(p, {{"book.fb2", fb2Book()}});
             QFile f(p);
             f.resize(f.size() / 2);
             return p;
         },
         false},
        {"plain text", [&](const QString& p) { return makeFile(p, prose); }, false},
        {"missing", [](const QString& p) { return p; }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own numbered Cyrillic name, such as книга1.fb2.zip, so earlier files
        // never get in the way. The "missing" case returns the path without writing anything to
        // it.
        const QString file = c.make(dir.file(QStringLiteral("книга%1.fb2.zip").arg(++n)));
        // The listing, hidden entries included, is taken before reading so that the check below
        // catches any file the reader leaves behind.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const auto description = exchange::readBookDescription(file);
        // ASSERT ends the whole test at the first case whose outcome differs, so description is
        // never dereferenced when it is empty.
        ASSERT_EQ(description.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(description->title, QStringLiteral("Анна Каренина"));
            EXPECT_EQ(description->author, QStringLiteral("Толстой Лев"));
            EXPECT_EQ(description->genre, QStringLiteral("Классическая проза"));
            EXPECT_EQ(description->archiveEntry, c.entry);
        }
        // Nothing is unpacked beside the archive.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }
}

} // namespace
