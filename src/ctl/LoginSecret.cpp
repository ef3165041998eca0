// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/LoginSecret.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "ctl/HiddenInput.h"
#include "protocol/ServerSettings.h"
#include "settings/FieldInput.h"
#include "settings/ProfileFile.h"

namespace {

// The first line of standard input, at most a few KiB: a password, not a file.
std::optional<std::string> ReadStandardInput()
{
    // The newline that ends the loop is not stored, so FirstLine only has a trailing "\r" left to
    // strip. At 4096 bytes reading stops, and what was read so far is taken as the line.
    std::string line;
    for (int c; line.size() < 4096 && (c = std::getchar()) != EOF;) {
        if (c == '\n')
            return FirstLine(line);
        line.push_back(static_cast<char>(c));
    }
    // getchar gives EOF both at the end of input and on a read error, and only ferror tells them
    // apart. A last line without a newline is still a password.
    if (std::ferror(stdin))
        return std::nullopt;
    return FirstLine(line);
}

std::optional<std::string> ReadPassword(const CtlOptions& options, std::string& error)
{
    if (!options.passwordFile.empty()) {
        // The same reader as the profiles': bounded, and its errors name the file only.
        const std::optional<std::string> text =
            ReadProfileFile(options.passwordFile, error, "a password file");
        if (!text)
            return std::nullopt;
        return FirstLine(*text);
    }
    if (options.passwordStdin) {
        // Typed on a terminal: asked for, and not shown. From a pipe: its first line.
        std::optional<std::string> line =
            isatty(STDIN_FILENO) ? ReadHiddenLine("Password: ") : ReadStandardInput();
        if (!line)
            error = "cannot read the password from standard input";
        return line;
    }
    if (!options.passwordEnv.empty()) {
        const char* value = std::getenv(options.passwordEnv.c_str());
        if (value == nullptr) {
            error =
                "the environment variable " + options.passwordEnv + " (--password-env) is not set";
            return std::nullopt;
        }
        return std::string(value);
    }
    return std::string();
}

// Writes `bytes` only on success and `error` only on failure.
bool Convert(const std::string& utf8, const char* name, std::size_t maxBytes, Echo echo,
             const char* codePage, std::string& bytes, std::string& error)
{
    const FieldBytes converted = ConvertForField(
        QString::fromStdString(utf8), QString::fromLatin1(name), maxBytes, codePage, echo);
    if (!converted.problem.isEmpty()) {
        error = converted.problem.trimmed().toStdString();
        return false;
    }
    bytes = converted.bytes;
    return true;
}

} // namespace

std::string FirstLine(const std::string& text)
{
    // Without a newline, find gives npos and substr takes the whole text. "pw\r\nx" is cut to
    // "pw\r" and then to "pw".
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::optional<LoginBlock> ReadLogin(const CtlOptions& options, const char* codePage,
                                    std::string& error)
{
    // Without --user the zeroed block is returned before any password source is read.
    LoginBlock login{};
    if (!options.user)
        return login;
    const std::optional<std::string> password = ReadPassword(options, error);
    if (!password)
        return std::nullopt;
    std::string user;
    std::string secret;
    // The sizes leave one byte for the NUL. The || stops at the first text that fails, so `error`
    // speaks of that one.
    if (!Convert(*options.user, "user name", sizeof login.userName - 1, Echo::Shown, codePage, user,
                 error) ||
        !Convert(*password, "password", sizeof login.password - 1, Echo::Secret, codePage, secret,
                 error))
        return std::nullopt;
    StoreText(login.userName, user);
    StoreText(login.password, secret);
    return login;
}
