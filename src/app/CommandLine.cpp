// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QCommandLineParser>

#include "protocol/NetInterfaces.h"

namespace {

// The options that Qt's application object reads itself (platform, style, X11 and session
// options): accepted, not shown in the help, and left in the arguments for QApplication.
struct QtOption {
    const char* name;
    // Read twice: when the option is registered with the parser, and when the search for the mode
    // word must step over the option's value.
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"display", true},
    {"geometry", true},        {"name", true},
    {"title", true},           {"icon", true},
    {"visual", true},          {"style", true},
    {"stylesheet", true},      {"session", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

// A substring test on one argument, so "--service" and "SERVICE" count as well as "service".
bool IsModeWord(const QString& word)
{
    return word.contains(QLatin1String("service"), Qt::CaseInsensitive);
}

// The option name in `arg` ("--lang=1041" -> "lang"); empty when `arg` is no option.
QString OptionName(const QString& arg)
{
    // A lone "-" is too short to name an option, and "--" is the end-of-options marker, so both
    // give an empty name.
    if (arg.size() < 2 || arg[0] != u'-' || arg == u"--")
        return {};
    const QString name = arg.mid(arg.startsWith(u"--") ? 2 : 1);
    // Without a '=' indexOf gives -1, and left(-1) returns the whole string: "-style" gives
    // "style", while "--lang=1041" is cut at index 4 to "lang".
    return name.left(name.indexOf(u'='));
}

} // namespace

// Works in three steps: registers the program's and Qt's options, copies the arguments without the
// mode word, then parses the copy and checks the values. Problems are reported through the error
// member of the result, and the members not yet reached keep their defaults. The mode itself is
// not part of the result; ModeCommandLine prepares the text for that.
CommandLineOptions ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-lang 1041" and "-platform offscreen" are long options, as Qt's own options are.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("print this help and exit"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("print the version and exit"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("texts in variant ID"),
                                  QStringLiteral("ID"));
    const QCommandLineOption broadcast(QStringLiteral("broadcast"),
                                       QStringLiteral("the broadcast address to use"),
                                       QStringLiteral("ADDR"));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("a settings profile"), QStringLiteral("FILE"));
    const QCommandLineOption interface(QStringLiteral("interface"),
                                       QStringLiteral("search on this network interface only"),
                                       QStringLiteral("NAME"));
    parser.addOptions({help, version, lang, broadcast, interface, settings});
    // Without this registration parse() would fail on Qt's options as unknown. Their values are
    // not copied into the result.
    for (const QtOption& q : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(q.name));
        // QCommandLineOption takes a value exactly when its value name is not empty, so this call
        // is what separates "-style fusion" from a switch such as "-sync".
        if (q.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // The mode word is taken out first, unless it is the value of the option before it.
    QStringList words;
    // True while the next argument is the value of the option just copied. It keeps "service.ini"
    // in "--settings service.ini" from being dropped as a mode word.
    bool valueNext = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Index 0 is the program name, which parse() skips; it has to stay in place even if its
        // path contains "service", or the first real argument would be skipped instead.
        if (i == 0 || valueNext) {
            words << arg;
            valueNext = false;
            continue;
        }
        // "--settings=FILE" is an option, whatever the file is called.
        if (IsModeWord(arg) && OptionName(arg) != u"settings")
            continue;
        words << arg;
        // After "--" no argument can be an option that takes a value, so there is nothing left to
        // track, but mode words are still taken out above.
        if (optionsEnded)
            continue;
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        const QString name = OptionName(arg);
        // With a '=' the value is already in this argument: "--lang=1041" leaves the next word to
        // be judged by itself, "--lang 1041" claims it.
        if (!name.isEmpty() && !arg.contains(u'=')) {
            valueNext = lang.names().contains(name) || broadcast.names().contains(name) ||
                        settings.names().contains(name) || interface.names().contains(name);
            for (const QtOption& q : kQtOptions)
                valueNext = valueNext || (q.takesValue && name == QLatin1String(q.name));
        }
    }

    CommandLineOptions options;
    // Fails on an unknown option or a missing value, for example. The result then carries the
    // error text alone.
    if (!parser.parse(words)) {
        options.error = parser.errorText();
        return options;
    }
    // Read before the value checks below, so help and version are still set when one of those
    // checks reports an error.
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    options.broadcast = parser.values(broadcast);
    options.interfaces = parser.values(interface);
    for (const QString& name : options.interfaces) {
        // The first name refused ends the function, so settings and langId are then left unread.
        if (!IsInterfaceName(name.toLocal8Bit().toStdString())) {
            options.error =
                QStringLiteral("--interface takes a network interface name such as eth0, not "
                               "\"%1\" (ip -4 addr lists them)")
                    .arg(name);
            return options;
        }
    }
    if (parser.isSet(settings))
        options.settings = parser.values(settings).constLast();
    if (parser.isSet(lang)) {
        // The last one counts, as for every option that is given twice.
        const QString text = parser.values(lang).constLast();
        bool ok = false;
        // toInt gives 0 and clears ok for text such as "abc". "0" converts properly, which is why
        // the sign is tested as well. Any positive number passes here, whether or not texts exist
        // for it.
        options.langId = text.toInt(&ok);
        if (!ok || options.langId <= 0)
            options.error = QStringLiteral("--lang takes a number such as 1041, not %1").arg(text);
    }
    return options;
}

