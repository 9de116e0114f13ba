/*
 * Builds an InpStructure from a structure.info header. parse keeps the first line and splits it at
 * ';', and slotFor maps each trimmed, upper-cased name through a table of member pointers to the
 * field that records its column. standard() parses one fixed header.
 */
#include "exchange/inpx/InpStructure.h"

#include <QByteArray>
#include <QList>

namespace folianto::exchange::inpx {

namespace {

int* slotFor(InpStructure& s, const QByteArray& name)
{
    struct Known {
        const char* name;
        int InpStructure::*slot;
    };
    static constexpr Known kKnown[] = {
        {"AUTHOR", &InpStructure::author}, {"GENRE", &InpStructure::genre},   {"TITLE", &InpStructure::title},
        {"SERIES", &InpStructure::series}, {"SERNO", &InpStructure::serno},   {"FILE", &InpStructure::file},
        {"SIZE", &InpStructure::size},     {"DEL", &InpStructure::del},       {"EXT", &InpStructure::ext},
        {"FOLDER", &InpStructure::folder},
    };
    for (const Known& k : kKnown)
        if (name == k.name)
            return &(s.*k.slot);
    return nullptr;
}

} // namespace

InpStructure InpStructure::standard()
{
    // The fixed header names FILE, so parse always returns a value here.
    return *parse("AUTHOR;GENRE;TITLE;SERIES;SERNO;FILE;SIZE;LIBID;DEL;EXT;DATE;LANG;LIBRATE;KEYWORDS");
}

std::optional<InpStructure> InpStructure::parse(QByteArrayView text)
{
    // Only the first line counts; a BOM or line end around it is not part of a name.
    QByteArray line = text.toByteArray();
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    QList<QByteArray> names = line.split(';');
    // "A;B;" splits into "A", "B" and "", and the empty last name is dropped, leaving 2 columns.
    // An empty text gives no names at all.
    if (!names.isEmpty() && names.back().trimmed().isEmpty())
        names.removeLast();

    InpStructure s;
    // Unknown names such as LIBID count as columns too; the standard header gives 14.
    s.columns = int(names.size());
    for (int i = 0; i < names.size(); ++i) {
        int* slot = slotFor(s, names[i].trimmed().toUpper());
        // For "FILE;X;FILE", file stays 0.
        if (slot && *slot < 0) // the first column of a name wins
            *slot = i;
    }
    // Without FILE no book could be located, so no layout is returned; an empty text ends here
    // too.
    if (s.file < 0)
        return std::nullopt;
    return s;
}

} // namespace folianto::exchange::inpx
