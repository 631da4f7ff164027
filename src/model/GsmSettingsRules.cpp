#include "GsmSettingsRules.h"

#include <QCoreApplication>

#include "ProgramDefaults.h"

namespace telmara {

namespace {
constexpr int kPinLength = 4;
}

QString pinCodeToStore(const QString& entry)
{
    if (entry.trimmed().isEmpty()) return QString::fromLatin1(kDefaultPinCode);
    QString pin;
    for (int i = 0; i < kPinLength; ++i) {
        const QChar c = i < entry.size() ? entry.at(i) : QLatin1Char(' ');
        pin += c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c : QLatin1Char('0');
    }
    return pin;
}

QString networkCodeToStore(const QString& text)
{
    const QString code = text.trimmed();
    return code.isEmpty() ? QStringLiteral("00000") : code;
}

GsmEnabling gsmEnabling(bool registerAutomatically, bool modemAvailable, bool useGprs,
                        bool useCustomGprsSettings)
{
    GsmEnabling on;
    on.networkCode = !registerAutomatically;
    on.networkSearch = !registerAutomatically && modemAvailable;
    on.gprsGroup = useGprs;
    on.accessPoint = useGprs && useCustomGprsSettings;
    on.geolocation = useGprs;
    return on;
}

QStringList ratItemTexts()
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("TfrmGSMSettings", text);
    };
    return {tr("2G and 3G, 3G preferred"), tr("2G and 3G, 2G preferred"), tr("2G only"),
            tr("3G only")};
}

int ratItemIndex(TRAT rat)
{
    const int index = static_cast<int>(rat);
    return index <= static_cast<int>(TRAT::rat3G) ? index : -1;
}

std::optional<TRAT> ratAt(int index)
{
    if (index < 0 || index > static_cast<int>(TRAT::rat3G)) return std::nullopt;
    return static_cast<TRAT>(index);
}

}  // namespace telmara
