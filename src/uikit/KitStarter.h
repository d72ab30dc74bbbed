#pragma once
// The kit's process starter: opens a document, a folder, a web address or an
// e-mail ("mailto:") through the desktop, or starts a program; optionally
// waits for what it started, watches it and reports its end, and can start
// by itself at a set date and time.
//
// How a Command is started (verb smOpen):
// - an address with a scheme ("https://...", "mailto:...", "file:...") goes
//   to the desktop's opener `xdg-open` (found on PATH); the scheme is passed
//   in lower case, so "Mailto:" works too;
// - a folder, and a file that is not a program, go to `xdg-open` as well;
// - a program (an executable file that starts with "#!" or is an ELF binary)
//   is started directly with Parameters split by KitSplitCommandLine (no
//   shell runs, nothing is expanded) in the working folder DefaultDir;
// - a name without "/" is first looked up on PATH; otherwise, like every
//   relative path, it is taken relative to DefaultDir (or to the current
//   folder when DefaultDir is empty).
// Everything is started detached: in its own session, with no input, and it
// outlives the program.  The process kept (ProcessHandle) is the program,
// or the opener for what went through the desktop.
//
// Results keep the desktop's classic numbers: a value above 32 means
// started; KitStartResult names the failures.  smExplore opens the folder
// part of Command; smPrint, smEdit and smProperties have no counterpart on
// this desktop and answer 31 ("no association").  StartOption is kept for
// stored forms but has no effect here: the desktop places the windows.
//
// Typical use:
//     KitStarter1->SetCommand(program);
//     KitStarter1->SetParameters(params);
//     KitStarter1->SetDefaultDir(dir);
//     if (!KitStarter1->Execute())
//         log(KitStarter1->ErrorCode());

#include "uikit/KitComponent.h"

#include <QString>
#include <QStringList>

#include <memory>

class TKitDateTime;
class TKitTimer;

enum TKitStarterOperation : quint8 { smOpen, smPrint, smExplore, smEdit, smProperties };
enum TKitStarterOptions : quint8 {
    soSW_HIDE,
    soSW_MAXIMIZE,
    soSW_MINIMIZE,
    soSW_RESTORE,
    soSW_SHOW,
    soSW_SHOWMAXIMIZED,
    soSW_SHOWMINIMIZED,
    soSW_SHOWMINNOACTIVE,
    soSW_SHOWNA,
    soSW_SHOWNORMAL,
};

// The result numbers of a start.
namespace KitStartResult {
constexpr int OutOfResources = 0;   // the system could not make a process
constexpr int FileNotFound = 2;     // also: an empty Command, an interpreter that is missing
constexpr int PathNotFound = 3;     // a folder of the path, or the working folder, is missing
constexpr int AccessDenied = 5;
constexpr int OutOfMemory = 8;
constexpr int BadFormat = 11;       // an executable file the system cannot run
constexpr int SharingViolation = 26;  // the program file is being written
constexpr int NoAssociation = 31;   // no opener, or a verb this desktop lacks
constexpr int Started = 42;         // any value above 32 means started
} // namespace KitStartResult

// True for a result above 32; every value of 32 or below is a failure.
constexpr bool KitStartSucceeded(int Result) { return Result > 32; }

// Splits a parameter line into arguments as tool lines have always been
// split, the rules of a Windows program's command line: blanks and tabs
// separate; double quotes group ("" is an empty argument, "" inside quotes
// a quote); backslashes are plain characters (so "C:\Tools\x.exe" and
// "/home/me/Bob's files" pass unchanged) except before a double quote:
// 2n backslashes and a quote give n backslashes and the quote groups,
// 2n+1 give n backslashes and a literal quote.  An unclosed quote runs to
// the end of the line.  Nothing is expanded.
QStringList KitSplitCommandLine(const QString &Line);
// The inverse: one argument written so that KitSplitCommandLine gives it
// back whole, whatever it holds (blanks, quotes, backslashes); an argument
// that needs nothing stays as it is, an empty one becomes "".
QString KitQuoteArgument(const QString &Arg);
// The arguments quoted and joined by one blank:
// KitSplitCommandLine(KitJoinCommandLine(args)) == args.
QString KitJoinCommandLine(const QStringList &Args);

