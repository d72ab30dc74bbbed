#pragma once
// The keystroke macro recorder of a page: one per page, attached to the
// page's editor as its child `SynMacro`.  Shift+F11 starts and stops
// recording, Shift+F12 plays the recorded keystrokes back at the caret.
// The macro lives in memory only and goes with its page.

#include <Qsci/qscimacro.h>

class TEd_Child;

class TSynMacroRecorder : public QsciMacro
{
public:
    enum State { Stopped, Recording, Playing };

    explicit TSynMacroRecorder(TEd_Child *page);

    State state() const { return state_; }
    bool isEmpty() const { return empty_; }

    // Recording on when stopped, off when recording.
    void toggleRecording();
    void startRecording() override;
    void endRecording() override;
    // Plays the macro into the page's editor; a page whose text changed is
    // marked modified and its caret line's gutter marks are refreshed, as
    // after typing.  Nothing while recording.
    void play() override;

    // Handles the recorder's own keys; true when the key was one of them.
    bool handleKey(int qtKey, Qt::KeyboardModifiers mods);

    // The page's recorder, or nullptr.
    static TSynMacroRecorder *of(const TEd_Child *page);

private:
    TEd_Child *page_;
    State state_ = Stopped;
    bool empty_ = true;
};
