/*
 * Separates the container password from the other arguments. The environment variable is read
 * first, so an option anywhere on the line overrides it, and a later option overrides an earlier
 * one. For example, "check --container-password X f" leaves the arguments "check f".
 */
#include "CliOptions.h"

namespace telmara {

CliOptions parseCliOptions(const QStringList& arguments, const QProcessEnvironment& environment)
{
    CliOptions options;
    if (environment.contains(QLatin1String(kContainerPasswordVariable)))
        options.containerPassword = environment.value(QLatin1String(kContainerPasswordVariable));
    const QString option = QLatin1String(kContainerPasswordOption);
    const QString withValue = option + u'=';
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.startsWith(withValue)) {
            options.containerPassword = argument.mid(withValue.size());
        } else if (argument == option) {
            // A trailing option with no value is a usage error, and parsing stops at that point.
            if (i + 1 >= arguments.size()) {
                options.error = option + QStringLiteral(" needs a value");
                return options;
            }
            options.containerPassword = arguments.at(++i);
        } else {
            options.arguments.append(argument);
        }
    }
    return options;
}

}  // namespace telmara
