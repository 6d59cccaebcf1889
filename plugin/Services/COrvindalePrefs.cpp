#include "COrvindalePrefs.h"

#include <QFileInfo>
#include <QSettings>

#include "Libraries/Corvale/Run/RunSpan.h"
#include "SettingsFiles.h"
#include "UOrvindaleUtilsFolders.h"
#include "host/text_breaks.h"

COrvindalePrefs* smOrvindalePreferences = nullptr;

using namespace OrvindalePrefKeys;

namespace {

struct KeyDefault {
    const char* key;
    QVariant missing;
};

const KeyDefault kKeys[] = {
    {LogStatus, false},
    {LnkMakeReportLandscape, false},
    {LnkUseCsvOutput, false},
    {LnkReportOnWeblinks, false},
    {LnkCheckNamedDestinations, false},
    {LnkCheckBadLinks, false},
    {LnkCheckWebLinks, false},
    {LnkUseBaseURLOnConvert, false},
    {BmkConvertChilds, false},
    {BmkValidChilds, false},
    {BmkDeadChildsOnly, false},
    {SIgnorePageRotations, false},
    {SEnableLogging, false},
    {SWriteToNewFile, false},
    {IMPUnits, 0},
    {SUseRomanNumerals, 0},
    {SBatesFixedLength, COrvindalePrefs::kDefaultBatesFixedLength},
    {UpdVersionAddress, QString::fromLatin1(COrvindalePrefs::kDefaultVersionAddress)},
};

} // namespace

COrvindalePrefs::COrvindalePrefs() : mFilePath(UOrvindaleUtils::GetSettingsFolder() + kFileName) {}

COrvindalePrefs::~COrvindalePrefs()
{
    // A store whose file is missing leaves one holding the settings as they
    // stand, each only where the file has no value by the time it is
    // written (another process may have made it meanwhile). A store never
    // changed has nothing to write when its file exists; a file that is not
    // read (SettingsFiles.h) is not written either.
    if (!QFileInfo::exists(mFilePath) && ReadFirst()) {
        UOrvindaleUtils::GetSettingsFolder();
        for (const KeyDefault& each : kKeys)
            PutWhenMissing(each.key, Value(each.key, each.missing));
    }
    WritePending();
}

bool COrvindalePrefs::Read() const
{
    // Read whole each time: a change another run made may have left the
    // file's size and time as they were. What stands at its name later may
    // be something that must not be read: the store then keeps what it read.
    if (!mRefused) {
        const bool read = ReadSettingsFile(mFilePath, mStored);
        if (!mRead) {
            mRead = read;
            mRefused = !read;
        }
    }
    return mRead;
}

bool COrvindalePrefs::ReadFirst() const { return mRead || mRefused ? mRead : Read(); }

QVariantMap COrvindalePrefs::Held() const
{
    QVariantMap held = mRead ? mStored.values : QVariantMap();
    for (auto each = mPendingWhereMissing.cbegin(); each != mPendingWhereMissing.cend(); ++each)
        if (!held.contains(each.key()))
            held.insert(each.key(), each.value());
    for (auto each = mPending.cbegin(); each != mPending.cend(); ++each)
        held.insert(each.key(), each.value());
    return held;
}

const QVariantMap& COrvindalePrefs::RunSettings() const
{
    // A run's first question reads the file as it stands now; every later
    // one of the same run is answered the same, whatever is written into
    // the file meanwhile, so that a record of the stamp log is not begun
    // with the log on and ended with it off.
    if (const unsigned long number = run::RunUnderWay(); number != mRunNumber) {
        Read();
        mRunSettings = Held();
        mRunNumber = number;
    }
    return mRunSettings;
}

QVariant COrvindalePrefs::Value(const char* key, const QVariant& missing) const
{
    const QString name = QString::fromLatin1(key);
    if (run::RunUnderWay() != 0)
        return RunSettings().value(name, missing);
    if (const auto pending = mPending.constFind(name); pending != mPending.cend())
        return *pending;
    if (ReadFirst() && mStored.values.contains(name))
        return mStored.values.value(name);
    return mPendingWhereMissing.value(name, missing);
}

