/*
 * Implements both catalogue host interfaces by forwarding to the book window. Defaults, the
 * remembered sort, the sort fields and the filter conditions are read from its settings object,
 * and setters write into it in place. Check states come from its menu actions. File lookups go
 * through the shared BookFileAccess.
 */
#include "app/hosts/CatalogueCommandsAdapter.h"

#include "app/TFormBook.h"
#include "app/hosts/BookFileAccess.h"
#include "exchange/BookDescription.h"
#include "fileops/ZipFile.h"
#include "reader/CardFileEntries.h"

namespace folianto::app {

// The "mConFile" menu check decides whether a similar-link warning is given.
bool CatalogueCommandsAdapter::warnSimilarLink() const { return form_.checked("mConFile"); }
QString CatalogueCommandsAdapter::defaultAuthor() const { return form_.settings().defaultAuthor; }
QString CatalogueCommandsAdapter::defaultTopic() const { return form_.settings().defaultTopic; }
// The settings are changed in place, so the next read of the default author, from here or from
// another host, sees the new value.
void CatalogueCommandsAdapter::setDefaultAuthor(const QString& author) { form_.settings().defaultAuthor = author; }
void CatalogueCommandsAdapter::setDefaultTopic(const QString& topic) { form_.settings().defaultTopic = topic; }
QString CatalogueCommandsAdapter::infoText() const { return form_.infoText(); }

bool CatalogueCommandsAdapter::zipFile(const QString& file, const QString& archive, QProgressBar* bar)
{
    return fileops::ZipFile(file, archive, bar);
}

catalogue::CardFileEntries CatalogueCommandsAdapter::cardFileEntries(table::Dataset& row,
                                                                     const std::function<void()>& whileSearching)
{
    // The caller's whileSearching callback goes into the location settings, so the caller chooses
    // how the window is kept painted during a long search. The archive request adds the password
    // and the HA settings for unpacking.
    return reader::LocateCardFile(row, files_.locationSettings(whileSearching), files_.archiveRequest());
}

std::optional<fb2::Fb2Description> CatalogueCommandsAdapter::bookDescription(const QString& file)
{
    return exchange::readBookDescription(file);
}

QString CatalogueCommandsAdapter::rememberedSort() const { return form_.settings().indexName; }
void CatalogueCommandsAdapter::setRememberedSort(const QString& indName) { form_.settings().indexName = indName; }
QStringList CatalogueCommandsAdapter::sortFields() const { return form_.settings().sortFields; }
QStringList CatalogueCommandsAdapter::filterConditions() const { return form_.settings().filterConditions; }
// The guard state lives in the window; this adapter only reads it and arms it.
bool CatalogueCommandsAdapter::titleClickGuard() const { return form_.titleClickGuard(); }
void CatalogueCommandsAdapter::armTitleClickGuard() { form_.armTitleClickGuard(); }

} // namespace folianto::app
