#pragma once
// Library dumps made in code for the INPX tests: book lines, .inp lists, the .inpx index and
// the archives of members, all written with libzip into a temporary folder.

#include "archive/ArchiveFixtures.h"
#include "catalogue/CatalogueRecord.h"
#include "engines/table/Dataset.h"
#include "exchange/ImportSink.h"
#include "exchange/inpx/InpxImport.h"
#include "support/CatalogueRows.h"
#include "support/TempDir.h"

#include <QDir>
#include <QStringList>

namespace folianto::test {

// Fields joined by 0x04, with the trailing separator and a line end.
inline QByteArray inpLine(const QList<QByteArray>& fields, const QByteArray& end = "\r\n")
{
    return fields.join('\x04') + '\x04' + end;
}

// One book line of the default structure
// AUTHOR;GENRE;TITLE;SERIES;SERNO;FILE;SIZE;LIBID;DEL;EXT;DATE;LANG;LIBRATE;KEYWORDS.
struct InpBookLine {
    QByteArray author = "Стругацкий,Аркадий,Натанович:";
    QByteArray genre = "sf_social:";
    QByteArray title = "Полдень, XXII век";
    QByteArray series = "Мир Полудня";
    QByteArray serno = "3";
    QByteArray file = "101";
    QByteArray size = "345678";
    QByteArray del = "0";
    QByteArray ext = "fb2";

    // With the separator after the last field and the line end.
    QByteArray line(const QByteArray& end = "\r\n") const
    {
        return inpLine({author, genre, title, series, serno, file, size, "101", del, ext, "2017-01-31", "ru", "5", ""}, end);
    }
};

struct InpxSpec {
    QByteArray collection = "Тестовая библиотека";
    QByteArray version = "20170131";
    QByteArray structure = {}; // no structure.info when empty
    QList<QPair<QByteArray, QByteArray>> lists; // name ("fb2-000001.inp") and its lines
};

inline void writeInpx(const QString& path, const InpxSpec& spec)
{
    QList<ZipItem> items;
    items.append({"collection.info", spec.collection + "\r\nКомментарий\r\n"});
    items.append({"version.info", spec.version + "\r\n"});
    if (!spec.structure.isEmpty())
        items.append({"structure.info", spec.structure});
    for (const auto& [name, data] : spec.lists)
        items.append({name, data});
    makeZip(path, items);
}

// An archive of members with tiny contents; names ending in "/" are folders.
inline void writeArchive(const QString& path, const QStringList& members)
{
    QList<ZipItem> items;
    for (const QString& m : members) {
        ZipItem it;
        it.name = m.toUtf8();
        it.folder = m.endsWith(u'/');
        it.data = it.folder ? QByteArray() : "<FictionBook/>";
        items.append(it);
    }
    makeZip(path, items);
}

inline exchange::inpx::InpxCounts importInto(table::Dataset& ds, const QString& inpx,
                                             const exchange::inpx::InpxOptions& options = {})
{
    const exchange::inpx::InpxIndex index = exchange::inpx::InpxIndex::read(inpx);
    exchange::TableSink sink(ds);
    return exchange::inpx::importInpx(index, options, sink);
}

// The value of `field` in each row, in storage order.
inline QStringList inpxColumn(const table::Dataset& ds, const QString& field)
{
    auto c = ds.clone();
    QStringList out;
    for (c->first(); !c->eof(); c->next())
        out.append(c->asString(field));
    return out;
}

} // namespace folianto::test