QVariant COrvindalePrefs::StoredValue(const char* key) const { return Value(key); }

void COrvindalePrefs::Put(const char* key, const QVariant& value)
{
    const QString name = QString::fromLatin1(key);
    mPendingWhereMissing.remove(name);
    mPending.insert(name, value);
    // A run that changes a setting is answered its own change after.
    if (mRunNumber != 0 && mRunNumber == run::RunUnderWay())
        mRunSettings.insert(name, value);
}

void COrvindalePrefs::PutWhenMissing(const char* key, const QVariant& value)
{
    const QString name = QString::fromLatin1(key);
    if (!mPending.contains(name))
        mPendingWhereMissing.insert(name, value);
    if (mRunNumber != 0 && mRunNumber == run::RunUnderWay() && !mRunSettings.contains(name))
        mRunSettings.insert(name, value);
}

void COrvindalePrefs::WritePending()
{
    // The settings class is never handed changes: left pending there, it
    // would write them whenever it liked, waiting on the file's lock
    // without end. The file is changed under its lock, read again there,
    // and only the keys changed here are written into it.
    if ((mPending.isEmpty() && mPendingWhereMissing.isEmpty()) || !ReadFirst())
        return;
    // Nothing to write when every default is there already. The store
    // then holds the file as it stood under the lock.
    bool nothingNew = false;
    const bool written = ChangeSettingsFile(
        mFilePath,
        [this, &nothingNew](QSettings& file) {
        for (auto each = mPending.cbegin(); each != mPending.cend(); ++each)
            file.setValue(each.key(), each.value());
        bool filled = false;
        for (auto each = mPendingWhereMissing.cbegin(); each != mPendingWhereMissing.cend(); ++each)
            if (!file.contains(each.key())) {
                file.setValue(each.key(), each.value());
                filled = true;
            }
        nothingNew = mPending.isEmpty() && !filled;
        return !nothingNew;
        },
        &mStored);
    if (!written && !nothingNew)
        return;
    mPending.clear();
    mPendingWhereMissing.clear();
}

void COrvindalePrefs::PrefsSync() { WritePending(); }

void COrvindalePrefs::ReadAgain()
{
    if (mRead)
        Read();
}

QString COrvindalePrefs::FilePath() const { return mFilePath; }

bool COrvindalePrefs::GetBool(const char* key) const { return Value(key).toBool(); }

int COrvindalePrefs::GetInt(const char* key, int missing) const { return Value(key, missing).toInt(); }

bool COrvindalePrefs::GetIntInRange(const char* key, int missing, int low, int high, int& value,
                                    QString& problem) const
{
    const QVariant stored = Value(key);
    if (!stored.isValid()) {
        value = missing;
        return true;
    }
    const QString text = stored.toString().trimmed();
    bool whole = false;
    const qlonglong number = text.toLongLong(&whole);
    if (whole && number >= low && number <= high) {
        value = static_cast<int>(number);
        return true;
    }
    // A long value is shown by the whole characters of its first hundred.
    const std::string shown = host::shortened(text.toStdString(), 100, host::TextLength::CodePoints, "...");
    problem = QStringLiteral("The setting %1 is \"%2\" in %3: it must be a whole number from %4 to %5")
                  .arg(QString::fromLatin1(key), QString::fromStdString(shown), mFilePath)
                  .arg(low)
                  .arg(high);
    return false;
}

void COrvindalePrefs::Set(const char* key, bool value) { Put(key, value); }

void COrvindalePrefs::Set(const char* key, int value) { Put(key, value); }

bool COrvindalePrefs::LogGetStatus() const { return GetBool(LogStatus); }
void COrvindalePrefs::LogSetStatus(bool value) { Set(LogStatus, value); }

