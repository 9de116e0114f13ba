#pragma once
// EPUB books made at test time with libzip: the members in the order given, `mimetype` stored
// first as EPUB wants, a container, a package and the content documents. Tests change the
// member list to make damaged, encrypted or odd books.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <zip.h>

namespace folianto::test {

struct ZipMember {
    QString name;
    QByteArray bytes;
    bool encrypted = false; // stored with a password (AES)
};

// False when the zip could not be written (or, for an encrypted member, encrypted).
inline bool writeZip(const QString& path, const QList<ZipMember>& members)
{
    QFile::remove(path);
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        return false;
    bool ok = true;
    for (const ZipMember& m : members) {
        zip_source_t* source = zip_source_buffer(za, m.bytes.constData(), zip_uint64_t(m.bytes.size()), 0);
        const zip_int64_t index = source ? zip_file_add(za, m.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            continue;
        }
        if (m.name == QLatin1String("mimetype"))
            zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (m.encrypted && zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, "secret") != 0)
            ok = false;
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        return false;
    }
    return ok;
}

inline QByteArray xhtml(const QString& body, const QString& head = QStringLiteral("<title>x</title>"))
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                           "<head>") + head + QStringLiteral("</head><body>") + body + QStringLiteral("</body></html>"))
        .toUtf8();
}

struct EpubChapter {
    QString id;   // manifest id
    QString file; // name under OEBPS/
    QByteArray content;
    QString mediaType = QStringLiteral("application/xhtml+xml");
    QString properties{}; // "nav" for the navigation document
};

struct EpubSpec {
    QString version = QStringLiteral("3.0");
    QString metadata;            // the XML inside <metadata>, dc: and opf: prefixes declared
    QList<EpubChapter> chapters; // in manifest order
    QStringList spine;           // idrefs in reading order; the manifest order when empty
    QList<ZipMember> extra;      // more members (pictures, encryption.xml) after the chapters
    QString tocId{};             // the spine's toc attribute (the NCX's manifest id), when set
};

inline QByteArray containerXml(const QString& opfPath = QStringLiteral("OEBPS/content.opf"))
{
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<container version=\"1.0\" "
                           "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
                           "<rootfile full-path=\"") + opfPath
            + QStringLiteral("\" media-type=\"application/oebps-package+xml\"/></rootfiles></container>"))
        .toUtf8();
}

inline QByteArray packageXml(const EpubSpec& spec)
{
    QString manifest, spine;
    for (const EpubChapter& c : spec.chapters)
        manifest += QStringLiteral("<item id=\"%1\" href=\"%2\" media-type=\"%3\"%4/>")
                        .arg(c.id, c.file, c.mediaType,
                             c.properties.isEmpty() ? QString() : QStringLiteral(" properties=\"%1\"").arg(c.properties));
    QStringList order = spec.spine;
    if (order.isEmpty())
        for (const EpubChapter& c : spec.chapters)
            order << c.id;
    for (const QString& id : order)
        spine += QStringLiteral("<itemref idref=\"%1\"/>").arg(id);
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<package xmlns=\"http://www.idpf.org/2007/opf\" "
                           "version=\"%1\" unique-identifier=\"uid\"><metadata "
                           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:opf=\"http://www.idpf.org/2007/opf\">")
                .arg(spec.version)
            + spec.metadata + QStringLiteral("</metadata><manifest>") + manifest
            + QStringLiteral("</manifest><spine") + (spec.tocId.isEmpty() ? QString() : QStringLiteral(" toc=\"%1\"").arg(spec.tocId))
            + QStringLiteral(">") + spine + QStringLiteral("</spine></package>"))
        .toUtf8();
}

inline QList<ZipMember> epubMembers(const EpubSpec& spec)
{
    QList<ZipMember> members{{QStringLiteral("mimetype"), QByteArray("application/epub+zip")},
                             {QStringLiteral("META-INF/container.xml"), containerXml()},
                             {QStringLiteral("OEBPS/content.opf"), packageXml(spec)}};
    for (const EpubChapter& c : spec.chapters)
        members.append({QStringLiteral("OEBPS/") + c.file, c.content});
    members.append(spec.extra);
    return members;
}

inline bool writeEpub(const QString& path, const EpubSpec& spec)
{
    return writeZip(path, epubMembers(spec));
}

// META-INF/encryption.xml saying that `member` is encrypted.
inline ZipMember encryptionOf(const QString& member)
{
    return {QStringLiteral("META-INF/encryption.xml"),
            (QStringLiteral("<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                            "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData><enc:CipherData>"
                            "<enc:CipherReference URI=\"") + member
             + QStringLiteral("\"/></enc:CipherData></enc:EncryptedData></encryption>"))
                .toUtf8()};
}

// A book of `count` chapters "Глава N" with one paragraph each, in manifest order.
inline EpubSpec simpleBook(int count, const QString& metadata = QStringLiteral("<dc:title>Книга</dc:title>"))
{
    EpubSpec spec;
    spec.metadata = metadata;
    for (int i = 1; i <= count; ++i)
        spec.chapters.append({QStringLiteral("c%1").arg(i), QStringLiteral("c%1.xhtml").arg(i),
                              xhtml(QStringLiteral("<h1>Глава %1</h1><p>Текст главы %1.</p>").arg(i))});
    return spec;
}

} // namespace folianto::test
