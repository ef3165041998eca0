#include "app/CommandLine.h"

CommandLineOptions ParseCommandLine(const QStringList& arguments)
{
    CommandLineOptions options;
    // arguments[0] is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        auto value = [&](const QString& name) -> std::optional<QString> {
            if (arg == name) {
                if (i + 1 >= arguments.size()) {
                    options.error = QStringLiteral("%1 needs a value").arg(name);
                    return std::nullopt;
                }
                return arguments[++i];
            }
            if (arg.startsWith(name + u'='))
                return arg.mid(name.size() + 1);
            return std::nullopt;
        };
        if (arg == u"--help" || arg == u"-h") {
            options.help = true;
        } else if (arg == u"--version") {
            options.version = true;
        } else if (auto lang = value(QStringLiteral("--lang"))) {
            bool ok = false;
            options.langId = lang->toInt(&ok);
            if (!ok || options.langId <= 0)
                options.error =
                    QStringLiteral("--lang takes a number such as 1041, not %1").arg(*lang);
        } else if (auto address = value(QStringLiteral("--broadcast"))) {
            options.broadcast << *address;
        }
        if (!options.error.isEmpty())
            break;
    }
    return options;
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: kx20-setup [service] [options]\n"
        "Finds KX20 server appliances on the local network and sets them up.\n"
        "With the word \"service\" the wizard maintains an appliance instead.\n"
        "\n"
        "Options:\n"
        "  --lang ID          texts in variant ID: 1028, 1031, 1040, 1041 or 1033\n"
        "                     (default: from LC_ALL, LC_MESSAGES or LANG)\n"
        "  --broadcast ADDR   send requests to this broadcast address instead of\n"
        "                     255.255.255.255 (repeatable)\n"
        "  --version          print the version and exit\n"
        "  --help             print this help and exit\n");
}
