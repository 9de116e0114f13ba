#pragma once
// The two XML files that say what an EPUB holds: META-INF/container.xml names the package
// (the OPF file); the package gives the metadata, the manifest of the members and the spine,
// the order in which the content documents are read. EPUB 2 and EPUB 3 alike.

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace folianto::epub {

inline constexpr char kContainerPath[] = "META-INF/container.xml";
inline constexpr char kEncryptionPath[] = "META-INF/encryption.xml";

struct Metadata {
    QString title;        // the first dc:title
    QString author;       // the first author (role "aut" or none), "Фамилия Имя"
    QString subject;      // the first dc:subject
    QString series;       // EPUB 3 belongs-to-collection, else calibre:series
    QString seriesNumber; // its group-position or calibre:series_index; empty when none or 0
};

struct ManifestItem {
    QString path;      // the member's name in the zip
    QString mediaType;
    QString properties; // EPUB 3: "nav" marks the navigation document
};

struct Package {
    Metadata metadata;
    QHash<QString, ManifestItem> manifest; // by id
    QStringList spine;                     // member names of the spine's items, in reading order
    QString tocId;                         // EPUB 2: the spine's toc, the manifest id of the NCX
};

// The package's member name that the container names; empty when there is none.
QString packagePath(QByteArrayView containerXml);
// Nothing when the bytes are not a readable package.
std::optional<Package> readPackage(QByteArrayView opf, const QString& opfPath);
// The members that META-INF/encryption.xml says are encrypted.
QStringList encryptedMembers(QByteArrayView encryptionXml);

// The member a link in `from` points to, with "#fragment" cut off into `fragment` when asked;
// empty for links that leave the book (with a scheme, or above its root).
QString resolveHref(const QString& from, const QString& href, QString* fragment = nullptr);
// "Фамилия Имя" of a creator: from its file-as ("Стругацкий, Аркадий") when there is one,
// otherwise the displayed name with its last word first.
QString authorName(const QString& name, const QString& fileAs);
// A series index as the comment shows it: "3" for "3.0", "1.5" as written, empty for 0 or none.
QString seriesNumberText(const QString& index);

} // namespace folianto::epub
