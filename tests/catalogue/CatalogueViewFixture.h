/*
 * These fixtures test the catalogue view's commands. open() writes rows to a file and opens it
 * through the Catalogue. A DatasetModel shows that catalogue's dataset in a QTableView styled by
 * installGridLook. CatalogueViewCommands works over the grid, three checkable filter actions and a
 * topic cache on a combo box, and reports to FakeViewHost. Tests act through click() and
 * selectColumn(), then check the results through titles() and current(). Members are built in
 * declaration order, so the model, the grid look and the commands are all attached to the one
 * dataset before any file is opened.
 */
#pragma once
// The catalogue view's commands over a real catalogue file: a grid on the catalogue's model,
// the three filter items and the topic combo, with a window stand-in that records what the
// commands ask of it.

#include "FakeCatalogueHost.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueRecord.h"
#include "catalogue/CatalogueViewCommands.h"
#include "catalogue/CatalogueViewHost.h"
#include "catalogue/GridLook.h"
#include "catalogue/TopicCache.h"
#include "engines/table/DatasetModel.h"
#include "support/CatalogueRows.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QTableView>
#include <gtest/gtest.h>
#include <vector>

namespace folianto::test {

// Fields left out stay an empty string or a null QVariant, and open() passes them to setValue
// unchanged.
struct ViewRow {
    QString title;
    QString author = {};
    QString topic = {};
    QVariant size = {};
    QVariant percent = {};
};

// The sort name, the sort and filter lists and the guard are plain public fields, so tests can
// preset or inspect them. Nothing here clears the guard once it is armed.
class FakeViewHost : public RecordingCommandHost<catalogue::CatalogueViewHost> {
public:
    QString rememberedSort() const override { return indName; }
    void setRememberedSort(const QString& name) override { indName = name; }
    QStringList sortFields() const override { return sortList; }
    QStringList filterConditions() const override { return filterList; }
    bool titleClickGuard() const override { return guard; }
    void armTitleClickGuard() override { guard = true; }

    QString indName = QStringLiteral("_BookName");
    QStringList sortList, filterList;
    bool guard = false;
};

class CatalogueViewTest : public ::testing::Test {
protected:
    void open(const std::vector<ViewRow>& rows)
    {
        namespace f = catalogue::field;
        // Each call builds a new table, saves it as view.bon and opens it. The ASSERT leaves only
        // this helper, so the calling test runs on unless it checks for itself.
        table::Dataset file;
        newCatalogueTable(file);
        appendCatalogueRows(file, rows, [](table::Dataset& row, const ViewRow& r) {
            row.setValue(f::BookName, r.title);
            row.setValue(f::Author, r.author);
            row.setValue(f::Topic, r.topic);
            row.setValue(f::Size, r.size);
            row.setValue(f::Percent, r.percent);
        });
        const QString path = dir.file(QStringLiteral("view.bon"));
        file.saveToFile(path);
        cat.OpenCatalogue(path);
        ASSERT_TRUE(cat.isOpen());
    }
    table::Dataset& ds() { return cat.Ds(); }
    QString current(const QString& field = catalogue::field::BookName) { return ds().asString(field); }
    // The titles the view shows, in its order.
    QStringList titles()
    {
        QStringList out;
        // Column 0 is read as the title column.
        for (int r = 0; r < model.rowCount(); ++r)
            out.append(model.index(r, 0).data().toString());
        return out;
    }
    // Puts the grid's current cell on the column of the field in the cursor's row.
    void selectColumn(const QString& field)
    {
        // recNo counts from 1 and model rows from 0, hence the -1. The column comes from the
        // field's index, which assumes the model's columns follow the dataset's field order.
        grid.setCurrentIndex(model.index(ds().recNo() - 1, ds().fieldIndex(field)));
    }
    static QAction* item(const char* name, int tag)
    {
        // All three actions share the same text. They are told apart by object name, and by the
        // "tag" property (0, 1 and 0).
        auto* a = new QAction(QStringLiteral("&Фильтр"));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setProperty("tag", tag);
        return a;
    }

    TempDir dir;
    ScriptedInteraction ui;
    InstalledInteraction installed{ui};
    FakeCatalogueHost catalogueHost;
    catalogue::Catalogue cat{catalogueHost};
    FakeViewHost host;
    QTableView grid;
    table::DatasetModel model{cat.Ds()};
    // This initializer exists only for its side effects. The grid-look lambda reads `fileCheck`
    // each time it is called, so a test can change that flag afterwards.
    bool gridReady = [this] {
        model.setHeaderTitles(catalogue::catalogueColumnTitles());
        grid.setModel(&model);
        catalogue::installGridLook(grid, cat.Ds(), [this] { return fileCheck; });
        return true;
    }();
    bool fileCheck = false;
    // The actions have no parent, so unique_ptr owns them. They are declared before `commands`,
    // which takes references to them.
    std::unique_ptr<QAction> mpFilter{item("mpFilter", 0)}, mpFiltGroup{item("mpFiltGroup", 1)},
        mFilter{item("mFilter", 0)};
    QComboBox cb;
    catalogue::TopicCache topicCache{cb};
    catalogue::CatalogueViewCommands commands{
        cat, catalogue::CatalogueViewControls{grid, {*mpFilter, *mpFiltGroup, *mFilter}, topicCache}, host};

    // Triggers a filter item as a click does: Qt inverts its check first.
    void click(QAction& a)
    {
        // The check flips before the handler runs, so the handler sees the state after the click,
        // as it would in the application.
        a.setChecked(!a.isChecked());
        catalogue::FilterCommands& filter = commands.filter();
        if (&a == mpFiltGroup.get())
            filter.mpFiltGroupClick();
        else if (&a == mFilter.get())
            filter.mFilterClick();
        else
            filter.mpFilterClick();
    }
};

} // namespace folianto::test
