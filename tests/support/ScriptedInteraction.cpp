#include "support/ScriptedInteraction.h"

#include "util/QtInteraction.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace folianto::test {

// Gives each kind the noun phrase used in failure messages; the "prompt" fallback is reached only
// for a value outside the enumerators.
const char* kindName(ScriptedInteraction::Kind kind)
{
    using K = ScriptedInteraction::Kind;
    switch (kind) {
    case K::Message: return "message";
    case K::Question: return "question";
    case K::Input: return "input box";
    case K::OpenFile: return "open dialog";
    case K::OpenFiles: return "multiple open dialog";
    case K::SaveFile: return "save dialog";
    case K::Folder: return "folder dialog";
    case K::Font: return "font dialog";
    case K::Color: return "colour dialog";
    case K::Dialog: return "dialog";
    }
    return "prompt";
}

namespace {

// Quotes the text so that an empty string or trailing spaces stay visible in gtest output.
std::string show(const QString& text)
{
    return QString(QLatin1Char('"') + text + QLatin1Char('"')).toStdString();
}

} // namespace

// Checking here makes a test fail for unconsumed expectations even when it never calls
// verifyAllConsumed itself.
ScriptedInteraction::~ScriptedInteraction()
{
    verifyAllConsumed();
}

void ScriptedInteraction::verifyAllConsumed()
{
    // Each leftover expectation is reported on its own. The queue is then cleared, so an explicit
    // call followed by the destructor reports each one only once.
    for (const Expectation& e : queue_)
        ADD_FAILURE() << "expected " << kindName(e.kind) << ' ' << show(e.text)
                      << " was never shown";
    queue_.clear();
}

QStringList ScriptedInteraction::promptTexts() const
{
    QStringList texts;
    for (const Prompt& p : prompts_)
        texts << p.text;
    return texts;
}

ScriptedInteraction& ScriptedInteraction::push(Expectation e)
{
    queue_.push_back(std::move(e));
    return *this;
}

std::optional<ScriptedInteraction::Expectation> ScriptedInteraction::take(const Prompt& prompt)
{
    // The prompt is recorded before any check, so prompts() also holds prompts that were
    // unexpected or mismatched.
    prompts_.push_back(prompt);
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(prompt.kind) << ' ' << show(prompt.text);
        return std::nullopt;
    }
    // The front expectation is consumed even when its kind differs, so later prompts are matched
    // against the entries after it.
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    if (e.kind != prompt.kind) {
        ADD_FAILURE() << "expected " << kindName(e.kind) << ' ' << show(e.text) << ", got "
                      << kindName(prompt.kind) << ' ' << show(prompt.text);
        return std::nullopt;
    }
    // A text mismatch fails the test but still returns the expectation, so the scripted answer is
    // given and the run goes on.
    if (e.text != prompt.text)
        ADD_FAILURE() << kindName(prompt.kind) << " text differs:\n  expected " << show(e.text)
                      << "\n  actual   " << show(prompt.text);
    // Only input boxes compare captions; file and folder dialogs carry their caption in `text`
    // instead.
    if (e.kind == Kind::Input && e.caption != prompt.caption)
        ADD_FAILURE() << "input box caption differs: expected " << show(e.caption) << ", actual "
                      << show(prompt.caption);
    if (e.initial && *e.initial != prompt.initial)
        ADD_FAILURE() << "input box prefill differs: expected " << show(*e.initial)
                      << ", actual " << show(prompt.initial);
    // Compared only when both sides set it. message() and ask() always set it, so in practice it
    // is checked when the expectation sets it.
    if (e.messageKind && prompt.messageKind && *e.messageKind != *prompt.messageKind)
        ADD_FAILURE() << kindName(prompt.kind) << ' ' << show(prompt.text)
                      << " has another message kind than expected";
    if (e.question && prompt.question && *e.question != *prompt.question)
        ADD_FAILURE() << "question " << show(prompt.text) << " has other buttons than expected";
    return e;
}

ScriptedInteraction& ScriptedInteraction::expectMessage(const QString& text,
                                                        std::optional<MessageKind> kind)
{
    Expectation e(Kind::Message, text);
    e.messageKind = kind;
    return push(std::move(e));
}

