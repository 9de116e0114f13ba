/*
 * Holds the three menus as constant arrays of MenuEntry and hands each out as a span. The order in
 * an array is the order on screen. Each entry's depth, compared with the entry before it, decides
 * where it nests: a deeper entry goes into the submenu opened by the last shallower one. Items are
 * found afterwards by object name, so each name here is the key that window and binding code use.
 * Separators carry no name and are never looked up.
 */
#include "app/MenuTable.h"

#include "app/options/OptionsCommands.h"
#include "reader/ReaderCommands.h"

namespace folianto::app {

namespace {

// Its depth of 1 fits only positions inside a top-level menu, which is where the main menu uses
// it. The popups, whose separators sit at depth 0, spell theirs out inline instead.
constexpr MenuEntry kSeparator{1, nullptr, nullptr, nullptr, Separator};

// The depth-0 entries are the four menu-bar menus. The depth-2 runs form submenus under
// mImportData, mInterface, mSettings and mChecks. Checked includes the Checkable bit, so its five
// entries start both checkable and checked. The window reads several of these actions by exact
// name: the enabled state of mCloseBook is its book-open flag, mFastRead chooses the reading view,
// mShowBar and mShowStatus show the toolbars and status bar, and SearchRoom reads mSearchConvert.
// Renaming any of these breaks those lookups.
const MenuEntry kMainMenu[] = {
    {0, "mFile", "&Файл", nullptr},
    {1, "mCatalog", "&Каталог...", nullptr},
    kSeparator,
    {1, "mNew", "&Добавить книгу в список...", nullptr},
    {1, "mEdit", "&Изменить свойства книги...", nullptr},
    {1, "mDelete", "&Удалить книгу из списка...", nullptr},
    {1, "mImportData", "И&мпорт данных", nullptr},
    {2, "mImport", "И&мпорт из DBF...", nullptr},
    {2, "mImportFolders", "Ф&айловый импорт...", nullptr},
    {2, "mImportBon", "Импорт из &каталога...", nullptr},
    {2, "mImportBBS", "Импорт из &BBS,ION...", nullptr},
    {2, "mImportInpx", "Импорт из &INPX...", nullptr},
    kSeparator,
    {1, "mOpenbook", "&Открыть книгу", nullptr},
    {1, "m1Closebook", "&Закрыть книгу", nullptr},
    kSeparator,
    {1, "mFind", "&Поиск...", nullptr},
    {1, "mSearchText", "Поиск по &тексту книг...", nullptr},
    {1, "mFilter", "&Фильтр", nullptr, Checkable},
    kSeparator,
    {1, "mSave", "&Сохранить", nullptr},
    {1, "mSaveCatAs", "Сохранить &как/экспорт...", nullptr},
    kSeparator,
    {1, "mExit", "Вы&ход", nullptr},

    {0, "mBook", "&Книга", nullptr},
    {1, "mViewLibrary", "&Возврат к оглавлению", nullptr},
    kSeparator,
    {1, "mFont", "&Шрифт...", nullptr},
    {1, "mColor", "&Цвет фона...", nullptr},
    {1, "mPage", "Следующая страни&ца", nullptr, Hidden},
    kSeparator,
    {1, "mSearch", "&Поиск...", nullptr},
    {1, "mSetbookmark", "По&местить закладку", nullptr},
    {1, "mGotobookmark", "Вернуться к &закладке", nullptr},
    kSeparator,
    {1, "mCloseBook", "П&рервать чтение", nullptr},
    {1, "mFinishbook", "Завершить &чтение", nullptr},
    kSeparator,
    {1, "mSaveas", "&Сохранить в файл...", nullptr},

    {0, "mOptions", "&Настройки", nullptr},
    {1, "mInterface", "&Интерфейс", nullptr},
    {2, "mShowBar", "Показать &кнопки", nullptr, Checked},
    {2, "mShowStatus", "Показать &статусную панель", nullptr, Checked},
    {2, "mProperties", "Показать с&войства", "Ctrl+F1", Checkable | Hidden},
    {2, "mTray", "Скр&ыться", "F12"},
    kSeparator,
    {1, "mCondition", "&Условия поиска файла...", nullptr},
    {1, "mPart", "Размер &части считывания...", nullptr},
    {1, "mAlarm", "&Будильник...", nullptr},
    {1, "mOpds", "Сервер &OPDS...", nullptr},
    {1, "mFastRead", "Быстрое &считывание", nullptr, Checkable},
    {1, "mSearchConvert", "Поиск по тексту: &конвертировать Word и HTML", nullptr, Checkable},
    kSeparator,
    {1, "mSettings", "Ус&тановки и команды", nullptr},
    {2, "mDefFiles", "Работа с &файлами...", nullptr},
    {2, "mDefTable", "Работа с &таблицей...", nullptr},
    {2, "mX", "&X-Files...", nullptr},
    {2, "mOut", "Время &HA-распаковки...", nullptr},
    {2, "mRegistry", "&Удалить следы Folianto-а в системном реестре...", nullptr},
    {1, "mChecks", "&Подтверждения и проверки", nullptr},
    {2, "mConFile", "Предупреждать о &наличии подобной ссылки", nullptr, Checked},
    {2, "mTestFile", "Автопроверка прямых &ссылок", nullptr, Checkable},
    {2, "mCase", "&Чувствительность к регистру (поиск и фильтр)", nullptr, Checked},
    {2, "mConfirm", "Подтверждение &закрытия программы", nullptr, Checked},

    {0, "mHelp", "&Помощь", nullptr},
    {1, "mDescription", "&Описание...", nullptr},
    {1, "mAbout", "&О...", nullptr},
};

// The grid popup nests three submenus at depth 1, under mpExtended, mpFileOps and mpGroupOps.
// mpSetAsCurrent sits at depth 1 with two depth-2 children, so it is a submenu inside mpGroupOps.
// mpFiltGroup is a checkable item inside mpExtended. Two entries carry tags for their handlers:
// mpExternal carries ReaderCommands::ExternalTag and mcFullScreen carries
// OptionsCommands::FullScreenTag. The rest leave the tag at 0.
const MenuEntry kGridPopup[] = {
    {0, "mpNew", "&Добавить книгу в список...", "Ins"},
    {0, "mpEdit", "&Изменить свойства книги...", "F5"},
    {0, "mpDelete", "&Удалить книгу из списка...", "Ctrl+Del"},
    {0, "mpExternal", "&Внешняя программа  (Ctrl+Enter)", nullptr, NoFlags, reader::ReaderCommands::ExternalTag},
    {0, nullptr, nullptr, nullptr, Separator},
    {0, "mpFilter", "&Фильтр", nullptr, Checkable},
    {0, "mpFind", "&Поиск...", "Ctrl+F"},
    {0, "mpSearchText", "Поиск по &тексту книг...", nullptr},
    {0, "mpTopic", "&Темы...", nullptr},
    {0, "mpExtended", "Рас&ширенные операции", nullptr},
    {1, "mpSortGroup", "&Сортировка", nullptr},
    {1, "mpFiltGroup", "&Фильтр", nullptr, Checkable},
    {0, "mpFileOps", "&Файловые операции", nullptr},
    {1, "mpOpenFolder", "&Открыть папку", nullptr},
    {1, "mpCopyFile", "&Копировать/переместить файл...", nullptr},
    {1, "mpRenameFile", "&Переименовать файл...", nullptr},
    {1, "mpDeleteFile", "&Удалить файл...", nullptr},
    {1, "mpCopyFileGroup", "Копировать/переместить группу...", nullptr},
    {0, "mpGroupOps", "&Групповые операции", nullptr},
    {1, "mpReplace", "За&менить значение поля...", nullptr},
    {1, "mpReplacePaths", "&Заменить (удалить) пути к файлам...", nullptr},
    {1, "mpGroupDelete", "&Удалить записи...", nullptr},
    {1, "mpGroupUnread", "Убрать &следы чтения...", nullptr},
    {1, "mpSetAsCurrent", "Ус&тановить как в текущей строке", nullptr},
    {2, "mpSetOem", "&Кодировку...", nullptr},
    {2, "mpSetAlter", "&Внеш. и Word - флаги...", nullptr},
    {0, "mpUnread", "&Снять отметки о чтении", nullptr},
    {0, "mpDef", "Установить по умолчани&ю", nullptr},
    {0, "mpClone", "&Дублировать строку", nullptr},
    {0, nullptr, nullptr, nullptr, Separator},
    {0, "mpOpen", "&Открыть книгу", "F2"},
    {0, "mp1CloseBook", "&Закрыть книгу", "F9"},
    {0, "mpGoToBook", "П&ерейти к открытой книге", nullptr},
    {0, nullptr, nullptr, nullptr, Separator},
    {0, "mcFullScreen", "Весь &экран...", "F11", Checkable, OptionsCommands::FullScreenTag},
    {0, "mpExit", "Закрыть про&грамму", "F10"},
};

// Here the only submenu is mpCopyToBook, with three depth-1 children. Some keys differ from the
// grid popup: F2 here returns to the catalogue, while in the grid popup it opens a book. F5, F9,
// F10, F11 and Ctrl+F serve the same kinds of command in both popups. The full-screen item carries
// the same FullScreenTag as the grid's.
const MenuEntry kReadingPopup[] = {
    {0, "mpViewLibrary", "&Возврат к оглавлению", "F2"},
    {0, nullptr, nullptr, nullptr, Separator},
    {0, "mpFont", "&Шрифт...", nullptr},
    {0, "mpColor", "&Цвет фона...", nullptr},
    {0, "mpSearch", "&Поиск...", "Ctrl+F"},
    {0, "mpPage", "Следующая страни&ца", nullptr, Hidden},
    {0, nullptr, nullptr, nullptr, Separator},
    {0, "mpEditBook", "&Изменить свойства книги...", "F5"},
    {0, "mpCopyToBook", "&Вставить в свойства книги", nullptr},
    {1, "mpCopyToName", "&название", nullptr},
    {1, "mpCopyToAuthor", "&автора", nullptr},
    {1, "mpCopyToComment", "&комментарий", nullptr},
    {0, "pmSetMark", "По&местить закладку", "F7"},
    {0, "mpGoToMark", "Вернуться к &закладке", "F8"},
    {0, nullptr, nullptr, nullptr, Separator},
    {0, "mpCloseBook", "П&рервать чтение", "F9"},
    {0, "mpFinishBook", "Завершить &чтение", nullptr},
    {0, "mpSaveAs", "&Сохранить в файл...", nullptr},
    {0, nullptr, nullptr, nullptr, Separator},
    {0, "mbFullScreen", "Весь &экран...", "F11", Checkable, OptionsCommands::FullScreenTag},
    {0, "mbExit", "Закрыть про&грамму", "F10"},
};

} // namespace

// The spans view the static arrays, which live as long as the program, so callers may keep them.
std::span<const MenuEntry> mainMenuEntries() { return kMainMenu; }
std::span<const MenuEntry> gridPopupEntries() { return kGridPopup; }
std::span<const MenuEntry> readingPopupEntries() { return kReadingPopup; }

} // namespace folianto::app
