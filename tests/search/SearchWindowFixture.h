#pragma once
// A main window for the text search commands, with the index kept under the test's own folder
// and the words asked for through the scripted prompt.

#include "SearchFixture.h"
#include "app/FormBookFixture.h"

namespace folianto::test {

inline const QString kSearchCaption = QStringLiteral("Поиск по тексту книг");
inline const QString kSearchPrompt = QStringLiteral("Слова из текста книги (фраза - в кавычках):");

class SearchWindowFixture : public FormBookTest {
protected:
    void SetUp() override
    {
        FormBookTest::SetUp();
        // The index goes to the cache folder under the home folder while Qt's test mode is on.
        oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(dir.file(QStringLiteral("home"))));
        cataloguePath = dir.file(QStringLiteral("lib.bon"));
    }
    void TearDown() override { qputenv("HOME", oldHome); }
    QStringList shownTitles()
    {
        QStringList titles;
        for (int row = 0; row < ds().recordCount(); ++row)
            titles << ds().valueAt(row, ds().fieldIndex(catalogue::field::BookName)).toString();
        return titles;
    }

    QByteArray oldHome;
    QString cataloguePath;
};

} // namespace folianto::test