// Joins the arguments into one text for the mode search, leaving out --settings and --interface
// with their values. "kx20-setup --interface service0 --lang 1041" becomes "kx20-setup --lang
// 1041", so the interface name cannot select service mode.
QString ModeCommandLine(const QStringList& arguments)
{
    QStringList words;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Updated before the name is read, so "--" and what follows it are kept as plain words,
        // even a later "--settings".
        optionsEnded = optionsEnded || arg == u"--";
        const QString name = i > 0 && !optionsEnded ? OptionName(arg) : QString();
        // A file or an interface may be named "service...": its name is no mode word.
        if (name != u"settings" && name != u"interface") {
            words << arg;
            continue;
        }
        // "--settings=FILE" is one word, "--settings FILE" two.
        if (arg.contains(u'='))
            continue;
        // Steps over the value as well. If the option is the last argument, the index just passes
        // the end and the loop stops.
        ++i;
    }
    return words.join(u' ');
}

// Written by hand and independent of the descriptions given to the parser, so an option added in
// ParseCommandLine has to be described here too.
QString UsageText()
{
    return QStringLiteral(
        "Usage: kx20-setup [service] [options]\n"
        "Finds KX20 server appliances on the local network and sets them up.\n"
        "\n"
        "  service            maintain an appliance instead (service mode): disk mirror\n"
        "                     and partitions, backup, restore, firmware update, flash-card\n"
        "                     reset. Any word that contains \"service\", in any letter case,\n"
        "                     selects it.\n"
        "\n"
        "Options:\n"
        "  --lang ID          texts in variant ID: 1028, 1031, 1040, 1041 or 1033\n"
        "                     (default: from LC_ALL, LC_MESSAGES or LANG)\n"
        "  --broadcast ADDR   send requests to this broadcast address (repeatable), e.g.\n"
        "                     the LAN's 192.168.1.255, instead of 255.255.255.255 out of\n"
        "                     every interface\n"
        "  --interface NAME   search on this network interface only (repeatable), e.g.\n"
        "                     eth0; by default every interface that can broadcast\n"
        "  --settings FILE    fill the pages from a settings profile (saved with \"Save\n"
        "                     settings...\" on the last page) after the login, over the\n"
        "                     appliance's own values; walk and check them as usual\n"
        "  -v, --version      print the version and exit\n"
        "  -h, --help         print this help and exit\n"
        "\n"
        "Qt's own options (-platform, -style, -display and others) are passed to Qt.\n"
        "Appliances answer on UDP port 7789: a firewall must let it in.\n");
}
