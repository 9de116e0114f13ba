/*
 * Builds test books in several formats and Cyrillic encodings, and catalogue files that list them,
 * on disk in a temporary folder. Text is turned into RTF or FB2 bytes or a single-byte code page,
 * written under the folder's books directory, optionally packed into a zip, and described by
 * CatalogueBook rows that writeCatalogue stores as a catalogue file. TagStrippingConverter takes
 * the document converter's place: it counts every call and writes the stripped text where a
 * converted file is expected, so tests can check both results and call counts.
 */
#pragma once
// Books in every format the index reads, and catalogues that list them, made in code.

#include "catalogue/CatalogueRecord.h"
#include "engines/archive/Vzp.h"
#include "engines/codepage/CodePages.h"
#include "engines/table/Dataset.h"
#include "reader/DocumentConverter.h"
#include "support/TempDir.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

namespace folianto::test {

// RTF with every Cyrillic letter as \'hh of Windows-1251.
inline QByteArray rtfOf(const QString& text)
{
    // The header declares the Windows-1251 code page and a Cyrillic font charset, so the escaped
    // bytes below are read as that code page.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Times;}}\\f0 ";
    for (const char b : codepage::toCp1251(text)) {
        // Bytes below 0x80 are copied as they are; the others become a backslash, an apostrophe
        // and two lowercase hex digits, e.g. byte 0xC0 gives "\'c0". Such bytes always take two
        // digits.
        if (quint8(b) < 0x80)
            out += b;
        else
            out += "\\'" + QByteArray::number(quint8(b), 16);
    }
    return out + "\\par}";
}

inline QByteArray fb2Of(const QString& text)
{
    // The text is placed as UTF-8 in a single paragraph of one section, with a title and a binary
    // element around it.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">"
           "<description><title-info><book-title>Книга</book-title></title-info></description><body><section><p>" +
           text.toUtf8() + "</p></section></body><binary id=\"i\" content-type=\"image/png\">UXVpcnJlbA==</binary></FictionBook>";
}

// Packs one file into a new zip archive.
inline void zipOne(const QString& file, const QString& archivePath)
{
    archive::Vzp vzp;
    vzp.setArchiveName(archivePath);
    vzp.setRootFolder(QFileInfo(file).absolutePath());
    vzp.filesToProcess() = QStringList{file};
    // On failure the assertion ends only this helper and reports the archive's last error.
    ASSERT_TRUE(vzp.pack()) << vzp.lastError().toStdString();
}

struct CatalogueBook {
    QString title;
    QString author;
    QString file; // absolute
    // Zero or below leaves the catalogue's Arc field unset when the row is written.
    int arc = 0;
};

inline void writeCatalogue(const QString& path, const std::vector<CatalogueBook>& books)
{
    table::Dataset ds;
    // Starts an empty dataset with the catalogue's field definitions, appends and posts one row
    // per book, then saves it to path.
    ds.setFieldDefs(catalogue::catalogueFieldDefs());
    ds.createEmpty();
    for (const CatalogueBook& b : books) {
        ds.append();
        ds.setValue(catalogue::field::BookName, b.title);
        ds.setValue(catalogue::field::Author, b.author);
        ds.setValue(catalogue::field::FileName, b.file);
        if (b.arc > 0)
            ds.setValue(catalogue::field::Arc, b.arc);
        ds.post();
    }
    ds.saveToFile(path);
}

// The seven books of the tests, one per format, each with its own words.
inline std::vector<CatalogueBook> writeSevenBooks(const TempDir& dir)
{
    // Each text gets its own code page or UTF-8 below, and the line ends vary among CRLF, LF and
    // none, so the index must handle all of them.
    const QString whale = QStringLiteral("Огромные кашалоты ныряют глубоко.\r\nКапитан Ахав искал белого кита много лет.\r\n");
    const QString tree = QStringLiteral("Зелёная ёлка стояла в лесу. Маленький ёжик спал под ней.\r\n");
    const QString train = QStringLiteral("Ночной поезд шёл на север через тайгу и болота.\r\n");
    const QString clock = QStringLiteral("Старинные часы пробили полночь в пустом доме.\n");
    const QString cat = QStringLiteral("Рыжий кот ловил мышей в старом амбаре.");
    const QString camel = QStringLiteral("Путешественник пересёк пустыню на верблюде.");
    const QString lighthouse = QStringLiteral("Маяк светил кораблям в штормовую ночь.");
    QDir().mkpath(dir.file(QStringLiteral("books")));
    // The FB2 is written outside the books folder and then zipped into it, so books holds only the
    // archive copy of that book.
    dir.write(QStringLiteral("src/lighthouse.fb2"), fb2Of(lighthouse));
    zipOne(dir.file(QStringLiteral("src/lighthouse.fb2")), dir.file(QStringLiteral("books/lighthouse.zip")));
    return {
        {QStringLiteral("Кит"), QStringLiteral("Мелвилл"), dir.write(QStringLiteral("books/whale.txt"), codepage::toCp1251(whale))},
        {QStringLiteral("Ёлка"), QStringLiteral("Андерсен"), dir.write(QStringLiteral("books/tree.txt"), codepage::toCp866(tree))},
        {QStringLiteral("Поезд"), QStringLiteral("Толстой"), dir.write(QStringLiteral("books/train.txt"), codepage::toKoi8r(train))},
        {QStringLiteral("Часы"), QStringLiteral("Гоголь"), dir.write(QStringLiteral("books/clock.txt"), clock.toUtf8())},
        {QStringLiteral("Кот"), QStringLiteral("Чехов"), dir.write(QStringLiteral("books/cat.rtf"), rtfOf(cat))},
        {QStringLiteral("Верблюд"), QStringLiteral("Киплинг"), dir.write(QStringLiteral("books/camel.fb2"), fb2Of(camel))},
        {QStringLiteral("Маяк"), QStringLiteral("Вулф"), dir.file(QStringLiteral("books/lighthouse.zip"))},
    };
}

// Stands in for the word processor: a document's text without its tags, as Windows-1251 text
// beside it (or in the work folder); a document that says "испорчен" is not converted.
class TagStrippingConverter : public reader::DocumentConverter {
public:
    bool ConvertWithWord(QString& bookFile, bool, bool fromArchive, const QString& workFolder) override
    {
        // The count rises before any check, so failed conversions are counted too; the tests
        // compare these totals.
        ++calls;
        QFile source(bookFile);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        // The source is read as UTF-8 and every tag is removed; text that then contains "испорчен"
        // is refused.
        const QString text = QString::fromUtf8(source.readAll()).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        if (text.contains(QStringLiteral("испорчен")))
            return false;
        const QFileInfo info(bookFile);
        // The .TXT goes beside the source when it comes from an archive, and into workFolder
        // otherwise.
        const QString target = (fromArchive ? info.absolutePath() : workFolder) + u'/' + info.completeBaseName() +
                               QStringLiteral(".TXT");
        QFile out(target);
        // A failed open or an empty write counts as failure; on success bookFile is redirected to
        // the written file.
        if (!out.open(QIODevice::WriteOnly) || out.write(codepage::toCp1251(text)) <= 0)
            return false;
        bookFile = target;
        return true;
    }
    int calls = 0;
};

} // namespace folianto::test
