/*
 * Plays wave data by piping it to an external player process and keeps one program-wide output.
 * Play stops the previous process, starts a new one, writes the whole wave to its standard input
 * and closes that channel; Stop kills and drops the process. KitSoundOutput builds the default
 * output on first call, and KitSetSoundOutput swaps it.
 */
#include "uikit/KitSound.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

TKitSoundOutput::~TKitSoundOutput() = default;

// ---------------------------------------------------------------------------
// TKitPlayerSoundOutput

TKitPlayerSoundOutput::TKitPlayerSoundOutput(const QString &Program, const QStringList &Arguments)
    : program_(Program), arguments_(Arguments)
{
}

TKitPlayerSoundOutput::~TKitPlayerSoundOutput() { Stop(); }

void TKitPlayerSoundOutput::Play(const QByteArray &Wave)
{
    Stop();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->start(program_, arguments_);
    // If the player has not started within 2000 ms, process_ is dropped and nothing is written, so
    // Playing reports false.
    if (!process_->waitForStarted(2000)) {
        process_.reset();
        return;
    }
    process_->write(Wave);
    // Closing standard input marks the end of the wave data for the player.
    process_->closeWriteChannel();
}

void TKitPlayerSoundOutput::Stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(2000);
    }
    process_.reset();
}

bool TKitPlayerSoundOutput::Playing() const
{
    return process_ && process_->state() != QProcess::NotRunning;
}

// ---------------------------------------------------------------------------
// The current output

namespace {
std::unique_ptr<TKitSoundOutput> &current()
{
    // Stays empty until first use or after KitSetSoundOutput(nullptr); KitSoundOutput then
    // searches for the player again.
    static std::unique_ptr<TKitSoundOutput> output;
    return output;
}

std::unique_ptr<TKitSoundOutput> defaultOutput()
{
    const QString player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (player.isEmpty())
        return std::make_unique<TKitSilentSoundOutput>();
    return std::make_unique<TKitPlayerSoundOutput>(player, QStringList{QStringLiteral("-q"), QStringLiteral("-")});
}
} // namespace

TKitSoundOutput &KitSoundOutput()
{
    if (!current())
        current() = defaultOutput();
    return *current();
}

std::unique_ptr<TKitSoundOutput> KitSetSoundOutput(std::unique_ptr<TKitSoundOutput> Output)
{
    // The caller now owns the old output; destroying a player output stops its sound.
    std::unique_ptr<TKitSoundOutput> previous = std::move(current());
    current() = std::move(Output);
    return previous;
}
