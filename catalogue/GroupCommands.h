#pragma once
// The group operations over the rows of the view (every row passing the active filter, or the
// whole catalogue without one): deleting them, removing their reading traces, giving them the
// current row's decoding or opening flags, rewriting the folders of their links; replacing one
// value of a text column; and removing the reading traces of the current row. Each runs as one
// bulk change with a single write at the end.

#include <QString>
#include <functional>

namespace folianto::table {
class Dataset;
}

namespace folianto::catalogue {

class Catalogue;
class CatalogueCommandsHost;
struct PathRewrite;

class GroupCommands {
public:
    // `selectedField`: the field of the grid's selected column (what "За&менить значение
    // поля..." replaces).
    GroupCommands(Catalogue& catalogue, std::function<QString()> selectedField, CatalogueCommandsHost& host);

    // "&Удалить записи...": deletes the rows.
    void mpGroupDeleteClick();
    // "Убрать &следы чтения...": removes their reading traces.
    void mpGroupUnreadClick();
    // "&Кодировку...": gives them the current row's `_Oem`.
    void mpSetOemClick();
    // "&Внеш. и Word - флаги...": gives them the current row's `_Alter`.
    void mpSetAlterClick();
    // "&Заменить (удалить) пути к файлам...": rewrites the folders of their links (the page `ShFile`).
    void mpReplacePathsClick();
    // "За&менить значение поля...": the selected text column's value of the current cell,
    // replaced in every row of the view that holds exactly that value.
    void mpReplaceClick();
    // "&Снять отметки о чтении" for the current row.
    void mpUnreadClick();

    static QString deleteAllQuestion();            // "Удалить все записи?"
    static QString deleteRowsQuestion(int rows);   // "Удалить N строк?"
    static QString changeRowsQuestion(int rows);   // "Изменить N строк?"
    static QString changeLinksQuestion(int rows);  // "Вы уверены, что хотите изменить пути ..."
    static QString textFieldsOnly();               // "Только для текстовых полей!"
    static QString replaceCaption(const QString& old);
    static QString replacePrompt();
    static QString unreadQuestion();

private:
    enum class GroupOp { DeleteRows, ClearReading, SetOem, SetAlter, ReplacePaths };
    void groupOperation(GroupOp op);
    void deleteAll();
    void changeView(GroupOp op, const PathRewrite* paths);
    bool askPathRewrite(const QString& folder, PathRewrite& out);

    Catalogue& catalogue_;
    std::function<QString()> selectedField_;
    CatalogueCommandsHost& host_;
};

// Empties the reading traces of the row being edited: the dates of first and last reading,
// the position, the percentage and the decoding (detected again at the next opening).
void clearReadingTraces(table::Dataset& row);

} // namespace folianto::catalogue
