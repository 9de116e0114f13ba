/*
 * Moves a ProgramSettings between the settings store and the program: loadSettings starts from the
 * design values and overlays each value the store holds, and saveSettings writes them back.
 * Loading also repairs the store as it goes. Missing string and font-name values are written with
 * their defaults, legacy values are applied once and deleted, and a `Conf` block supersedes
 * `Config`. Both functions call openKey before any read or write. LoadSettings and SaveSettings
 * wrap them for a SettingsHost, which supplies the design values, applies the result and decides
 * whether saving happens at all.
 */
#include "app/settings/LoadSettings.h"

#include "app/settings/ConfBlock.h"
#include "app/settings/GridCodec.h"
#include "app/settings/SettingsError.h"
#include "app/settings/SettingsList.h"

#include <QDir>
#include <limits>

namespace folianto::settings {

namespace {

// Serves both as the written default of `Ind_Name` and as the replacement when the stored name is
// empty, so an empty index name never reaches the program.
const QString DefaultIndex = QStringLiteral("_BookName");

// A string value, written with `fallback` first when it is missing.
QString stringOrDefault(SettingsStore& store, const QString& name, const QString& fallback)
{
    if (!store.valueExists(name))
        store.writeString(name, fallback);
    // The value is read back even right after writing it, so the result is what the store holds
    // and the next load finds the value present.
    return store.readString(name);
}

// Pairs a store value name with the font member it fills; loading and saving both walk FontNames,
// which keeps the two sides in step.
struct FontName {
    QString value;
    FontSetting ProgramSettings::*font;
};

const FontName FontNames[] = {
    {QStringLiteral("FntNameFast"), &ProgramSettings::fastFont},
    {QStringLiteral("FntNameRich"), &ProgramSettings::richFont},
    {QStringLiteral("FntNameGrid"), &ProgramSettings::gridFont},
    {QStringLiteral("FntNameTitle"), &ProgramSettings::titleFont},
};

// Menu checks that older stores kept as integer values, where any nonzero number means checked.
struct LegacyCheck {
    QString value;
    bool ProgramSettings::*check;
};

const LegacyCheck LegacyChecks[] = {
    {QStringLiteral("mCase"), &ProgramSettings::caseSensitive},
    {QStringLiteral("mConfirm"), &ProgramSettings::confirmClose},
    {QStringLiteral("mConFile"), &ProgramSettings::warnSimilarLink},
    {QStringLiteral("mTestFile"), &ProgramSettings::testFile},
    {QStringLiteral("mShowStatus"), &ProgramSettings::showStatus},
    {QStringLiteral("mFull"), &ProgramSettings::fullScreen},
};

// String lists kept as binary blocks through encodeList and decodeList; an empty list is stored as
// no value at all.
struct StoredList {
    QString value;
    QStringList ProgramSettings::*list;
};

const StoredList Lists[] = {
    {QStringLiteral("FStrExt"), &ProgramSettings::extMask},
    {QStringLiteral("FStrSort"), &ProgramSettings::sortFields},
    {QStringLiteral("FStrFilt"), &ProgramSettings::filterConditions},
};

// The values of older versions: each is applied once and deleted.
void takeLegacyValues(SettingsStore& store, ProgramSettings& s)
{
    // A present value overrides the design check and is deleted so it is applied only once; an
    // absent mFull forces fullScreen off whatever the design says, while the other absent checks
    // keep their design values.
    for (const LegacyCheck& legacy : LegacyChecks) {
        if (store.valueExists(legacy.value)) {
            s.*legacy.check = store.readInteger(legacy.value) != 0;
            store.deleteValue(legacy.value);
        } else if (legacy.check == &ProgramSettings::fullScreen) {
            s.fullScreen = false;
        }
    }

    const QString haOut = QStringLiteral("HAOut");
    if (store.valueExists(haOut)) {
        // Stored in minutes, kept in seconds: 5 becomes 300. The value is widened to 64 bits
        // before multiplying, so the range check sees the true product rather than a wrapped one.
        const qint64 seconds = qint64(store.readInteger(haOut)) * 60;
        // An out-of-range value stops loading with a SettingsError before the value is deleted, so
        // every later load fails the same way until the store changes.
        if (seconds > std::numeric_limits<qint32>::max() || seconds < std::numeric_limits<qint32>::min())
            throw SettingsError(
                QStringLiteral("Значение «HAOut» в настройках слишком велико."));
        s.haTimeout = qint32(seconds);
        store.deleteValue(haOut);
    } else {
        // An absent value means the fixed default, not the design value; the same holds for fscan
        // below.
        s.haTimeout = kDefaultHaTimeout;
    }

    const QString fscan = QStringLiteral("Fscan");
    if (store.valueExists(fscan)) {
        s.fscan = store.readInteger(fscan) != 0;
        store.deleteValue(fscan);
    } else {
        s.fscan = false;
    }
}

// `Conf`, else the older `Config`, else the design values stay.
void takeBlocks(SettingsStore& store, ProgramSettings& s)
{
    const QString conf = QStringLiteral("Conf");
    const QString config = QStringLiteral("Config");
    // When both blocks exist, `Conf` wins and the stale `Config` is removed.
    if (store.valueExists(conf)) {
        decodeConf(store.readBinary(conf), s, conf);
        store.deleteValue(config);
        return;
    }
    if (!store.valueExists(config))
        return;
    const QList<qint32> widths = decodeConfig(store.readBinary(config), s, config);
    // After an older `Config` block, the import options and arc are forced off, whatever the
    // design or decoded values were.
    s.impExt = s.impFolder = s.impPath = s.impDate = s.arc = false;
    // Widths from `Config` reach the columns only when no `Grid` value exists, because a `Grid`
    // block replaces the whole column list later; widths or columns beyond the shorter list are
    // ignored.
    if (!store.valueExists(QStringLiteral("Grid"))) {
        for (qsizetype i = 0; i < widths.size() && i < s.gridColumns.size(); ++i)
            s.gridColumns[i].width = widths[i];
    }
    // Deleted once taken, so the older block is read a single time; saving writes `Conf` instead.
    store.deleteValue(config);
}

// The OPDS server's values; each absent one keeps its default.
void takeOpdsValues(const SettingsStore& store, ProgramSettings& s)
{
    const QString on = QStringLiteral("Opds_On"), port = QStringLiteral("Opds_Port");
    if (store.valueExists(on))
        s.opdsOn = store.readInteger(on) != 0;
    // Ports outside 1 to 65535 keep the default: 0 or 70000 both leave opdsPort as it was.
    if (store.valueExists(port) && store.readInteger(port) > 0 && store.readInteger(port) <= 65535)
        s.opdsPort = store.readInteger(port);
    for (auto [name, value] : {std::pair{QStringLiteral("Opds_Address"), &s.opdsAddress},
                               std::pair{QStringLiteral("Opds_User"), &s.opdsUser},
                               std::pair{QStringLiteral("Opds_Password"), &s.opdsPassword}})
        if (store.valueExists(name))
            *value = store.readString(name);
}

// The reading page's checks, kept apart from `Conf`; each absent one keeps its default.
const QString HyphenationValue = QStringLiteral("Hyphenation");
const QString NightModeValue = QStringLiteral("NightMode");

void takeReadingPageValues(const SettingsStore& store, ProgramSettings& s)
{
    if (store.valueExists(HyphenationValue))
        s.hyphenation = store.readInteger(HyphenationValue) != 0;
    if (store.valueExists(NightModeValue))
        s.nightMode = store.readInteger(NightModeValue) != 0;
}

// An empty list removes the value instead of writing an empty block; loading skips absent and
// empty values alike, so either way the design list stays.
void writeList(SettingsStore& store, const QString& name, const QStringList& entries)
{
    if (entries.isEmpty())
        store.deleteValue(name);
    else
        store.writeBinary(name, encodeList(entries));
}

} // namespace

ProgramSettings loadSettings(SettingsStore& store, const ProgramSettings& design)
{
    // Starting from the design values means everything the store lacks keeps its default.
    ProgramSettings s = design;
    store.openKey();

    s.recentCatalog = stringOrDefault(store, QStringLiteral("Recent_Catalog"), {});
    // Unlike the other strings, `Recent_Dir` falls back to the design folder rather than to an
    // empty string.
    s.recentDir = stringOrDefault(store, QStringLiteral("Recent_Dir"), design.recentDir);
    if (!s.recentDir.isEmpty())
        QDir::setCurrent(s.recentDir); // a folder that has gone is no reason to stop

    s.substPath = stringOrDefault(store, QStringLiteral("Subst_Path"), {});
    s.externalProgram = stringOrDefault(store, QStringLiteral("FProg"), {});
    s.alarmFile = stringOrDefault(store, QStringLiteral("FAlarm"), {});

    s.indexName = stringOrDefault(store, QStringLiteral("Ind_Name"), DefaultIndex);
    // An existing but empty `Ind_Name` is replaced only in memory; the store keeps the empty
    // string.
    if (s.indexName.isEmpty())
        s.indexName = DefaultIndex;

    // Missing names are written first and all names are then read back, so each font name in s is
    // exactly the stored one.
    for (const FontName& f : FontNames) {
        if (!store.valueExists(f.value))
            store.writeString(f.value, (design.*f.font).name);
    }
    for (const FontName& f : FontNames)
        (s.*f.font).name = store.readString(f.value);

    s.defaultAuthor = stringOrDefault(store, QStringLiteral("FDef_Author"), {});
    s.defaultTopic = stringOrDefault(store, QStringLiteral("FDef_Topic"), {});
    // Kept apart from the `Conf` block, whose layout older stores share; absent means on.
    const QString fb2Desc = QStringLiteral("ChFb2Desc");
    s.fb2Description = !store.valueExists(fb2Desc) || store.readInteger(fb2Desc) != 0;

    // The text search's conversion of Word and HTML: a value of its own, absent means off.
    const QString searchConvert = QStringLiteral("SearchConvert");
    s.searchConvert = store.valueExists(searchConvert) && store.readInteger(searchConvert) != 0;

    takeOpdsValues(store, s);
    takeReadingPageValues(store, s);
    takeLegacyValues(store, s);
    // Only the presence of `Properties` matters; its value is never read, and saving never writes
    // it.
    s.propertiesOffered = store.valueExists(QStringLiteral("Properties"));
    // The blocks decode into the partly filled s, so any member they set replaces what the earlier
    // steps put there.
    takeBlocks(store, s);

    const QString grid = QStringLiteral("Grid");
    if (store.valueExists(grid)) {
        const QByteArray bytes = store.readBinary(grid);
        // An empty block keeps the current columns; a block that decodeGrid rejects falls back to
        // the design columns.
        if (!bytes.isEmpty())
            s.gridColumns = decodeGrid(bytes).value_or(design.gridColumns);
    }

    for (const StoredList& list : Lists) {
        if (!store.valueExists(list.value))
            continue;
        const QByteArray bytes = store.readBinary(list.value);
        // An empty block leaves the design list in place, just as an absent value does.
        if (!bytes.isEmpty())
            s.*list.list = decodeList(bytes);
    }
    return s;
}

void saveSettings(SettingsStore& store, const ProgramSettings& s)
{
    store.openKey();
    // Only the newer `Conf` block is written; the legacy values deleted on load are never written
    // back.
    store.writeBinary(QStringLiteral("Conf"), encodeConf(s));
    store.writeString(QStringLiteral("Recent_Catalog"), s.recentCatalog);
    store.writeString(QStringLiteral("Recent_Dir"), s.recentDir);
    store.writeString(QStringLiteral("Subst_Path"), s.substPath);
    store.writeString(QStringLiteral("Ind_Name"), s.indexName);
    store.writeString(QStringLiteral("FProg"), s.externalProgram);
    store.writeString(QStringLiteral("FAlarm"), s.alarmFile);
    for (const FontName& f : FontNames)
        store.writeString(f.value, (s.*f.font).name);
    store.writeString(QStringLiteral("FDef_Author"), s.defaultAuthor);
    store.writeString(QStringLiteral("FDef_Topic"), s.defaultTopic);
    store.writeInteger(QStringLiteral("ChFb2Desc"), s.fb2Description ? 1 : 0);
    store.writeInteger(HyphenationValue, s.hyphenation ? 1 : 0);
    store.writeInteger(NightModeValue, s.nightMode ? 1 : 0);
    store.writeInteger(QStringLiteral("SearchConvert"), s.searchConvert ? 1 : 0);
    store.writeInteger(QStringLiteral("Opds_On"), s.opdsOn ? 1 : 0);
    store.writeInteger(QStringLiteral("Opds_Port"), s.opdsPort);
    store.writeString(QStringLiteral("Opds_Address"), s.opdsAddress);
    store.writeString(QStringLiteral("Opds_User"), s.opdsUser);
    store.writeString(QStringLiteral("Opds_Password"), s.opdsPassword);
    const QByteArray grid = encodeGrid(s.gridColumns);
    // An empty encoding leaves any stored `Grid` value untouched rather than clearing it.
    if (!grid.isEmpty())
        store.writeBinary(QStringLiteral("Grid"), grid);
    for (const StoredList& list : Lists)
        writeList(store, list.value, s.*list.list);
}

QString LoadSettings(SettingsStore& store, SettingsHost& host)
{
    const ProgramSettings s = loadSettings(store, host.designSettings());
    host.applySettings(s);
    // The stored `Recent_Catalog`, which is empty when the store had none.
    return s.recentCatalog;
}

void SaveSettings(SettingsStore& store, const SettingsHost& host)
{
    // With saving off nothing is written, and the key is not even opened.
    if (!host.savingEnabled())
        return;
    ProgramSettings s = host.currentSettings();
    // The current working directory, not the loaded `Recent_Dir`, is saved in native separators,
    // so a folder change during the session carries over and becomes current again on the next
    // load.
    s.recentDir = QDir::toNativeSeparators(QDir::currentPath());
    saveSettings(store, s);
}

} // namespace folianto::settings
