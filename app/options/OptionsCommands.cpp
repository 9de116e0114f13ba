/*
 * Runs the options pages and the menu's check items. The constructor registers one runner per
 * OptionsPage; runPage opens that runner after finishing the catalogue's pending edit, and
 * refreshes the view state only when the page was confirmed. Check toggles go through
 * checkToggled, which first applies the bars and then the item's own effect. The full-screen pair
 * is kept in step, and it swaps the bars for the remembered ones. The remaining commands keep the
 * archive password in memory, edit the HA timeout in minutes, and remove the program's traces.
 */
#include "app/options/OptionsCommands.h"

#include "app/MenuSet.h"
#include "app/TFormCommon.h"
#include "app/alarm/AlarmClock.h"
#include "app/options/PartPage.h"
#include "app/options/SearchPage.h"
#include "app/options/WorkOptions.h"
#include "catalogue/TablePage.h"
#include "exchange/FileDefaultsPage.h"
#include "catalogue/Catalogue.h"
#include "engines/table/Dataset.h"
#include "util/Interaction.h"
#include "util/LogCategories.h"

#include <QAction>
#include <cmath>
#include <limits>

namespace folianto::app {

OptionsCommands::OptionsCommands(catalogue::Catalogue& catalogue, MenuSet& menus, OptionsCommandsHost& host,
                                 AlarmClock& alarm, RemoveTraces removeTraces)
    : catalogue_(catalogue), menus_(menus), host_(host), removeTraces_(std::move(removeTraces))
{
    // Each lambda pair maps between ProgramSettings and the page's values. pageRunner applies the
    // second one to a copy, so a throw leaves the settings untouched.
    pages_.add(SearchConditionsPage, pageRunner<SearchPage>(
                      [](const settings::ProgramSettings& s) { return SearchConditions{s.substPath, s.subDirs, s.writeFound}; },
                      [](const SearchConditions& v, settings::ProgramSettings& s) {
                          s.substPath = v.substPath;
                          s.subDirs = v.subDirs;
                          s.writeFound = v.writeFound;
                      }));
    pages_.add(PartSizePage, pageRunner<PartPage>([](const settings::ProgramSettings& s) { return s.partSize; },
                                       [](qint32 size, settings::ProgramSettings& s) { s.partSize = size; }));
    // The clock runs its own page on the settings, and its result is passed on as the runner's
    // confirmed flag.
    pages_.add(AlarmClockPage, [&alarm](QWidget* parent, settings::ProgramSettings& s) { return alarm.runPage(parent, s); });
    pages_.add(FileWorkPage, pageRunner<exchange::FileDefaultsPage>(fileWorkIn, fileWorkOut));
    // The table page changes the grid's columns and fonts at once, through the window's services.
    pages_.add(TableWorkPage, [this](QWidget* parent, settings::ProgramSettings& s) {
        // Unlike pageRunner, this runner writes the confirmed values straight into the live
        // settings. The page is also given the window's services, so its column and font changes
        // show at once.
        const auto out = util::runPageDialog<catalogue::TablePage>(parent, tableWorkIn(s),
                                                              host_.tablePageServices());
        if (out)
            tableWorkOut(*out, s);
        return out.has_value();
    });
}

void OptionsCommands::mConditionClick() { runPage(SearchConditionsPage); }
void OptionsCommands::mPartClick() { runPage(PartSizePage); }
void OptionsCommands::mAlarmClick() { runPage(AlarmClockPage); }
void OptionsCommands::mDefFilesClick() { runPage(FileWorkPage); }
void OptionsCommands::mDefTableClick() { runPage(TableWorkPage); }

void OptionsCommands::runPage(OptionsPage page)
{
    util::runCommand([this, page] {
        // Any edit in progress in the catalogue is finished before the modal page opens.
        catalogue_.finishPendingEdit();
        if (pages_.run(page, host_.dialogParent(), host_.settings()))
            host_.UpdateViewState();
    });
}

bool OptionsCommands::checked(const char* name) const
{
    // The name must be one of the menu's actions, because the pointer returned is used as it
    // comes.
    return menus_.action(QString::fromLatin1(name))->isChecked();
}

bool OptionsCommands::fullScreen() const
{
    return checked("mbFullScreen");
}

void OptionsCommands::rememberBars()
{
    // Taken at start-up and after each toggle other than the full-screen pair, so leaving full
    // screen brings back the bars as last set.
    savedShowBar_ = checked("mShowBar");
    savedShowStatus_ = checked("mShowStatus");
}

void OptionsCommands::setBarChecks(bool bar, bool status)
{
    menus_.action(QStringLiteral("mShowBar"))->setChecked(bar);
    menus_.action(QStringLiteral("mShowStatus"))->setChecked(status);
    host_.applyBarChecks();
}

void OptionsCommands::mShowBarClick() { checkToggled("mShowBar"); }
void OptionsCommands::mShowStatusClick() { checkToggled("mShowStatus"); }
void OptionsCommands::mPropertiesClick() { checkToggled("mProperties"); }
void OptionsCommands::mConFileClick() { checkToggled("mConFile"); }
void OptionsCommands::mTestFileClick() { checkToggled("mTestFile"); }
void OptionsCommands::mCaseClick() { checkToggled("mCase"); }
void OptionsCommands::mConfirmClick() { checkToggled("mConfirm"); }
void OptionsCommands::mcFullScreenClick() { checkToggled("mcFullScreen"); }
void OptionsCommands::mbFullScreenClick() { checkToggled("mbFullScreen"); }

void OptionsCommands::checkToggled(const char* itemName)
{
    const QString name = QString::fromLatin1(itemName);
    QAction* item = menus_.action(name);
    // The bars are applied first for every item, since the toggled item may itself be mShowBar or
    // mShowStatus.
    host_.applyBarChecks();
    // The full-screen items must not overwrite the remembered bars, because switchFullScreen is
    // about to hide them; every other item refreshes the remembered state.
    if (name == QLatin1String("mcFullScreen") || name == QLatin1String("mbFullScreen"))
        switchFullScreen(item);
    else
        rememberBars();
    if (name == QLatin1String("mCase"))
        catalogue_.setCaseSensitive(item->isChecked());
    else if (name == QLatin1String("mTestFile"))
        catalogue_.recomputeFileCheck();
    else if (name == QLatin1String("mProperties"))
        host_.showPropertiesPanel(item->isChecked());
}

void OptionsCommands::switchFullScreen(QAction* item)
{
    const bool full = item->isChecked();
    table::Dataset& ds = catalogue_.Ds();
    // The current record is noted before the window is hidden and rebuilt; a row of 0, given for
    // an inactive dataset, skips the restore below.
    const int row = ds.isActive() ? ds.recNo() : 0;
    host_.setWindowShown(false);
    // Both items get the same check, so whichever one was clicked, the other agrees with it.
    for (const char* other : {"mcFullScreen", "mbFullScreen"})
        menus_.action(QString::fromLatin1(other))->setChecked(full);
    // Entering full screen hides both bars, and leaving it restores the ones remembered before.
    if (full)
        setBarChecks(false, false);
    else
        setBarChecks(savedShowBar_, savedShowStatus_);
    host_.ApplyFullScreen();
    host_.setWindowShown(true);
    host_.focusFrontView();
    if (row > 0) {
        try {
            ds.setRecNo(row);
        } catch (const std::exception& e) {
            // Going back to the row is a courtesy: the cursor stays where the switch left it.
            qCInfo(util::lcApp) << "full screen: row not restored:" << e.what();
        }
    }
}

void OptionsCommands::startFullScreen()
{
    // The bars are remembered before they may be hidden, so leaving full screen later shows them
    // as the settings had them.
    rememberBars();
    // fullScreen() reads mbFullScreen, which holds the loaded start state; its mcFullScreen twin
    // is set to match before the bars are hidden.
    if (fullScreen()) {
        menus_.action(QStringLiteral("mcFullScreen"))->setChecked(true);
        setBarChecks(false, false);
    }
    host_.ApplyFullScreen();
}

void OptionsCommands::mXClick()
{
    // On cancel the stored password stays as it was; askPassword is offered the current one.
    if (const auto typed = TFormCommon::askPassword(host_.dialogParent(), archivePassword_))
        archivePassword_ = *typed;
}

QString OptionsCommands::haTimeoutCaption()
{
    return QStringLiteral("Максимальное время HA-распаковки в минутах");
}

QString OptionsCommands::haTimeoutPrompt()
{
    return QStringLiteral("Тайм-аут более 1 минуты:");
}

void OptionsCommands::mOutClick()
{
    // The setting is held in seconds and shown in whole minutes: 90 s shows as 2 and 150 s as 3,
    // since lround rounds halves away from zero.
    qint32& timeout = host_.settings().haTimeout;
    const int minutes = int(std::lround(timeout / 60.0));
    const std::optional<QString> answer =
        util::interaction().inputText(haTimeoutCaption(), haTimeoutPrompt(), QString::number(minutes));
    if (!answer)
        return;
    bool number = false;
    const int typed = answer->trimmed().toInt(&number);
    // Text that is not a number falls back to the minutes shown, so the rounded value gets stored:
    // a stored 90 s with bad input becomes 120 s.
    const int value = number ? typed : minutes;
    // Minutes beyond what the seconds can hold are refused like any other bad value.
    if (value >= 1 && value <= std::numeric_limits<int>::max() / 60)
        timeout = value * 60;
}

void OptionsCommands::mRegistryClick()
{
    if (!removeTraces_)
        return;
    // Once the traces are gone the item stays disabled, which also stops saving the settings.
    if (removeTraces_([this] { host_.repaintWindow(); }))
        menus_.action(QStringLiteral("mRegistry"))->setEnabled(false);
}

} // namespace folianto::app