bool COrvindalePrefs::LnkGetMakeReportLandscape() const { return GetBool(LnkMakeReportLandscape); }
void COrvindalePrefs::LnkSetMakeReportLandscape(bool value) { Set(LnkMakeReportLandscape, value); }
bool COrvindalePrefs::LnkGetUseCsvOutput() const { return GetBool(LnkUseCsvOutput); }
void COrvindalePrefs::LnkSetUseCsvOutput(bool value) { Set(LnkUseCsvOutput, value); }
bool COrvindalePrefs::LnkGetReportOnWeblinks() const { return GetBool(LnkReportOnWeblinks); }
void COrvindalePrefs::LnkSetReportOnWeblinks(bool value) { Set(LnkReportOnWeblinks, value); }
bool COrvindalePrefs::LnkGetCheckNamedDestinations() const { return GetBool(LnkCheckNamedDestinations); }
void COrvindalePrefs::LnkSetCheckNamedDestinations(bool value) { Set(LnkCheckNamedDestinations, value); }
bool COrvindalePrefs::LnkGetCheckBadLinks() const { return GetBool(LnkCheckBadLinks); }
void COrvindalePrefs::LnkSetCheckBadLinks(bool value) { Set(LnkCheckBadLinks, value); }
bool COrvindalePrefs::LnkGetCheckWebLinks() const { return GetBool(LnkCheckWebLinks); }
void COrvindalePrefs::LnkSetCheckWebLinks(bool value) { Set(LnkCheckWebLinks, value); }
bool COrvindalePrefs::LnkGetUseBaseURLOnConvert() const { return GetBool(LnkUseBaseURLOnConvert); }
void COrvindalePrefs::LnkSetUseBaseURLOnConvert(bool value) { Set(LnkUseBaseURLOnConvert, value); }

bool COrvindalePrefs::BmkGetConvertChilds() const { return GetBool(BmkConvertChilds); }
void COrvindalePrefs::BmkSetConvertChilds(bool value) { Set(BmkConvertChilds, value); }
bool COrvindalePrefs::BmkGetValidChilds() const { return GetBool(BmkValidChilds); }
void COrvindalePrefs::BmkSetValidChilds(bool value) { Set(BmkValidChilds, value); }
bool COrvindalePrefs::BmkGetDeadChildsOnly() const { return GetBool(BmkDeadChildsOnly); }
void COrvindalePrefs::BmkSetDeadChildsOnly(bool value) { Set(BmkDeadChildsOnly, value); }

bool COrvindalePrefs::SGetIgnorePageRotations() const { return GetBool(SIgnorePageRotations); }
void COrvindalePrefs::SSetIgnorePageRotations(bool value) { Set(SIgnorePageRotations, value); }
bool COrvindalePrefs::SGetEnableLogging() const { return GetBool(SEnableLogging); }
void COrvindalePrefs::SSetEnableLogging(bool value) { Set(SEnableLogging, value); }
bool COrvindalePrefs::SGetWriteToNewFile() const { return GetBool(SWriteToNewFile); }
void COrvindalePrefs::SSetWriteToNewFile(bool value) { Set(SWriteToNewFile, value); }

int COrvindalePrefs::IMPGetUnits() const { return GetInt(IMPUnits); }
void COrvindalePrefs::IMPSetUnits(int value) { Set(IMPUnits, value); }
int COrvindalePrefs::SGetUseRomanNumerals() const { return GetInt(SUseRomanNumerals); }
void COrvindalePrefs::SSetUseRomanNumerals(int value) { Set(SUseRomanNumerals, value); }
int COrvindalePrefs::SGetBatesFixedLength() const { return GetInt(SBatesFixedLength, kDefaultBatesFixedLength); }
void COrvindalePrefs::SSetBatesFixedLength(int value) { Set(SBatesFixedLength, value); }

QString COrvindalePrefs::UpdGetVersionAddress() const
{
    return Value(UpdVersionAddress, QString::fromLatin1(kDefaultVersionAddress)).toString();
}
void COrvindalePrefs::UpdSetVersionAddress(const QString& value) { Put(UpdVersionAddress, value); }
