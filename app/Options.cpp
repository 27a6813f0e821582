#include "Options.h"

#include "ProgramFiles.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <limits>
#include <memory>
#include <optional>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

TOptions* AppOptions = nullptr;

namespace {

#ifdef Q_OS_WIN
const QString RegistryKey = QStringLiteral("HKEY_CURRENT_USER\\Tamrix");

std::unique_ptr<QSettings> OpenSettings() {
    return std::make_unique<QSettings>(RegistryKey, QSettings::NativeFormat);
}

// Creates the key if it is missing; true when it had to be created (or cannot be), the first run.
bool CreateStore(const QSettings&) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Tamrix", 0, nullptr, 0, KEY_READ, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return true;
    RegCloseKey(key);
    return disposition == REG_CREATED_NEW_KEY;
}

// A registry write reports its failure in the status.
bool Synced(QSettings& settings) {
    settings.sync();
    return settings.status() == QSettings::NoError;
}
#else
// Where the INI file lives, found without opening it: QSettings reads its file as soon as it is
// built, and reading a FIFO in the file's place would wait for ever. A store of a name that never
// exists shows the folder that QSettings uses for ours (a folder set with setPath included).
QString IniFileName() {
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope,
                          QStringLiteral("Tamrix folder probe"));
    return QFileInfo(probe.fileName()).absolutePath() + QStringLiteral("/Tamrix.ini");
}

// The store, or none when something other than a regular file is in its place (a FIFO, a device,
// a folder): that is neither read nor replaced.
std::unique_ptr<QSettings> OpenSettings() {
    const QString fileName = IniFileName();
    if (!MayReplace(fileName))
        return nullptr;
    return std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

// Creates the file, empty, if it is missing; true when it had to be created (or cannot be read).
// An existing file is never emptied.
bool CreateStore(const QSettings& settings) {
    const QFileInfo file(settings.fileName());
    if (file.isFile() && file.isReadable())
        return false;
    if (!file.exists() && QDir().mkpath(file.absolutePath())) {
        QFile empty(file.absoluteFilePath());
        // A failure leaves the defaults, as it should.
        (void)empty.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    return true;
}

// The file that holds the settings now, or none.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const QString& fileName) {
    struct stat info {};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return std::nullopt;
    return std::pair{info.st_dev, info.st_ino};
}

// QSettings writes a new file and renames it over the old one, so a write that fails leaves the
// old file whole and sets the status to AccessError. But the status keeps only its first error:
// after a FormatError (an old file it could not parse) a failed write goes unreported. Then only
// a new file in the old one's place shows that the settings arrived.
bool Synced(QSettings& settings) {
    const auto before = FileIdentity(settings.fileName());
    settings.sync();
    switch (settings.status()) {
    case QSettings::NoError:
        return true;
    case QSettings::FormatError: {
        const auto after = FileIdentity(settings.fileName());
        return after && after != before;
    }
    case QSettings::AccessError:
        break;
    }
    return false;
}
#endif

// A stored value as a 32-bit number, or nothing when the value is missing or no such number.
std::optional<int32_t> StoredNumber(const QSettings& settings, const char* name) {
    const QVariant value = settings.value(QLatin1String(name));
#ifdef Q_OS_WIN
    // Qt reads a REG_DWORD as a signed int; every other registry type is no number of ours.
    if (value.typeId() != QMetaType::Int)
        return std::nullopt;
    return value.toInt();
#else
    // An INI file holds text. A whole number within 32 bits counts; unsigned ones wrap as a
    // REG_DWORD would, so 4294967295 (0xFFFFFFFF) reads as -1.
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok, 10);
    if (!value.isValid() || !ok || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(number));
#endif
}

void Load(const QSettings& settings, const char* name, bool& member) {
    if (const auto number = StoredNumber(settings, name))
        member = *number != 0;
}

void Load(const QSettings& settings, const char* name, int32_t& member) {
    if (const auto number = StoredNumber(settings, name))
        member = *number;
}

} // namespace

TOptions::TOptions() {
    const auto settings = OpenSettings();
    if (!settings)
        return; // a first run, with the defaults
    FirstRun = CreateStore(*settings);
    Load(*settings, "SynchronizeEnabled", SynchronizeEnabled);
    Load(*settings, "PatchWriteEnabled", PatchWriteEnabled);
    Load(*settings, "BankWriteEnabled", BankWriteEnabled);
    Load(*settings, "MidiInDevice", MidiInDevice);
    Load(*settings, "MidiOutDevice", MidiOutDevice);
}

TOptions::~TOptions() {
    if (!FSaved)
        Write();
}

bool TOptions::Save() {
    const bool first = !FSaved;
    const bool saved = SaveUntold();
    if (first && !saved)
        SayNotWritten(StoreName());
    return saved;
}

bool TOptions::SaveUntold() {
    if (!FSaved)
        FSaved = Write();
    return *FSaved;
}

QString TOptions::StoreName() {
#ifdef Q_OS_WIN
    return RegistryKey;
#else
    return IniFileName();
#endif
}

bool TOptions::Write() const {
    // Nothing but a regular file is replaced: a FIFO or a device in the file's place is left alone,
    // and the settings are not written.
    const auto settings = OpenSettings();
    if (!settings)
        return false;
    settings->setValue(QStringLiteral("SynchronizeEnabled"), SynchronizeEnabled ? 1 : 0);
    settings->setValue(QStringLiteral("PatchWriteEnabled"), PatchWriteEnabled ? 1 : 0);
    settings->setValue(QStringLiteral("BankWriteEnabled"), BankWriteEnabled ? 1 : 0);
    settings->setValue(QStringLiteral("MidiInDevice"), int(MidiInDevice));
    settings->setValue(QStringLiteral("MidiOutDevice"), int(MidiOutDevice));
    return Synced(*settings);
}
