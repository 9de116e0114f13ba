// Files the reader cannot show (PDF, MOBI, DjVu, a zip inside the archive, other binaries,
// UTF-32): told by their content, never shown as bytes and never given an encoding code; the
// user may hand them to the external program instead.

#include "OpenBookFixture.h"

#include "archive/ArchiveFixtures.h"

#include <QStringEncoder>

namespace folianto::test {
namespace {

namespace field = catalogue::field;

// Checks that files the reader cannot show are recognised by their bytes rather than their names,
// and that opening them stores no encoding code. Each case writes a file, builds a fresh form with
// a single catalogue row named "Книга", and opens that row. The shared question is answered both
// ways, and the test checks what reached the external program. The second test guards the other
// side: DOS, UTF-16 and Latin texts still open and get their codes, and a zip holding a PDF is
// unpacked into the work folder before the question is asked.
class UnshowableBook : public OpenBookTest {};

// The exact question text the fake UI expects; any difference in wording fails the expectation.
const QString kQuestion = QStringLiteral("Программа не может показать файл этого вида. Открыть его внешней программой?");

QByteArray mobi()
{
    // The explicit length 10 keeps exactly the title's characters. Resizing to 60 then pads with
    // zeros, so the 8-byte marker starts at byte 60, and the total is 60 + 8 + 2000 = 2068 bytes.
    QByteArray bytes("Book title", 10);
    bytes.resize(60, '\0');
    bytes += "BOOKMOBI";
    bytes += QByteArray(2000, '\x01');
    return bytes;
}

TEST_F(UnshowableBook, IsOfferedToTheExternalProgramAndGetsNoEncoding)
{
    // The zip is built under a different name and read back, so the ".inpx" case carries real
    // archive bytes.
    QByteArray inpx;
    {
        const QString made = dir.file(QStringLiteral("made.inpx"));
        makeZip(made, {{"collection.info", "Библиотека"}, {"1.inp", "Толстой,Лев:prose_classic:Анна Каренина"}});
        inpx = TempDir::read(made);
    }
    // WriteBom puts a byte order mark in front, so the UTF-32 case is told by content alone.
    QStringEncoder utf32(QStringConverter::Utf32LE, QStringConverter::Flag::WriteBom);
    // The DjVu and binary cases pass explicit lengths of 20 and 8. Without them the const char*
    // constructor would stop at the first zero byte.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"book.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"},
        {"book.txt", "%PDF-1.7\nnamed as text, a PDF all the same\n"},
        {"book.mobi", mobi()},
        {"book.djvu", QByteArray("AT&TFORM\x00\x01\x02\x03" "DJVMDIRM", 20)},
        {"lib.inpx", inpx},
        {"binary.dat", QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07", 8).repeated(100)},
        {"utf32.txt", utf32.encode(QStringLiteral("Текст в UTF-32.\n").repeated(20))},
    };
    // Every case runs twice: declined first, then accepted.
    for (const bool accept : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (accept ? ", accepted" : ", declined"));
            // Cleared per case so each check sees only the path this open handed over.
            shell.opened.clear();
            const QString path = book(QString::fromLatin1(c.name), c.bytes);
            startWith({{QStringLiteral("Книга"), {}, path}});
            ui.expectQuestion(kQuestion, accept ? util::Answer::Yes : util::Answer::No);
            open(QStringLiteral("Книга"));
            ui.verifyAllConsumed();
            // The path is passed on only after Yes; after No nothing is launched.
            EXPECT_EQ(shell.opened, accept ? QStringList{path} : QStringList{});
            EXPECT_FALSE(form->bookOpen());
            EXPECT_FALSE(bookShown());
            EXPECT_EQ(views().richView().textLength(), 0);
            // Neither the encoding code (Oem) nor the Cur field may be written for a file that was
            // never shown.
            EXPECT_EQ(stored(QStringLiteral("Книга"), field::Oem), QString());
            EXPECT_EQ(stored(QStringLiteral("Книга"), field::Cur), QString());
            EXPECT_EQ(session().currentBookFile(), QString());
            // Drops the form so the next startWith begins with a new one.
            form.reset();
        }
    }
}

TEST_F(UnshowableBook, TextsAndBooksInsideAnArchiveAreStillShown)
{
    QStringEncoder utf16(QStringConverter::Utf16LE);
    const struct {
        const char* name;
        QByteArray bytes;
        // The encoding code each text is expected to leave in the row's Oem field.
        const char* oem;
    } cases[] = {
        {"dos.txt", QByteArray("\x8A\xAD\xA8\xA3\xA0 \xA2 DOS\x0C\r\n\x1A").repeated(50), "Y"},
        {"utf16.txt", utf16.encode(QStringLiteral("Книга без метки порядка байтов.\r\n").repeated(20)), "U"},
        {"latin.txt", QByteArray("Plain Latin text with a form feed\f and a tab\t.\n").repeated(20), "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = book(QString::fromLatin1(c.name), c.bytes);
        startWith({{QStringLiteral("Книга"), {}, path}});
        open(QStringLiteral("Книга"));
        // Showable texts must open without any question at all.
        EXPECT_TRUE(ui.prompts().empty());
        EXPECT_TRUE(form->bookOpen());
        EXPECT_EQ(value(QStringLiteral("Книга"), field::Oem), QString::fromLatin1(c.oem));
        // Closes the book before the form is dropped, so each case starts with no book open.
        trigger("TlBtClose");
        form.reset();
    }
    // A zip that holds a PDF: unpacked first, then offered to the external program.
    const QString zip = dir.file(QStringLiteral("packed.zip"));
    makeZip(zip, {{"readme.txt", "Прочти"}, {"book.pdf", "%PDF-1.4\n"}});
    startWith({{QStringLiteral("Архив"), {}, zip}});
    // Setting Arc to 1 is what sends this row through the unpacking path.
    setField(QStringLiteral("Архив"), field::Arc, 1);
    ui.expectQuestion(kQuestion, util::Answer::Yes);
    shell.opened.clear();
    open(QStringLiteral("Архив"));
    ui.verifyAllConsumed();
    // The program gets the unpacked PDF inside the form's work folder, not the zip itself.
    EXPECT_EQ(shell.opened, QStringList{QDir(form->workFolder()).filePath(QStringLiteral("book.pdf"))});
    EXPECT_EQ(stored(QStringLiteral("Архив"), field::Oem), QString());
}

} // namespace
} // namespace folianto::test
