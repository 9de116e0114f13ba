/*
 * Writes the tool's text to the standard streams as UTF-8 and holds the one usage text that every
 * command shares. printOut writes exactly what it is given, while printError adds the line end
 * itself. usageError and runHelp both print the usage text, to stderr with exit code 2 and to
 * stdout with exit code 0 respectively.
 */
#include "Console.h"

#include <cstdio>

void printOut(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The bytes go out raw with no newline added, so callers such as runHelp and runIndex append
    // their own line end.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void printError(const QString& line)
{
    // One newline is always appended, so messages and the usage text, which lacks a final line
    // end, are passed without one.
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QString usageText()
{
    return QStringLiteral(
        "usage: folianto-cat dump FILE [--filter EXPR] [--sort INDEXNAME] [--nocase]\n"
        "       folianto-cat load FILE < rows.tsv\n"
        "       folianto-cat verify FILE\n"
        "       folianto-cat detect FILE...\n"
        "       folianto-cat export CATALOGUE --to text|csv|dbf|bon|zip OUT [--filter EXPR] [--sort INDEX] [--delimiter C]\n"
        "       folianto-cat import-dbf CATALOGUE TABLE [--map Книга=FIELD,Автор=FIELD,...] [--dos] [--ext EXT]\n"
        "       folianto-cat import-folder CATALOGUE DIR... [--names-only] [--subfolders] [--ext txt,rtf,...]\n"
        "                    [--author A] [--topic T] [--author-from-ext] [--no-topic-from-folder]\n"
        "                    [--path-to-comment] [--date-to-first] [--no-description]\n"
        "       folianto-cat import-bon CATALOGUE OTHER.bon\n"
        "       folianto-cat import-bbs CATALOGUE FILE --sep1 S [--sep2 S] [--sep3 S] [--targets T1,T2,T3,T4]\n"
        "                    [--link full|name|field] [--skip S] [--skip2 S] [--merge S]\n"
        "                    (targets: Книга, Автор, Прим or empty, default \",Автор,Книга,\"; a separator\n"
        "                    beginning with t or T is a Tab)\n"
        "       folianto-cat import-inpx CATALOGUE FILE.inpx [--library DIR] [--include-deleted]\n"
        "       folianto-cat index CATALOGUE [--convert]\n"
        "       folianto-cat search CATALOGUE QUERY...\n"
        "       folianto-cat serve CATALOGUE [--port N] [--bind ADDR] [--user NAME --password-file FILE]\n"
        "       folianto-cat --help");
}

int usageError(const QString& message)
{
    if (!message.isEmpty())
        printError(message);
    printError(usageText());
    // Exit code 2 marks a mistake in the command line; the commands use 1 for a failure while
    // working.
    return 2;
}

int runHelp(const QStringList&)
{
    // Help goes to stdout with success so it can be piped or paged, unlike the usage shown after a
    // mistake.
    printOut(usageText() + u'\n');
    return 0;
}
