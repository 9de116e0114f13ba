#pragma once
// The multi-page dialog `FormTopic`: one window whose pages have hidden tabs, created for one
// command on one page and freed when the command ends. The opener selects the page and sets the
// caption; the command that uses a page adds its controls, its check on "OK" and what it
// prepares when the dialog is shown.
//
// The dialog sizes itself to its pages' layouts when it is shown (never smaller than
// clientSize(), never smaller than what the pages ask for), fixed unless made resizable. Shown,
// it owns the keyboard: its first edit or list takes the focus with its text selected, so
// Escape is Cancel, Return is OK and typing reaches the page.

#include <QDialog>
#include <QHash>
#include <functional>

class QPushButton;
class QTabWidget;

namespace folianto::util {

class TFormTopic : public QDialog {
    Q_OBJECT
public:
    explicit TFormTopic(QWidget* mainWindow = nullptr);
    ~TFormTopic() override;

    // The dialog that exists now, or nullptr (the global reference `FormTopic`).
    static TFormTopic* current();

    // Adds an empty page under its name (`ShCard`, `ShSearch`, ...) and returns it.
    QWidget* addPage(const QString& name);
    QWidget* page(const QString& name) const; // nullptr when there is none
    void selectPage(const QString& name);     // throws std::out_of_range for an unknown page
    QString activePage() const;

    // What "OK" checks on a page before the dialog closes (false keeps it open).
    void setOkCheck(const QString& page, std::function<bool()> check);
    // What a page prepares when the dialog is shown.
    void setShowHandler(const QString& page, std::function<void()> handler);

    QWidget* PanOk() const { return panOk_; }
    QPushButton* BitBtnOk() const { return ok_; }
    QPushButton* BtCancel() const { return cancel_; }
    QTabWidget* pages() const { return pages_; }

    // A resizable dialog can be made larger than what its pages ask for, never smaller.
    void setResizable(bool resizable);
    // The size a resizable dialog opens at, when the page can fit in it; unset: what the page
    // prefers.
    void setPreferredSize(const QSize& size)
    {
        preferredSize_ = size;
        resize(size);
    }

    // The control that takes the focus when the dialog is shown: the active page's first edit
    // or spin box in the focus chain, else its first list or combo box, else its first text;
    // on a page without any, the OK button (Return is OK there, not a button of the page).
    // nullptr when nothing can take the focus.
    QWidget* firstControl() const;

    // The smallest size of a fixed dialog.
    static QSize clientSize() { return {588, 287}; }
    static QString initialCaption(); // "Книга"

    void setVisible(bool visible) override; // sizes itself to the pages before it shows

public Q_SLOTS:
    void accept() override; // "OK": the active page's check first

protected:
    void showEvent(QShowEvent* event) override;  // FormShow
    void hideEvent(QHideEvent* event) override;

private:
    void fitToPages();
    void takeKeyboard();

    QWidget* mainWindow_;
    bool resizable_ = false;
    QSize preferredSize_;
    QTabWidget* pages_;
    QWidget* panOk_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QHash<QString, std::function<bool()>> okChecks_;
    QHash<QString, std::function<void()>> showHandlers_;
};

} // namespace folianto::util
