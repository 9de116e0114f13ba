#pragma once
// "Поиск по &тексту книг...": asks for words, brings the catalogue's text index up to date
// (progress bar, Escape stops), and narrows the grid to the books whose text holds them, best
// first, as a filter that "&Фильтр" undoes.

#include <QString>

namespace folianto::catalogue {
class Catalogue;
}

namespace folianto::search {

class SearchHost;

class SearchCommands {
public:
    SearchCommands(catalogue::Catalogue& catalogue, SearchHost& host) : catalogue_(catalogue), host_(host) {}

    void mSearchTextClick();

    static QString inputCaption();  // "Поиск по тексту книг"
    static QString inputPrompt();   // "Слова из текста книги (фраза - в кавычках):"
    static QString nothingFoundMessage(); // "Книги с такими словами не найдены."
    static QString stoppedStatus(); // "Обновление текстового индекса прервано"
    // "Найдено книг: N", with the books that could not be read when there were any.
    static QString foundStatus(int books, int unread);

private:
    void run();

    catalogue::Catalogue& catalogue_;
    SearchHost& host_;
    QString lastQuery_;
};

} // namespace folianto::search
