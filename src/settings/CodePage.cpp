// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace {

// An iconv descriptor closed on every way out.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

} // namespace

const char* CodePageForVariant(int variant)
{
    switch (variant) {
    case 1041:
        return "CP932";
    case 1028:
        return "CP950";
    default:
        return "CP1252";
    }
}

std::optional<std::string> ToCodePage(const QString& text, const char* codePage)
{
    Converter cv(codePage, "UTF-8");
    if (!cv.Valid())
        return std::nullopt;
    QByteArray utf8 = text.toUtf8();
    // Lone surrogates become U+FFFD in toUtf8; that character has no byte form in these code
    // pages, so such text is refused below like any other unmappable character.
    char* in = utf8.data();
    size_t inLeft = static_cast<size_t>(utf8.size());
    std::string out;
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cv.Get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG)
            return std::nullopt; // EILSEQ or EINVAL: a character with no byte form
        if (rc != static_cast<size_t>(-1) && rc > 0)
            return std::nullopt; // glibc counts irreversible (substituted) conversions here
    }
    // Flush any shift state (none of the code pages above has one, but iconv allows it).
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(cv.Get(), nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    return out;
}

QString FromCodePage(std::string_view bytes, const char* codePage)
{
    Converter cv("UTF-8", codePage);
    if (!cv.Valid())
        return QString(static_cast<qsizetype>(bytes.size()), QChar::ReplacementCharacter);
    std::string input(bytes);
    char* in = input.data();
    size_t inLeft = input.size();
    QString out;
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cv.Get(), &in, &inLeft, &outPtr, &outLeft);
        out += QString::fromUtf8(buffer, outPtr - buffer);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or incomplete sequence: one replacement for its first byte, then on.
            out += QChar::ReplacementCharacter;
            ++in;
            --inLeft;
            iconv(cv.Get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}