ScriptedInteraction& ScriptedInteraction::expectQuestion(const QString& text, Answer answer,
                                                         std::optional<Question> question)
{
    Expectation e(Kind::Question, text);
    e.answer = answer;
    e.question = question;
    return push(std::move(e));
}

ScriptedInteraction& ScriptedInteraction::expectInput(const QString& caption,
                                                      const QString& prompt,
                                                      std::optional<QString> answer,
                                                      std::optional<QString> initial)
{
    // Puts the prompt in `text` and the caption in `caption`, the same layout inputText() gives
    // its Prompt, so take() compares like with like.
    Expectation e(Kind::Input, prompt, caption);
    e.textAnswer = std::move(answer);
    e.initial = std::move(initial);
    return push(std::move(e));
}

ScriptedInteraction& ScriptedInteraction::expectOpenFile(const QString& caption,
                                                         const QString& answer)
{
    Expectation e(Kind::OpenFile, caption);
    e.textAnswer = answer;
    return push(std::move(e));
}

ScriptedInteraction& ScriptedInteraction::expectOpenFiles(const QString& caption,
                                                          const QStringList& answer)
{
    Expectation e(Kind::OpenFiles, caption);
    e.listAnswer = answer;
    return push(std::move(e));
}

ScriptedInteraction& ScriptedInteraction::expectSaveFile(const QString& caption,
                                                         const QString& answer, int filterNumber)
{
    Expectation e(Kind::SaveFile, caption);
    e.textAnswer = answer;
    e.filterNumber = filterNumber;
    return push(std::move(e));
}

ScriptedInteraction& ScriptedInteraction::expectFolder(const QString& caption,
                                                       const QString& answer)
{
    Expectation e(Kind::Folder, caption);
    e.textAnswer = answer;
    return push(std::move(e));
}

ScriptedInteraction& ScriptedInteraction::expectFont(std::optional<QFont> answer)
{
    Expectation e(Kind::Font);
    e.font = std::move(answer);
    return push(std::move(e));
}

ScriptedInteraction& ScriptedInteraction::expectColor(std::optional<QColor> answer)
{
    Expectation e(Kind::Color);
    e.color = std::move(answer);
    return push(std::move(e));
}

ScriptedInteraction& ScriptedInteraction::expectDialog(const QString& title, DialogFiller filler,
                                                       int result)
{
    Expectation e(Kind::Dialog, title);
    e.filler = std::move(filler);
    e.dialogResult = result;
    return push(std::move(e));
}

ScriptedInteraction& ScriptedInteraction::expectModalDialog(const QString& title, DialogFiller whileShown)
{
    Expectation e(Kind::Dialog, title);
    e.filler = std::move(whileShown);
    e.modal = true;
    return push(std::move(e));
}

void ScriptedInteraction::message(const QString& text, MessageKind kind)
{
    Prompt p(Kind::Message, text);
    p.messageKind = kind;
    take(p);
}

Answer ScriptedInteraction::ask(const QString& text, Question question, MessageKind kind)
{
    Prompt p(Kind::Question, text);
    p.messageKind = kind;
    p.question = question;
    const auto e = take(p);
    // With no fitting expectation the answer is a refusal: No for a yes/no question, Cancel for
    // any other.
    if (!e)
        return question == Question::YesNo ? Answer::No : Answer::Cancel;
    return e->answer;
}

std::optional<QString> ScriptedInteraction::inputText(const QString& caption,
                                                      const QString& prompt,
                                                      const QString& initial)
{
    Prompt p(Kind::Input, prompt, caption, initial);
    const auto e = take(p);
    return e ? e->textAnswer : std::nullopt;
}

QString ScriptedInteraction::openFileName(const util::FileDialogRequest& r)
{
    // The dialog's start folder goes into `initial`, and the whole request is kept for tests that
    // inspect it.
    Prompt p(Kind::OpenFile, r.caption, {}, r.directory);
    p.request = r;
    const auto e = take(p);
    return e ? e->textAnswer.value_or(QString()) : QString();
}

