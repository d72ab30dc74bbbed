#pragma once
// The FTP dialog built offscreen for one test, with a fake main window and
// a real server; settings and the dialog seam are the test's own.

#include "FakeFtpHost.h"
#include "FtpTestServer.h"
#include "TestSupport.h"
#include "ftp/TFTPForm.h"
#include "base/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

// Lets queued events run until `done` holds or the time is up.
template <typename F>
inline bool waitFor(F done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class FtpFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startServer(FtpTestServer::Options());
        form_ = std::make_unique<TFTPForm>(store_, nullptr, &host_);
        form_->show();
        fillLogin(*server_);
    }

    void TearDown() override
    {
        form_.reset();
    }

    void startServer(const FtpTestServer::Options &o)
    {
        server_ = std::make_unique<FtpTestServer>(o);
        ASSERT_TRUE(server_->error().isEmpty()) << server_->error().toStdString();
        PointSettingsAt(*setUpSettings(), *server_);
    }

    void fillLogin(const FtpTestServer &s)
    {
        form_->Host->setText(s.host());
        form_->Port->setValue(s.port());
        form_->Username->setText(FtpTestServer::User);
        form_->Passwort->setText(FtpTestServer::Password);
    }

    void connectForm()
    {
        form_->Connect->click();
        ASSERT_TRUE(form_->IdFTP1.isConnected()) << redLines(form_->Log).join(QLatin1Char('\n')).toStdString();
    }

    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < form_->ListView1->rowCount(); ++r)
            out << form_->ListView1->item(r, c)->text();
        return out;
    }

    void select(const QString &caption)
    {
        const int r = int(column(0).indexOf(caption));
        ASSERT_GE(r, 0) << caption.toStdString() << " not in " << column(0).join(QLatin1Char('|')).toStdString();
        form_->ListView1->selectRow(r);
    }

    void doubleClick(const QString &caption)
    {
        select(caption);
        form_->ListView1Click();
        form_->ListView1DblClick();
    }

    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &c : server_->commands())
            n += c.startsWith(prefix) ? 1 : 0;
        return n;
    }

    QString transit() const { return QDir(host_.dir.path()).filePath(QStringLiteral("Temp.bak")); }

    // The test's own settings, made with the defaults.
    TSettingsStore store_;
    const TSettings &settings() const { return store_.current(); }
    // Changes the record for the test, as if read from "Pendrake.ini".
    SetUpSettings setUpSettings() { return SetUpSettings(store_); }
    std::unique_ptr<FtpTestServer> server_;
    FakeFtpHost host_;
    DialogScript dialogs_;
    std::unique_ptr<TFTPForm> form_;
};

