/*
 * Builds the user guide from the HTML fragments in the :/help resource folder and shows it in a
 * page dialog, beside the About box. guideFragments lists the fragment paths in name order.
 * userGuide joins their contents inside one html body, and mDescriptionClick hands that text to
 * GuideSheet through util::runPageDialog.
 */
#include "app/help/HelpCommands.h"

#include "app/TFormCommon.h"
#include "util/CommandHost.h"
#include "util/Interaction.h"
#include "util/PageDialog.h"
#include "util/TFormTopic.h"

#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace folianto::app {

QString HelpCommands::caption() { return QStringLiteral("Описание..."); }

QStringList HelpCommands::guideFragments()
{
    const QDir folder(QStringLiteral(":/help"));
    QStringList paths;
    // The files are sorted by name, so the fragment names decide the order of the guide's
    // sections.
    for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        paths.append(folder.filePath(name));
    return paths;
}

QString HelpCommands::userGuide()
{
    QString html = QStringLiteral("<html><body>");
    for (const QString& path : guideFragments()) {
        QFile fragment(path);
        // A fragment that fails to open is skipped, and the rest of the guide is still shown.
        if (fragment.open(QIODevice::ReadOnly))
            html += QString::fromUtf8(fragment.readAll());
    }
    return html + QStringLiteral("</body></html>");
}

namespace {

// The guide on page `ShAbout`, run by util::runPageDialog: read only, nothing to give back;
// Escape or the window's button closes it.
class GuideSheet {
public:
    struct Values {};
    static constexpr bool resizable = true;

    GuideSheet(QWidget* sheet, const QString& html)
    {
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* memo = new QTextBrowser(sheet);
        memo->setObjectName(QStringLiteral("M"));
        // Links are not followed, so clicking one leaves the guide where it is.
        memo->setOpenLinks(false);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHtml(html);
        layout->addWidget(memo);
        // The OK panel is hidden and the size set only when the sheet's window is a TFormTopic.
        if (auto* dialog = qobject_cast<util::TFormTopic*>(sheet->window())) {
            dialog->PanOk()->hide();
            dialog->setPreferredSize({HelpCommands::kWidth, 480});
        }
    }
    static QString name() { return QStringLiteral("ShAbout"); }
    static QString caption() { return HelpCommands::caption(); }
    // Values is empty, so there is nothing to load into the sheet or to give back.
    void setValues(const Values&) {}
    Values values() const { return {}; }
};

} // namespace

void HelpCommands::mDescriptionClick()
{
    util::runPageDialog<GuideSheet>(host_.dialogParent(), {}, userGuide());
}

void HelpCommands::mAboutClick()
{
    TFormCommon::showAbout(host_.dialogParent());
}

} // namespace folianto::app
