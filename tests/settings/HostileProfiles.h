// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Settings profiles and password files given by mistake or planted: each is refused with exit
// status 2 and a message that names the file and says where and why, and quotes nothing of
// the file, which may hold a password. Run through the wizard's --settings and kx20ctl's
// --settings and --password-file.

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace hostile {

// The password the text files carry: it must reach no message.
inline constexpr const char* kSecret = "TopSecret123";

enum class Kind { Text, Fifo, Folder, DevZero };

struct File {
    const char* name;
    Kind kind;
    std::string text;
    // The message after "PROGRAM: PATH" for a profile, and for a password file (nullptr: the
    // file's content is no concern of a password file, which is its first line).
    const char* profile;
    const char* password;
};

inline std::string Setup(const std::string& fields)
{
    return R"({"version": 1, "mode": "setup", "fields": {)" + fields + "}}";
}

inline std::vector<File> Files()
{
    const std::string secret = kSecret;
    return {
        {"too-large-number", Kind::Text,
         Setup(R"("adminPassword": ")" + secret + R"(", "language": 1e400)"),
         ", line 1, column 89: language: a number too large to be read", nullptr},
        {"too-large-negative", Kind::Text,
         R"({"version": -1e999, "fields": {"adminPassword": ")" + secret + R"("}})",
         ", line 1, column 13: version: a number too large to be read", nullptr},
        {"number-in-unknown-key", Kind::Text, Setup("\"" + secret + "\": 2e308"),
         ", line 1, column 60: fields: a number too large to be read", nullptr},
        {"nul-in-password", Kind::Text,
         Setup(std::string(R"("adminPassword": "Top)") + '\0' + R"(Secret123")"),
         ", line 1, column 65: adminPassword: not a settings profile (JSON): a NUL byte", nullptr},
        {"escape-in-text", Kind::Text, Setup("\"hostName\": \"\x1b]0;" + secret + "\x07\""),
         ", line 1, column 57: hostName: not a settings profile (JSON): a control character, "
         "which JSON holds only as an escape",
         nullptr},
        {"escaped-key", Kind::Text, Setup(R"("admin\u0050assword": ")" + secret + "\""),
         ", line 1, column 44: adminPassword: a key written with an escape (\\): the keys of a "
         "settings profile are written as they are",
         nullptr},
        {"escaped-unknown-key", Kind::Text, Setup(R"("\u0054opSecret123": 1)"),
         ", line 1, column 44: fields: a key written with an escape (\\): the keys of a "
         "settings profile are written as they are",
         nullptr},
        {"unknown-key", Kind::Text, Setup("\"" + secret + "\": \"x\""),
         ", line 1, column 44: no such field in the settings record", nullptr},
        {"key-given-twice", Kind::Text,
         Setup(R"("adminPassword": "first-one", "adminPassword": ")" + secret + "\""),
         ", line 1, column 74: adminPassword: a key given twice in one object", nullptr},
        {"bare-word", Kind::Text, Setup("\"adminPassword\": " + secret),
         ", line 1, column 61: adminPassword: not a settings profile (JSON): not JSON at this "
         "place",
         nullptr},
        {"truncated-in-password", Kind::Text, // The file cut short inside the password.
         R"({"version": 1, "mode": "setup", "fields": {"adminPassword": ")" + secret,
         ", line 1, column 74: adminPassword: not a settings profile (JSON): the text ends before "
         "the profile does",
         nullptr},
        {"too-large", Kind::Text, std::string((1 << 20) + 1, ' '),
         " is larger than a settings profile can be (1 MiB)",
         " is larger than a password file can be (1 MiB)"},
        {"fifo",
         Kind::Fifo,
         {},
         " is not a regular file (a named pipe): a settings profile is read from a regular file "
         "only",
         " is not a regular file (a named pipe): a password file is read from a regular file only"},
        {"folder",
         Kind::Folder,
         {},
         " is not a regular file (a folder): a settings profile is read from a regular file only",
         " is not a regular file (a folder): a password file is read from a regular file only"},
        {"dev-zero",
         Kind::DevZero,
         {},
         " is not a regular file (a device): a settings profile is read from a regular file only",
         " is not a regular file (a device): a password file is read from a regular file only"},
    };
}

// Makes `file` in `folder` (mode 0644, as a careless user leaves it); its path.
inline std::string Make(const std::string& folder, const File& file)
{
    const std::string path = folder + "/" + file.name;
    switch (file.kind) {
    case Kind::DevZero:
        return "/dev/zero";
    case Kind::Fifo:
        ::mkfifo(path.c_str(), 0644);
        return path;
    case Kind::Folder:
        ::mkdir(path.c_str(), 0755);
        return path;
    case Kind::Text:
        break;
    }
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(file.text.data(), 1, file.text.size(), out);
        std::fclose(out);
    }
    return path;
}

} // namespace hostile
