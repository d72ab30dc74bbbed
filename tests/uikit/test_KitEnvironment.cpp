/*
 * Registers one gtest global environment. Before any test runs, it points
 * PENDRAKE_KIT_INSTANCE_LOCK at a file in a fresh temporary folder and then creates the
 * application object. After all tests it destroys the application and then the folder. LockPath
 * hands the lock file's path to tests.
 */
#include "KitTestEnvironment.h"

#include "uikit/KitApplication.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {
class KitEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        dir_ = std::make_unique<QTemporaryDir>();
        path_ = dir_->filePath(QStringLiteral("kit.lock")).toLocal8Bit();
        // The variable is set before TKitApplication is constructed.
        qputenv("PENDRAKE_KIT_INSTANCE_LOCK", path_);
        app_ = std::make_unique<TKitApplication>();
    }
    void TearDown() override
    {
        app_.reset();
        dir_.reset();
    }
    static QByteArray path_;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TKitApplication> app_;
};

QByteArray KitEnvironment::path_;

// AddGlobalTestEnvironment takes ownership of the new environment. The constant exists only to run
// the registration during static initialisation.
[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new KitEnvironment);
} // namespace

const char *KitTestEnvironment::LockPath() { return KitEnvironment::path_.constData(); }
