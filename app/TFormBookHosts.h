/*
 * Every member either forwards to a TFormBook method, reads or writes a field of form_.settings_,
 * or reads the checked state of a named menu item through checked(). Several interfaces share the
 * same settings fields: indexName is read by rememberedSort and written by setRememberedSort, and
 * defaultAuthor and defaultTopic each have a getter and a setter. A value set through one
 * interface is therefore seen at once by the others. The object holds only a reference to the
 * window, so it must not outlive the TFormBook it was built with.
 */
#pragma once
// The window's side of its command objects and of the settings: one adapter that answers
// each subsystem's host interface from the window's controls and state.

#include "app/TFormBook.h"
#include "app/alarm/AlarmClock.h"
#include "app/options/OptionsCommandsHost.h"
#include "catalogue/CatalogueCommandsHost.h"
#include "catalogue/CatalogueHost.h"
#include "catalogue/CatalogueViewHost.h"
#include "exchange/ExchangeCommandsHost.h"
#include "exchange/ImportCommandsHost.h"
#include "fileops/FileCommandsHost.h"
#include "reader/ArchiveExtract.h"
#include "reader/BookLocation.h"
#include "reader/ReaderCommandsHost.h"

namespace folianto::app {

// One object implements all ten host interfaces, so each subsystem can be handed its own base of
// the same adapter.
class TFormBook::Hosts final : public catalogue::CatalogueHost,
                               public catalogue::CatalogueCommandsHost,
                               public catalogue::CatalogueViewHost,
                               public reader::ReaderCommandsHost,
                               public OptionsCommandsHost,
                               public exchange::ExchangeCommandsHost,
                               public exchange::ImportCommandsHost,
                               public fileops::FileCommandsHost,
                               public AlarmHost,
                               public settings::SettingsHost {
public:
    // Only the reference is stored; nothing is read from the form here, so this can be built while
    // the window is still under construction.
    explicit Hosts(TFormBook& form) : form_(form) {}

    // every command
    void UpdateViewState() override { form_.UpdateViewState(); }
    void repaintWindow() override { form_.repaint(); }
    QWidget* dialogParent() override { return &form_; }

    // the catalogue
    void closeOpenBook() override { form_.closeOpenBook(); }
    void resetFilterCommands() override;
    void clearTopicCache() override;
    void setCatalogueCaption(const QString& text) override { form_.setWindowTitle(text); }
    void setPositionText(const QString& text) override;
    void setInfoText(const QString& text) override;
    void setProgressVisible(bool visible) override;
    void setProgress(int percent) override;
    bool shuttingDown() const override { return form_.shuttingDown(); }
    bool propertiesPanelActive() const override;
    // Reads the same "mTestFile" menu item that the grid look polls in buildGrid, so the
    // catalogue's file check and the grid's colouring follow one switch.
    bool fileCheckOn() const override { return checked("mTestFile"); }
    QString defaultAuthor() const override { return form_.settings_.defaultAuthor; }
    QString defaultTopic() const override { return form_.settings_.defaultTopic; }
    QString rememberedSort() const override { return form_.settings_.indexName; }
    bool bookOpen() const override { return form_.bookOpen(); }
    // The "mConFile" menu item's checked state decides whether a similar link gets a warning.
    bool warnSimilarLink() const override { return checked("mConFile"); }
    void setDefaultAuthor(const QString& author) override { form_.settings_.defaultAuthor = author; }
    void setDefaultTopic(const QString& topic) override { form_.settings_.defaultTopic = topic; }
    QString infoText() const override { return form_.infoText(); }
    // whileSearching is called during the search for the row's book files, so the caller can keep
    // the window responsive or repaint it.
    catalogue::CardFileEntries cardFileEntries(table::Dataset& row, const std::function<void()>& whileSearching) override;
    std::optional<fb2::Fb2Description> bookDescription(const QString& file) override;

    // the catalogue view
    void setRememberedSort(const QString& indName) override { form_.settings_.indexName = indName; }
    QStringList sortFields() const override { return form_.settings_.sortFields; }
    QStringList filterConditions() const override { return form_.settings_.filterConditions; }
    bool titleClickGuard() const override { return form_.titleClickGuard(); }
    void armTitleClickGuard() override { form_.armTitleClickGuard(); }

    // the reader
    reader::BookSessionSettings sessionSettings() const override;
    void setBookOpen(bool open) override { form_.setBookOpen(open); }
    bool catalogueShown() const override { return form_.catalogueShown(); }
    void showBookView() override { form_.showBookView(); }
    void showCatalogueView() override;
    void focusGrid() override { form_.focusGrid(); }
    void setOpenBookTitle(const QString& title) override;
    void setCaretText(const QString& text) override;
    void editBookCard() override;
    void readingLookChanged(const reader::ReadingLook& look) override;

    // the imports and exports
    catalogue::Catalogue& catalogue() override { return form_.catalogue(); }
    QChar exportDelimiter() const override;
    void setExportDelimiter(QChar delimiter) override;
    // Delegates to the const overload below, passing repaintWindow as the whileSearching callback.
    reader::LocationSettings locationSettings() override { return locationSettings([this] { repaintWindow(); }); }
    bool zipFile(const QString& file, const QString& archive, QProgressBar* bar) override;
    exchange::FileDefaults fileDefaults() const override;
    bool pageDialogOpen() const override;
    void addBookForFile(const QString& path) override;

    // the options
    settings::ProgramSettings& settings() override { return form_.settings_; }
    void applyBarChecks() override { form_.applyToolbarAndStatusChecks(); }
    void showPropertiesPanel(bool shown) override;
    void ApplyFullScreen() override { form_.ApplyFullScreen(); }
    void setWindowShown(bool shown) override;
    void focusFrontView() override { form_.focusFrontView(); }

    // the alarm
    QString alarmFile() const override { return form_.settings_.alarmFile; }
    void bringToFront() override;
    catalogue::TablePageServices tablePageServices() override;

    // the settings kept between runs
    settings::ProgramSettings designSettings() const override;
    void applySettings(const settings::ProgramSettings& s) override;
    settings::ProgramSettings currentSettings() const override;
    bool savingEnabled() const override;

    // What the archive extractors and the book file search take from the window.
    reader::ArchiveRequest archiveRequest() const;
    // Built from the window's state; whileSearching is handed on to the book file search.
    reader::LocationSettings locationSettings(std::function<void()> whileSearching) const;
    // The reading views' look that the settings hold.
    static reader::ReadingLook readingLook(const settings::ProgramSettings& s);

private:
    // Looks a menu item up by its object name and returns its checked state.
    bool checked(const char* item) const;

    // Not owned; the form owns this object and must outlive it.
    TFormBook& form_;
};

} // namespace folianto::app