class TKitStarter : public TKitCustomComponent
{
    Q_OBJECT
    KIT_CLASS(TKitStarter, TKitCustomComponent)
public:
    explicit TKitStarter(QObject *Owner = nullptr);
    // Closes a kept process handle; a running process goes on by itself.
    ~TKitStarter() override;

    static void DeclareProperties(TKitClassBuilder<TKitStarter> &c);

    TKitStarterOperation StartOperation() const { return operation_; }
    void SetStartOperation(TKitStarterOperation Value) { operation_ = Value; }
    TKitStarterOptions StartOption() const { return option_; }
    void SetStartOption(TKitStarterOptions Value) { option_ = Value; }

    // Command (Index 0), Parameters (1) and DefaultDir (2).
    QString GetString(int Index) const;
    void SetString(int Index, const QString &Value);
    QString Command() const { return GetString(0); }
    void SetCommand(const QString &Value) { SetString(0, Value); }
    QString Parameters() const { return GetString(1); }
    void SetParameters(const QString &Value) { SetString(1, Value); }
    QString DefaultDir() const { return GetString(2); }
    void SetDefaultDir(const QString &Value) { SetString(2, Value); }

    bool AutoStart() const { return autoStart_; }
    // Switches the once-a-second check of StartTime on or off.
    void SetAutoStart(bool Value);
    TKitDateTime *StartTime() const { return startTime_.get(); }
    // Copies Value.
    void SetStartTime(const TKitDateTime *Value);
    bool Wait() const { return wait_; }
    // With Wait, Execute blocks until the started process ends.
    void SetWait(bool Value) { wait_ = Value; }
    bool UseGlobalTimer() const { return useGlobalTimer_; }
    // Moves the starter's timers to the shared pool or off it.
    void SetUseGlobalTimer(bool Value);

    // The result number of the last failed start; 0 until one fails.
    int ErrorCode() const { return errorCode_; }
    // The process id of the last started process while its handle is kept
    // (until the next Execute, the end of the watch or destruction); else 0.
    qint64 ProcessHandle() const { return pid_; }

    // Starts Command.  True when it was started.  A failure sets ErrorCode
    // and calls OnError; OnBeforeStart and OnAfterStart come in any case.
    // With OnFinished assigned, a watch checks every 500 ms whether the
    // process has ended and then calls it.  A second Execute ends the
    // watch of the earlier start (its end is not reported).
    bool Execute();

    // The automatic start: Execute runs when StartTime (to the second) lies
    // after the previous check and not after Now.  The timer calls it once
    // a second with the current time while AutoStart is on.
    void AutoStartCheck(double Now);

    TKitNotifyEvent OnBeforeStart;
    TKitNotifyEvent OnAfterStart;
    TKitNotifyEvent OnFinished;
    // Called with no sender (nullptr).
    TKitNotifyEvent OnError;

private:
    int start();
    int startProgram(const QString &program, const QStringList &args, const QString &dir);
    int openThroughDesktop(const QString &target, const QString &dir);
    void closeHandle();
    void endWatch();
    void watchTick();

    TKitStarterOperation operation_ = smOpen;
    TKitStarterOptions option_ = soSW_SHOW;
    QString strings_[3];
    bool autoStart_ = false;
    std::unique_ptr<TKitDateTime> startTime_;
    bool wait_ = false;
    bool useGlobalTimer_ = false;
    int errorCode_ = 0;
    qint64 pid_ = 0;
    int pidfd_ = -1;
    std::unique_ptr<TKitTimer> autoTimer_;
    std::unique_ptr<TKitTimer> watch_;
    qint64 lastAutoCheck_ = -1;  // StartTime's key of the previous check
};
