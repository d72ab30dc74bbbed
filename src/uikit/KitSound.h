#pragma once
// The kit's sound output: the one place that plays wave files and stops
// them again.
//
// There is one current output for the whole program.  By default it plays
// through an external player when the system has one ("aplay" of the ALSA
// utilities, found on the PATH when the output is first asked for) and is
// silent otherwise.  Play starts a wave file (its complete bytes) and stops
// whatever this output played before; Stop ends it.  Tests and the program
// may install another output.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

class TKitSoundOutput
{
public:
    virtual ~TKitSoundOutput();
    // Starts playing a complete wave file; any sound played before stops.
    virtual void Play(const QByteArray &Wave) = 0;
    // Stops any sound being played; nothing when none is.
    virtual void Stop() = 0;
};

// Plays nothing.
class TKitSilentSoundOutput : public TKitSoundOutput
{
public:
    void Play(const QByteArray &) override {}
    void Stop() override {}
};

// Feeds the wave file to an external player on its standard input; the
// player is started with Arguments (for "aplay": "-q", "-").
class TKitPlayerSoundOutput : public TKitSoundOutput
{
public:
    TKitPlayerSoundOutput(const QString &Program, const QStringList &Arguments);
    ~TKitPlayerSoundOutput() override;
    void Play(const QByteArray &Wave) override;
    void Stop() override;
    bool Playing() const;

private:
    QString program_;
    QStringList arguments_;
    std::unique_ptr<QProcess> process_;
};

// The current output (created on first use as described above).
TKitSoundOutput &KitSoundOutput();
// Installs Output as the current one (nullptr: back to the default) and
// returns the previous one.
std::unique_ptr<TKitSoundOutput> KitSetSoundOutput(std::unique_ptr<TKitSoundOutput> Output);
