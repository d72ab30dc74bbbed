#pragma once
// Helpers every test may use (floor 0: the dialog seam, program folder).
// Pages without a window, and the settings and language services of a test:
// tests/editor/PageFixture.h; the main window: tests/shell/FormTest.h.

#include "base/Dialogs.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

class QDialog;

// Installs a dialog responder for its lifetime: every request is recorded,
// answers are taken from a queue (or a default when the queue is empty).
class DialogScript
{
public:
    DialogScript();
    ~DialogScript();

    // Queue answers in the order the dialogs will be asked.
    DialogScript &answer(unsigned button);
    DialogScript &answerText(const QString &text, unsigned button = Dialogs::Ok);
    DialogScript &answerColor(const QColor &color);
    DialogScript &answerFont(const QFont &font);
    // Answer given when the queue is empty (default: Cancel / empty).
    void setDefault(const Dialogs::Answer &a) { default_ = a; }

    const QList<Dialogs::Request> &requests() const { return requests_; }
    QStringList texts() const;
    // The requests of one type (colour dialogs, file dialogs, ...).
    QList<Dialogs::Request> requestsOf(Dialogs::Request::Type type) const;

private:
    std::deque<Dialogs::Answer> queue_;
    QList<Dialogs::Request> requests_;
    Dialogs::Answer default_;
};

// Runs `act` as soon as `dialog` shows as the modal window (watched from the
// event loop), then closes the dialog (reject) if it still shows, so that a
// test never waits on a modal dialog.  It gives up after `timeoutMs`
// without the dialog.
void OnModalDialog(QDialog *dialog, std::function<void()> act, int timeoutMs = 5000);

// A temporary folder that also becomes the program folder for its lifetime.
class TempProgramDir
{
public:
    TempProgramDir();
    ~TempProgramDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const;
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir dir_;
};

// Lets queued events and deferred deletions run.
void settleEvents();

// A file's bytes ("<unreadable>" when it cannot be read), and a file made
// with the bytes, its folder too when missing (true when it was written
// whole).
QByteArray ReadTestFile(const QString &path);
bool WriteTestFile(const QString &path, const QByteArray &bytes);

// For its lifetime the process acts as the plain user "nobody" when it runs
// as root, so that permissions apply; otherwise it changes nothing.  Real and
// effective ids both change (permission checks use either); the saved ones
// stay root's, which is the way back.
class PlainUser
{
public:
    PlainUser();
    ~PlainUser();
    PlainUser(const PlainUser &) = delete;
    PlainUser &operator=(const PlainUser &) = delete;

private:
    bool active_ = false;
};

// Files written beyond `bytes` fail (with EFBIG) for the lifetime: a full
// disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    unsigned long long savedCur_ = 0, savedMax_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

// A test's setup of a settings store: a copy of the record that goes back
// into the store at the end of the statement that changes it, without a
// signal, as the start puts the record read from "Pendrake.ini" there
// (TSettingsStore::load):
//     SetUpSettings(store)->Tabweite = 8;
class SetUpSettings
{
public:
    explicit SetUpSettings(TSettingsStore &store) : store_(store), record_(store.current()) {}
    ~SetUpSettings() { store_.load(record_); }
    SetUpSettings(const SetUpSettings &) = delete;
    SetUpSettings &operator=(const SetUpSettings &) = delete;
    TSettings *operator->() { return &record_; }
    TSettings &operator*() { return record_; }

private:
    TSettingsStore &store_;
    TSettings record_;
};
