/*
 * Redirects the user-scope INI path of QSettings, first to a folder for the whole run and then,
 * while a TSettingsFolder lives, to that object's own. The path is global to the process, so two
 * such objects should not overlap.
 */
#include "SettingsSandbox.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace {

void PointSettingsAt(const QString& folder) {
    // Affects only QSettings objects created afterwards.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// The run's own folder, in place before the first test starts.
class TSandbox : public ::testing::Environment {
public:
    void SetUp() override {
        FDir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(FDir->isValid());
        PointSettingsAt(FDir->path());
    }
    void TearDown() override { FDir.reset(); }
    QString Path() const { return FDir->path(); }

private:
    std::unique_ptr<QTemporaryDir> FDir;
};

// Registered during static initialisation, before main runs the tests. GoogleTest owns and deletes
// the object.
TSandbox* const Sandbox = static_cast<TSandbox*>(::testing::AddGlobalTestEnvironment(new TSandbox));

} // namespace

TSettingsFolder::TSettingsFolder() {
    PointSettingsAt(FDir.path());
}

TSettingsFolder::~TSettingsFolder() {
    // Runs before FDir removes its folder, so the path never points at a deleted one.
    PointSettingsAt(Sandbox->Path());
}

QString TSettingsFolder::FileName() const {
    return QDir(FDir.path()).filePath(QStringLiteral("Tamrix.ini"));
}

void TSettingsFolder::Write(const QString& lines) const {
    QFile file(FileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("[General]\n" + lines).toUtf8());
}

QString TSettingsFolder::Read() const {
    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}