QStringList ScriptedInteraction::openFileNames(const util::FileDialogRequest& r)
{
    Prompt p(Kind::OpenFiles, r.caption, {}, r.directory);
    p.request = r;
    const auto e = take(p);
    return e ? e->listAnswer : QStringList();
}

QString ScriptedInteraction::saveFileName(const util::FileDialogRequest& r)
{
    return saveFileChoice(r).path;
}

util::FileChoice ScriptedInteraction::saveFileChoice(const util::FileDialogRequest& r)
{
    Prompt p(Kind::SaveFile, r.caption, {}, r.directory);
    p.request = r;
    const auto e = take(p);
    const QString path = e ? e->textAnswer.value_or(QString()) : QString();
    // An empty or missing path yields a default FileChoice, so the scripted filter number counts
    // only when a path is chosen. When the path is not empty, `e` is known to be set.
    if (path.isEmpty())
        return {};
    return {path, e->filterNumber};
}

QString ScriptedInteraction::folderName(const QString& caption, const QString& directory)
{
    Prompt p(Kind::Folder, caption, {}, directory);
    const auto e = take(p);
    return e ? e->textAnswer.value_or(QString()) : QString();
}

std::optional<QFont> ScriptedInteraction::chooseFont(const QFont& initial)
{
    // The initial font and colour are not recorded, so tests cannot check them through prompts().
    const auto e = take(Prompt(Kind::Font));
    return e ? e->font : std::nullopt;
}

std::optional<QColor> ScriptedInteraction::chooseColor(const QColor& initial)
{
    const auto e = take(Prompt(Kind::Color));
    return e ? e->color : std::nullopt;
}

int ScriptedInteraction::runDialog(QDialog& dialog)
{
    const auto e = take(Prompt(Kind::Dialog, dialog.windowTitle()));
    if (!e)
        return QDialog::Rejected;
    // Modal expectations ignore `dialogResult`; the dialog's own closing decides the result.
    if (e->modal)
        return runModal(dialog, e->filler);
    std::optional<int> finished;
    // The connection catches `finished` whether the filler closed the dialog (for example by
    // clicking OK) or the accept()/reject() below did. It is cut before returning because the
    // lambda refers to a local.
    const auto connection =
        QObject::connect(&dialog, &QDialog::finished, [&finished](int r) { finished = r; });
    if (e->filler)
        e->filler(dialog);
    if (!finished) {
        if (e->dialogResult == QDialog::Accepted)
            dialog.accept();
        else
            dialog.reject();
    }
    QObject::disconnect(connection);
    // Still unset only when the dialog did not emit `finished` even after accept()/reject().
    if (!finished) {
        ADD_FAILURE() << "dialog " << show(dialog.windowTitle()) << " did not close";
        return QDialog::Rejected;
    }
    return *finished;
}

int ScriptedInteraction::runModal(QDialog& dialog, const DialogFiller& whileShown)
{
    // The timer fires once the real dialog's event loop is running, so `whileShown` acts on a
    // shown dialog. With `&dialog` as context, it is dropped if the dialog is destroyed first.
    // `whileShown` is copied into the lambda.
    QTimer::singleShot(0, &dialog, [&dialog, whileShown] {
        // Active for the application, not only for the platform: the keys go where it says.
        if (!QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }))
            ADD_FAILURE() << "dialog " << show(dialog.windowTitle()) << " never became active";
        if (whileShown)
            whileShown(dialog);
        // Rejecting here lets the real runDialog return instead of waiting forever on a dialog
        // nobody closed.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "dialog " << show(dialog.windowTitle()) << " is still open";
            dialog.reject();
        }
    });
    return util::qtInteraction().runDialog(dialog);
}

// The current interaction is saved before the swap and put back by the destructor, so nested
// installs unwind in reverse order.
InstalledInteraction::InstalledInteraction(util::Interaction& instance)
    : previous_(&util::interaction())
{
    util::setInteraction(&instance);
}

InstalledInteraction::~InstalledInteraction()
{
    util::setInteraction(previous_);
}

} // namespace folianto::test
